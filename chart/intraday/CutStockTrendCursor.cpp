// The intraday page's cursor texts: the dates and times of its positions.
#include "chart/intraday/CutStockTrend.h"

#include <algorithm>

#include "chart/intraday/IntradayMarkets.h"
#include "common/DateHelpers.h"
#include "data/instruments/StockUserInfo.h"
#include "data/instruments/TradingMinutes.h"

namespace {

constexpr int kCursorMaxPeriods = 11;
constexpr int kCursorDayMinutes = 1440;
constexpr std::int64_t kCursorDaySeconds = 86400;
constexpr int kCursorMonday = 2;  // weekdays 1 Sunday ... 7 Saturday

} // namespace

std::int64_t CCutStockTrend::AdjustNightSessionDate(std::int64_t dateTime, int index) const
{
    if (!m_pStock)
        return dateTime;
    const std::uint16_t market = m_pStock->key.market;
    int count = 0;
    const std::int16_t(*periods)[2] = GetTypePeriods(market, &count);
    count = std::min(count, kCursorMaxPeriods);
    if (!periods || count < 1)
        return dateTime;
    const int i = std::min(index, int(m_nDayMinutes));
    // The clock minute of position i, walking the periods.
    int before = 0;
    int clock = -1;
    int used = 0;
    for (int k = 0; k < count; ++k) {
        const int start = periods[k][0];
        const int end = periods[k][1];
        if (end <= start && k > 0)
            break;
        ++used;
        const int length = end - start + (end % 10 == 9 ? 1 : 0);
        if (i < before + length) {
            clock = start + (i - before);
            break;
        }
        before += length;
    }
    if (clock < 0)
        clock = periods[std::max(used - 1, 0)][1];
    if (clock == kCursorDayMinutes)
        clock = 0;
    const int first = periods[0][0];
    const int secondEnd = count > 1 ? periods[1][1] : periods[0][1];
    const int weekday = MarketTimeToParts(dateTime).weekday + 1;
    int days = 0;
    if (IsWeekendMarket(market)) {
        if (weekday != kCursorMonday)
            days = clock >= first ? -1 : 0;
        else if (clock >= first)
            days = -3;
        else if (clock <= secondEnd)
            days = -2;
    } else if (IsLongBreakMarket(market)) {
        if (clock >= first)
            days = weekday == kCursorMonday ? -3 : -1;
    } else if (clock < first) {
        days = 1;
    }
    return dateTime + days * kCursorDaySeconds;
}
