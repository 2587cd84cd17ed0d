#include "chart/intraday/IntradayMarkets.h"

#include "data/instruments/CodeInfo.h"
#include "data/instruments/MarketTypes.h"

namespace {

constexpr std::uint16_t kIntradayStock = 0x1000;
constexpr std::uint16_t kIntradayForeign = 0x5000;
constexpr std::uint16_t kIntradayForex = 0x8000;
constexpr int kAxisStepDefault = 30;
constexpr int kAxisStepForex = 240;
constexpr int kAxisStepAlternative = 35;
constexpr int kAxisDayMinutes = 240;

} // namespace

bool IsUnitVolumeMarket(std::uint16_t market)
{
    const int type = market & 0x000F;
    return (market & 0xF000) == kIntradayStock && (market & 0x0F00) != 0 && (type == 0 || type == 14);
}

bool IsPriceOnlyMarket(std::uint16_t market)
{
    const std::uint16_t category = market & 0xF000;
    const std::uint16_t marketClass = market & 0xFFF0;
    if (category != kIntradayForeign && category != kIntradayForex)
        return false;
    return marketClass != 0x4400 && marketClass != 0x4900 && marketClass != 0x5900;
}

int GetTimeAxisStep(const CodeInfo* code)
{
    if (!code || (code->market & 0xF000) == kIntradayStock)
        return kAxisStepDefault;
    if ((code->market & 0xF000) == kIntradayForex)
        return kAxisStepForex;
    const MarketTypeEntry* entry = GetMarketTypeEntry(code->market);
    const int m = entry ? entry->minutes : 0;
    if (m > 0 && (m > kAxisDayMinutes || m % kAxisStepDefault != 0)) {
        if (m <= kAxisDayMinutes && m % kAxisStepAlternative == 0)
            return kAxisStepAlternative;
        return (m + 1) / 60 * 10;
    }
    return kAxisStepDefault;
}

int GetPriceScaleOfKind(int kind)
{
    const bool scaled = kind == 0 || (kind >= 2 && kind <= 11) || kind == 22 || kind == 23 || kind == 26;
    return scaled ? 1000 : 1;
}
