// libFuzzer target: the memo index file of an instrument.
#include "common/instruments/CodeInfo.h"
#include "common/instruments/NegativeIndex.h"
#include "common/instruments/MemoIndexRecord.h"

#include "FuzzSupport.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::workDir();
    fuzz::put(fuzz::workDir() + "Memo/600000/600000.idx", fuzz::bytesOf(data, size));
    const CodeInfo key(0x1101, "600000");
    std::vector<MemoIndexRecord> records(2);
    const int n = ReadMemoIndexFile(&key, records);
    if (n < 0 || static_cast<std::size_t>(n) != records.size() ||
        records.size() * MemoIndexRecord::kImageSize > size)
        std::abort(); // more records than the file holds
    return 0;
}
