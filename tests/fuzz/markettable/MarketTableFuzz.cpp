// libFuzzer target: the market-table loader. The input is a record count (2 bytes) and the market
// record of the server's initialisation answer; a table it loads is saved to its init file and
// read back. The same bytes are then read as an init file.
#include "common/instruments/BourseLoader.h"
#include "common/instruments/BourseRegistry.h"

#include "FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::workDir();
    const int count = size >= 2 ? data[0] | data[1] << 8 : 0;
    const std::string wire(fuzz::bytesOf(data + (size >= 2 ? 2 : size), size >= 2 ? size - 2 : 0));

    if (auto stage = StageBourseFromServer(wire.data(), wire.size(), count)) {
        if (stage->wireSize > wire.size())
            std::abort(); // a record claims more bytes than came
        CKtBourseInfo* table = nullptr;
        if (ApplyBourseStage(std::move(stage), &table) && table) {
            const int stocks = table->GetStockCount();
            for (int i = 0; i < stocks; ++i)
                table->GetStockAt(i)->GetName();
            if (SaveBourseInitFile(table)) {
                const std::uint16_t word = table->classWord();
                ClearAllBourses();
                CKtBourseInfo* fresh = FindOrCreateBourse(word);
                if (fresh && ReadBourseInitFile(fresh) != 1)
                    std::abort(); // what was saved no longer reads
            }
        }
    }
    ClearAllBourses();

    // The same bytes as the init file of a market.
    CKtBourseInfo* table = FindOrCreateBourse(0x1200);
    if (table) {
        fuzz::put(InitFilePath(table, "int"), wire);
        ReadBourseInitFile(table);
        for (int i = 0; i < table->GetStockCount(); ++i)
            table->GetStockAt(i)->GetName();
    }
    ClearAllBourses();
    return 0;
}
