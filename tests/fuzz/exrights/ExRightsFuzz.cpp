// libFuzzer target: the ex-rights file, and its events applied to bars taken from the input.
#include "common/instruments/StockDay.h"
#include "common/instruments/ExRightData.h"

#include "DataFuzzSupport.h"
#include "FuzzSupport.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::workDir();
    const std::string bytes(fuzz::bytesOf(data, size));
    fuzz::put(ExRightPath(), bytes);
    LoadExRightData("");
    // Bars from the input's last bytes: date and the four prices of each.
    std::vector<StockDay> bars(4);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        std::int32_t v[6] = {};
        const std::size_t at = bytes.size() >= (i + 1) * sizeof v ? bytes.size() - (i + 1) * sizeof v : 0;
        std::memcpy(v, bytes.data() + at, std::min(sizeof v, bytes.size() - at));
        bars[i].date = static_cast<std::uint32_t>(v[0]);
        bars[i].open = v[1];
        bars[i].high = v[2];
        bars[i].low = v[3];
        bars[i].close = v[4];
        bars[i].further = v[5];
    }
    CodeInfo key = fuzz::keyAt(bytes, 12);
    for (std::uint16_t market : {key.market, std::uint16_t(0x1101), std::uint16_t(0x1201)}) {
        key.market = market;
        std::vector<ChuQuanData*> events;
        GetExRightList(&key, events);
        for (int mode = 0; mode <= 2; ++mode) {
            std::vector<StockDay> copy = bars;
            ApplyExRightsToBars(copy.data(), static_cast<int>(copy.size()), &key, mode);
        }
    }
    FreeExRights(true);
    return 0;
}
