#include "chart/intraday/IntradayMarkets.h"

#include <algorithm>
#include <iterator>

#include "common/DateHelpers.h"
#include "common/instruments/CodeInfo.h"
#include "common/instruments/MarketTypes.h"

namespace {

constexpr std::uint16_t kIntradayStock = 0x1000;
constexpr std::uint16_t kIntradayFutures = 0x4000;
constexpr std::uint16_t kIntradayForeign = 0x5000;
constexpr std::uint16_t kIntradayForex = 0x8000;
constexpr int kAxisStepDefault = 30;
constexpr int kAxisStepForex = 240;
constexpr int kAxisStepAlternative = 35;
constexpr int kAxisDayMinutes = 240;

constexpr std::uint16_t kWeekendBourses[] = {0x5900, 0x5DE0, 0x5DA0, 0x5E10, 0x5E20};
constexpr std::uint16_t kWeekendWords[] = {0x5380, 0x4281, 0x4282, 0x4283, 0x4285, 0x4287, 0x4288, 0x428B, 0x428C};
constexpr std::uint16_t kLongBreakBourses[] = {0x4180, 0x4380, 0x5D90, 0x5DD0, 0x5D80};
constexpr std::uint16_t kLongBreakWords[] = {0x4284, 0x4286, 0x4289, 0x428A};

template <std::size_t N>
bool IsListedMarketWord(const std::uint16_t (&list)[N], std::uint16_t word)
{
    return std::find(std::begin(list), std::end(list), word) != std::end(list);
}

} // namespace

bool IsWeekendMarket(std::uint16_t market)
{
    return IsListedMarketWord(kWeekendBourses, std::uint16_t(market & 0xFFF0)) ||
           IsListedMarketWord(kWeekendWords, market);
}

bool IsLongBreakMarket(std::uint16_t market)
{
    return IsListedMarketWord(kLongBreakBourses, std::uint16_t(market & 0xFFF0)) ||
           IsListedMarketWord(kLongBreakWords, market);
}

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

bool HasReferencePrice(std::uint16_t market)
{
    const std::uint16_t category = market & 0xF000;
    return category == kIntradayFutures || category == kIntradayForeign;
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
