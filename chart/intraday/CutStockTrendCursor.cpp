// The intraday page's cursor texts: the dates and times of its positions.
#include "chart/intraday/CutStockTrend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "chart/intraday/IntradayMarkets.h"
#include "common/DateHelpers.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/TradingMinutes.h"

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

namespace {

constexpr int kCursorYearBase = 1990;
constexpr int kCursorAxisShare = 10;

std::string CursorText(std::string* out, const char* text)
{
    if (out)
        *out = text;
    return text;
}

} // namespace

std::string CCutStockTrend::FormatTime(std::string* out, int barIndex, const std::string& text, int kind)
{
    if (out)
        out->clear();
    if (barIndex < 0)
        return {};
    char buffer[48] = {};
    const int market = m_pStock ? m_pStock->key.market : 0;
    if (HasStyle(kTrendStyleTick)) {
        if (!m_pStock || barIndex >= m_nFilled || barIndex >= m_nMinuteCount ||
            std::size_t(barIndex) >= m_pMinutes.size())
            return {};
        const std::int32_t stamp = m_pMinutes[std::size_t(barIndex)].stamp;
        std::int64_t t = 0;
        if (!GetTimeOfMinuteIndex(&t, market, stamp / 100, false))
            return {};
        const MarketDateTime p = MarketTimeToParts(t);
        const int second = stamp % 100;
        if (kind == 1)
            std::snprintf(buffer, sizeof buffer, "%02d/%02d-%02d:%02d:%02d", p.month, p.day, p.hour, p.minute, second);
        else if (kind == 2)
            std::snprintf(buffer, sizeof buffer, "%02d:%02d", p.hour, p.minute);
        else
            std::snprintf(buffer, sizeof buffer, "%02d%02d%02d%02d%02d", p.month, p.day, p.hour, p.minute, second);
        return CursorText(out, buffer);
    }
    if (HasStyle(kTrendStyleMultiDay)) {
        if (!m_pStock)
            return {};
        const int d = m_nDayMinutes > 0 ? m_nDayMinutes : 1;
        const int raw = barIndex;
        const int index = kind != 0 && kind != 1 ? barIndex + barIndex / d : barIndex;
        const int k = index / d;
        std::int64_t t = 0;
        GetTimeOfMinuteIndex(&t, market, index % d, false);
        MarketDateTime tp = MarketTimeToParts(t);
        MarketDateTime date{};
        if (k < int(m_arHistory.size()) && m_arHistory[std::size_t(k)]) {
            const std::int32_t day = m_arHistory[std::size_t(k)]->date;
            const std::int64_t at = MarketTimeFromParts(day / 10000, std::clamp(day / 100 % 100, 1, 12),
                                                        std::clamp(day % 100, 1, 31), tp.hour, tp.minute, 0);
            date = MarketTimeToParts(AdjustNightSessionDate(at, index - k * d));
        } else if (std::abs(raw - m_nMinuteCount) > 1) {
            std::int64_t u = 0;
            GetTimeOfMinuteIndex(&u, market, raw % d, false);
            date = MarketTimeToParts(u);
            if (m_nRollDate != 0)
                date = MarketTimeToParts(MarketTimeFromParts(m_nRollDate / 10000,
                                                             std::clamp(m_nRollDate / 100 % 100, 1, 12),
                                                             std::clamp(m_nRollDate % 100, 1, 31), date.hour,
                                                             date.minute, 0));
        } else {
            std::int64_t u = 0;
            GetTimeOfMinuteIndex(&u, market, d, false);
            date = tp = MarketTimeToParts(u);
        }
        if (kind == 1) {
            std::snprintf(buffer, sizeof buffer, "%02d/%02d-%02d:%02d", date.month, date.day, tp.hour, tp.minute);
        } else if (kind == 0) {
            std::snprintf(buffer, sizeof buffer, "%02d%02d%02d%02d%02d", date.year - kCursorYearBase, date.month,
                          date.day, tp.hour, tp.minute);
        } else {
            const int position = raw % d;
            const bool edge = position <= d / kCursorAxisShare || position >= d - d / kCursorAxisShare;
            const bool epoch = date.year == 1970 && date.month == 1 && date.day == 1;
            if (!edge || epoch || m_nDayMinutes == 0)
                return {};
            std::snprintf(buffer, sizeof buffer, "%02d/%02d", date.month, date.day);
        }
        return CursorText(out, buffer);
    }
    if (HasStyle(kTrendStyleNoButtons)) {
        if (!m_pStock)
            return {};
        std::int64_t t = 0;
        if (!GetTimeOfMinuteIndex(&t, market, barIndex, kind == 4))
            return {};
        const MarketDateTime p = MarketTimeToParts(t);
        std::snprintf(buffer, sizeof buffer, kind == 0 ? "%02d%02d" : "%02d:%02d", p.hour, p.minute);
        return CursorText(out, buffer);
    }
    std::string base = CCutBase::FormatTime(nullptr, barIndex, text, kind);
    if (m_nRollDate != 0 && !base.empty()) {
        if (kind == 0 || kind == 2) {
            const long number = std::strtol(base.c_str(), nullptr, 10);
            std::snprintf(buffer, sizeof buffer, "%ld", long(m_nRollDate % 10000) * 10000 + number % 10000);
            base = buffer;
        } else if (kind == 1) {
            std::int64_t t = 0;
            GetTimeOfMinuteIndex(&t, market, barIndex, false);
            const MarketDateTime p = MarketTimeToParts(t);
            std::snprintf(buffer, sizeof buffer, "%02d/%02d-%02d:%02d", m_nRollDate / 100 % 100, m_nRollDate % 100,
                          p.hour, p.minute);
            base = buffer;
        }
    }
    if (out)
        *out = base;
    return base;
}

std::int64_t CCutStockTrend::MinuteToDateTime(int index) const
{
    if (index < 0 || !m_pStock)
        return 0;
    const int market = m_pStock->key.market;
    std::int64_t t = 0;
    if (HasStyle(kTrendStyleTick)) {
        if (index >= m_nFilled || index >= m_nMinuteCount || std::size_t(index) >= m_pMinutes.size())
            return 0;
        const std::int32_t stamp = m_pMinutes[std::size_t(index)].stamp;
        if (!GetTimeOfMinuteIndex(&t, market, stamp / 100, false))
            return 0;
        const MarketDateTime p = MarketTimeToParts(t);
        return MarketTimeFromParts(p.year, p.month, p.day, p.hour, p.minute, stamp % 100);
    }
    if (HasStyle(kTrendStyleMultiDay)) {
        const int d = m_nDayMinutes > 0 ? m_nDayMinutes : 1;
        const int corrected = index + index / d;
        const int k = corrected / d;
        GetTimeOfMinuteIndex(&t, market, corrected % d, false);
        const MarketDateTime time = MarketTimeToParts(t);
        if (k < int(m_arHistory.size()) && m_arHistory[std::size_t(k)]) {
            const std::int32_t day = m_arHistory[std::size_t(k)]->date;
            return MarketTimeFromParts(day / 10000, std::clamp(day / 100 % 100, 1, 12), std::clamp(day % 100, 1, 31),
                                       time.hour, time.minute, 0);
        }
        std::int64_t u = 0;
        GetTimeOfMinuteIndex(&u, market, std::abs(index - m_nMinuteCount) > 1 ? index % d : d, false);
        return u;
    }
    GetTimeOfMinuteIndex(&t, market, index, false);
    return t;
}
