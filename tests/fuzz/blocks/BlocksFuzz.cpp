// libFuzzer target: block files of any form (current, and the older forms rewritten on reading),
// listed against a small market table and searched.
#include "common/blocks/BlockFiles.h"
#include "common/instruments/BourseLoader.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/StockUserInfo.h"

#include "DataFuzzSupport.h"
#include "FuzzSupport.h"

#include <vector>

namespace {

void le16(std::string& b, std::uint16_t v)
{
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>(v >> 8));
}
void le32(std::string& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A market of two types and three instruments, as the server's answer carries it.
void loadTable()
{
    std::string b = std::string("SH", 2) + std::string(18, '\0');
    le16(b, 0x1100);
    le16(b, 2);
    le32(b, 20240102);
    le32(b, 0);
    for (std::uint16_t type : {0x1100, 0x1101}) {
        b += std::string("T", 1) + std::string(19, '\0');
        le16(b, type);
        le16(b, type == 0x1100 ? 1 : 2);
        le16(b, type == 0x1100 ? 0 : 1);
        le16(b, 100);
        le16(b, 240);
        le16(b, 0);
        for (int i = 0; i < 11; ++i) {
            le16(b, i == 0 ? 570 : 0xFFFF);
            le16(b, i == 0 ? 900 : 0xFFFF);
        }
        le16(b, 0);
        le16(b, 2);
    }
    le32(b, 3);
    const struct { std::uint16_t market; const char* code; } stocks[] = {
        {0x1100, "1A0001"}, {0x1101, "600000"}, {0x1101, "600004"}};
    for (const auto& s : stocks) {
        b += std::string("N", 1) + std::string(15, '\0');
        le16(b, s.market);
        b += std::string(s.code, 6);
        le32(b, 1000);
        le32(b, 1);
    }
    CKtBourseInfo* table = nullptr;
    LoadBourseFromServer(b.data(), b.size(), 3, &table);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool loaded = (fuzz::workDir(), loadTable(), true);
    (void)loaded;
    const std::string bytes(fuzz::bytesOf(data, size));
    BlockEntriesOf(bytes);

    fuzz::put(BlockFilePath("fuzz"), bytes);
    std::vector<StockUserInfo*> stocks;
    std::vector<std::string> names;
    ReadBlockFile(&stocks, "fuzz", 0, nullptr, &names);
    for (StockUserInfo* s : stocks)
        s->GetName();
    const CodeInfo key = fuzz::keyAt(bytes, 4);
    ReadBlockFile(nullptr, "fuzz", 1, &key, nullptr);
    const CodeInfo anyMarket(0, "600000");
    ReadBlockFile(nullptr, "fuzz", 1, &anyMarket, nullptr);
    // Adding to a file of any form: it is rewritten or left alone, and still reads.
    ChangeBlockStocks("fuzz", stocks, true);
    ReadBlockFile(&stocks, "fuzz", 0, nullptr, &names);
    return 0;
}
