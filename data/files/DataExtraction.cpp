#include "data/files/DataExtraction.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <new>

#include "common/DateHelpers.h"
#include "common/DateNumbers.h"
#include "common/instruments/ExRightData.h"
#include "common/instruments/MarketRecord.h"
#include "common/instruments/MarketTypes.h"
#include "common/SessionState.h"

namespace {

constexpr int kMonthMultiple = 30;
constexpr int kWeekMultiple = 7;
constexpr int kDayMinutes = 1440;
constexpr int kWeekDays = 7;
// Trading minutes of the two sessions when the market has no type entry.
constexpr int kMorningOpen = 570, kMorningClose = 690;
constexpr int kAfternoonOpen = 780, kAfternoonClose = 900;
constexpr int kAfternoonIndexBase = 659;

// Days since 1970-01-01 of a Gregorian date (day may run past the month's end).
int64_t dayNumber(int year, int month, int day)
{
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yoe = year - era * 400;
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool validDate(uint32_t date)
{
    const int year = static_cast<int>(date / 10000), month = static_cast<int>(date / 100 % 100),
              day = static_cast<int>(date % 100);
    return year >= 1900 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

int64_t dayNumberOf(uint32_t date)
{
    return dayNumber(static_cast<int>(date / 10000), static_cast<int>(date / 100 % 100), static_cast<int>(date % 100));
}

// Minute index of a bar's HHMM in the trading day, or -1 outside every session.
int minuteIndex(uint32_t date, const MarketTypeEntry* type)
{
    const int hhmm = MinuteStampHourMinute(date);
    const int t = hhmm / 100 * 60 + hhmm % 100;
    if (!type) {
        if (t >= kMorningOpen && t <= kMorningClose)
            return t - kMorningOpen;
        if (t >= kAfternoonOpen && t <= kAfternoonClose)
            return t - kAfternoonIndexBase;
        return -1;
    }
    int before = 0;
    for (const auto& segment : type->periods) {
        const int start = segment[0], end = segment[1];
        if (start < 0 || end < 0)
            break;
        if (start <= t && t <= end)
            return t - start + before;
        before += (end - start + kDayMinutes) % kDayMinutes;
    }
    return -1;
}

template <typename T>
T saturate(int64_t value)
{
    return static_cast<T>(std::clamp<int64_t>(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

} // namespace

const std::vector<StockDay>* CDataExtraction::Extract(StockDay* bars, int count, const BarPeriod* period,
                                                      int bufferIndex, int exRightsMode, bool copy)
{
    if (!bars || count <= 0 || !period || bufferIndex < 0 || bufferIndex >= kBufferCount)
        return nullptr;
    std::vector<StockDay>& buffer = m_buffers[static_cast<std::size_t>(bufferIndex)];
    if (exRightsMode != 0 && period->kind == kBarKindDay)
        ApplyExRightsToBars(bars, count, &period->code, exRightsMode);

    const bool serverAnswersAll = (GetServerOptionWord() & kServerAnswersAllPeriods) != 0;
    if (period->multiple == 1 || serverAnswersAll || IsStoredPeriod(period->kind, period->multiple)) {
        if (!copy)
            return nullptr;
        buffer.assign(bars, bars + count);
        return &buffer;
    }
    if (period->kind == kBarKindNeverConverted)
        return nullptr;
    try {
        buffer.assign(static_cast<std::size_t>(count), StockDay{});
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    m_last = bars + count - 1;
    m_processed = 0;
    std::size_t n = 0;
    const StockDay* cursor = bars;
    while (m_processed < count && n < buffer.size()) {
        cursor = nextBar(cursor, groupSize(cursor, *period));
        buffer[n++] = m_output;
    }
    buffer.resize(n);
    return &buffer;
}

int CDataExtraction::groupSize(const StockDay* cursor, const BarPeriod& period) const
{
    switch (period.kind) {
    case kBarKindDay:
        if (period.multiple == kMonthMultiple)
            return monthGroup(cursor);
        if (period.multiple == kWeekMultiple)
            return weekGroup(cursor);
        return period.multiple;
    case kBarKindFiveMinutes:
    case kBarKindMinute:
        return minuteGroup(cursor, period);
    default:
        return 1;
    }
}

int CDataExtraction::monthGroup(const StockDay* c) const
{
    const int year = static_cast<int>(c->date / 10000), month = static_cast<int>(c->date / 100 % 100);
    const int days = DaysInMonth(year, month - 1);
    int n = 0;
    // The year is compared too: January of one year is not January of the next.
    for (const StockDay* b = c; b <= m_last && n < days; ++b) {
        if (b->date / 100 != c->date / 100)
            break;
        ++n;
    }
    return std::max(n, 1);
}

int CDataExtraction::weekGroup(const StockDay* c) const
{
    if (!validDate(c->date))
        return 1;
    const int64_t start = dayNumberOf(c->date);
    // 1970-01-01 was a Thursday; weeks run Monday to Sunday.
    const int weekday = static_cast<int>(((start % kWeekDays) + kWeekDays + 4) % kWeekDays);  // 0 Sunday
    const int toSunday = weekday == 0 ? 0 : kWeekDays - weekday;
    int n = 0;
    for (const StockDay* b = c; b <= m_last && n < kWeekDays; ++b) {
        if (!validDate(b->date) || dayNumberOf(b->date) - start > toSunday)
            break;
        ++n;
    }
    return std::max(n, 1);
}

int CDataExtraction::minuteGroup(const StockDay* c, const BarPeriod& period) const
{
    if (period.multiple <= 1)
        return 1;
    const int length = period.kind == kBarKindFiveMinutes ? period.multiple * 5 : period.multiple;
    const MarketTypeEntry* type = GetMarketTypeEntry(period.code.market);
    const int first = minuteIndex(c->date, type);
    if (first < 0)
        return 1;
    const int end = length * ((first + length - 1) / length);
    int n = 0;
    for (const StockDay* b = c; b <= m_last; ++b) {
        const int index = minuteIndex(b->date, type);
        if (MinuteStampMonthDay(b->date) != MinuteStampMonthDay(c->date) || index < 0 || index > end)
            break;
        ++n;
    }
    return std::max(n, 1);
}

const StockDay* CDataExtraction::nextBar(const StockDay* cursor, int group)
{
    if (group <= 1) {
        m_output = *cursor;
        ++m_processed;
        return cursor + 1;
    }
    StockDay out = *cursor;
    if (!(cursor->flags & kBarExRightsMark)) {
        out.flags = 0;
        out.marks = nullptr;
    }
    int64_t amount = cursor->amount;
    int64_t volume = cursor->volume;
    const StockDay* b = cursor;
    ++m_processed;
    int taken = 1;
    for (const StockDay* next = cursor + 1; taken < group && next <= m_last; ++next, ++taken) {
        b = next;
        out.high = std::max(out.high, b->high);
        out.low = std::min(out.low, b->low);
        amount += b->amount;
        volume += b->volume;
        if (!(out.flags & kBarExRightsMark) && (b->flags & kBarExRightsMark)) {
            out.flags = b->flags;
            out.marks = b->marks;
        }
        ++m_processed;
    }
    out.date = b->date;
    out.close = b->close;
    out.further = b->further;
    out.amount = saturate<int32_t>(amount);
    out.volume = saturate<uint32_t>(volume);
    m_output = out;
    return b + 1;
}
