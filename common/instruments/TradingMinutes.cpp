#include "common/instruments/TradingMinutes.h"

#include <initializer_list>

#include "common/DateHelpers.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/MarketTypes.h"
#include "common/DateParts.h"

namespace {

constexpr int kDayMinutes = 1440;
constexpr int64_t kDaySeconds = 86400;
constexpr int kSnapMinutes = 10;
constexpr int kFriday = 5;

bool inList(int value, std::initializer_list<int> list)
{
    for (int v : list)
        if (v == value)
            return true;
    return false;
}

int dayShift(int market, int date, int m, const MarketTypeEntry& type)
{
    const int open1 = type.periods[0][0];
    const int open2 = type.periods[1][0], close2 = type.periods[1][1];
    // The trading date's weekday, at noon so that no carry can move it.
    const int weekday = MarketTimeToParts(MakeTradingTime(YearOfDate(date), MonthOfDate(date),
                                                          DayOfDate(date), 12, 0, 0, -1)).weekday;
    if (weekday != kFriday)
        return m < open1 ? 1 : 0;
    if (IsNightMarketA(market)) {
        if (close2 < m && m < open1)
            return 3;
        return open2 < m && m < close2 ? 1 : 0;
    }
    if (IsNightMarketB(market))
        return open2 < m && m < open1 ? 3 : 0;
    return m < open1 ? 1 : 0;
}

} // namespace

const int16_t (*GetTypePeriods(int market, int* count))[2]
{
    const MarketTypeEntry* entry = GetMarketTypeEntry(market);
    if (!entry)
        return nullptr;
    if (count)
        *count = MarketTypeEntry::kPeriodPairs;
    return entry->periods;
}

int64_t MakeTradingTime(int year, int month, int day, int hour, int minute, int second, int)
{
    if (day < 1 || day > 31)
        day = 1;
    if (month < 1 || month > 12)
        month = 1;
    if (year < 1970 || year > 2038)
        year = MarketTimeToParts(MarketTimeNow()).year;
    if (hour > 23)
        hour %= 24;
    else if (hour < 0)
        hour = 0;
    if (minute > 60)
        minute %= 60;
    else if (minute < 0)
        minute = 0;
    return MarketTimeFromParts(year, month, day, hour, minute, second);
}

int GetTimeOfMinuteIndex(int64_t* out, int market, int index, bool snap)
{
    const CKtBourseInfo* table = FindBourseOfMarket(market);
    const MarketTypeEntry* type = GetMarketTypeEntry(market);
    if (!table || !type)
        return 0;
    if (snap && index > type->minutes - kSnapMinutes)
        index = type->minutes;

    int before = 0;
    int total = 0;
    for (const auto& pair : type->periods) {
        const int open = pair[0], close = pair[1];
        if (open < 0)
            continue;
        int length = close - open;
        if (length < 0)
            length += kDayMinutes;
        before = total;
        total += length;
        if (index > total)
            continue;
        int minute = index - before + open;
        if (minute == kDayMinutes)
            minute = 0;
        const int date = table->record().date;
        int64_t t = MakeTradingTime(YearOfDate(date), MonthOfDate(date), DayOfDate(date),
                                    minute / 60, minute % 60, 0, -1);
        t += dayShift(market, date, minute, *type) * kDaySeconds;
        if (out)
            *out = t;
        return 1;
    }
    return 0;
}

int MinuteIndexOfTime(int market, int hhmm)
{
    const MarketTypeEntry* type = GetMarketTypeEntry(market);
    if (!type)
        return 0;
    const int t = hhmm % 2459;
    const int minutes = t / 100 * 60 + t % 100;
    int sum = 0;
    for (const auto& pair : type->periods) {
        if (pair[0] <= minutes && minutes <= pair[1])
            return sum + minutes - pair[0];
        sum += pair[1] - pair[0];
    }
    return 0;
}

int OffsetToMarketMinute(int market, int offset, int* nextDay)
{
    const MarketTypeEntry* type = GetMarketTypeEntry(market);
    if (!type)
        return 0;
    const int open1 = type->periods[0][0], close1 = type->periods[0][1];
    const int open2 = type->periods[1][0], close2 = type->periods[1][1];
    int m = static_cast<int16_t>(offset + open1);
    if (m <= close1)
        return m;
    m = static_cast<int16_t>(m - close1 + open2);
    if (m > close2)
        m = close2;
    if (close1 == kDayMinutes && nextDay)
        *nextDay = 1;
    return m;
}

bool IsNightMarketA(int market)
{
    const int word = market & 0xFFFF;
    const int cls = word & 0xFFF0;
    return cls == 0x5900 ||
           inList(word, {0x5380, 0x4281, 0x4282, 0x4283, 0x4285, 0x4287, 0x4288, 0x428B, 0x428C}) ||
           inList(cls, {0x5DE0, 0x5DA0, 0x5E10, 0x5E20});
}

bool IsNightMarketB(int market)
{
    const int word = market & 0xFFFF;
    const int cls = word & 0xFFF0;
    return inList(cls, {0x4180, 0x4380}) || inList(word, {0x4284, 0x4286, 0x4289, 0x428A}) ||
           inList(cls, {0x5D90, 0x5DD0, 0x5D80});
}

int TradingMinuteToClock(int index, const int16_t (*segments)[2], int count)
{
    if (!segments || count <= 0)
        return -1;
    int rest = index < 0 ? 0 : index;
    int lastClose = -1;
    for (int i = 0; i < count && i < MarketTypeEntry::kPeriodPairs; ++i) {
        const int open = segments[i][0];
        int close = segments[i][1];
        if (open < 0 || close < 0)
            break;
        if (close < open)
            close += kDayMinutes;
        if (close == open)
            continue; // an unused pair
        if (rest <= close - open)
            return (open + rest) % kDayMinutes;
        rest -= close - open;
        lastClose = close % kDayMinutes;
    }
    return lastClose;
}

uint32_t TradingOffsetToDate(int yyyymmdd, int offset, const int16_t (*segments)[2], int count)
{
    const int clock = TradingMinuteToClock(offset, segments, count);
    if (clock < 0)
        return 0;
    const int year = yyyymmdd / 10000;
    return uint32_t(year - 1990) * 100000000u + uint32_t(yyyymmdd % 10000) * 10000u +
           uint32_t(clock / 60 * 100 + clock % 60);
}
