// libFuzzer target: the current finance file, then the record of the code its first record names.
#include "common/instruments/FinanceData.h"

#include "DataFuzzSupport.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::workDir();
    const std::string bytes(fuzz::bytesOf(data, size));
    fuzz::put(CurFinancePath(), bytes);
    LoadCurFinance("");
    CodeInfo key = fuzz::keyAt(bytes, 8 + 2);
    for (std::uint16_t market : {key.market, std::uint16_t(0x1101), std::uint16_t(0x1201)}) {
        key.market = market;
        const HisFinanceData* rec = FindFinanceData(&key);
        for (int id = 11150; id <= 11200; ++id)
            GetFinanceFieldValue(rec, id);
        GetFinanceFieldValueEx(rec, &key);
    }
    FreeFinanceMap(true);
    return 0;
}
