// Bar dates of the K-line page.
#include "chart/KLineDates.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/DateHelpers.h"
#include "common/instruments/MarketRecord.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/TradingMinutes.h"
#include "platform/base/Time.h"

namespace {

constexpr int kDayMinutes = 1440;
constexpr int kSunday = 0;
constexpr int kSaturday = 6;

std::uint32_t NumberOf(const char* text) { return std::uint32_t(std::strtoul(text, nullptr, 10)); }

bool IsMinuteDate(std::uint32_t date) { return date >= kMinuteDateFloor; }

struct MinuteParts {
    int day = 0;    // YYYYMMDD
    int clock = 0;  // minute of the day
};

MinuteParts SplitMinuteDate(std::uint32_t packed)
{
    return {MinuteDateToDayDate(packed), MinuteStampHourMinute(packed) / 100 * 60 + MinuteStampHourMinute(packed) % 100};
}

std::int64_t MinuteDateTime(std::uint32_t packed)
{
    const MinuteParts p = SplitMinuteDate(packed);
    return MarketTimeFromParts(p.day / 10000, p.day / 100 % 100, p.day % 100, p.clock / 60, p.clock % 60, 0);
}

// The next day, Saturday and Sunday moving on to the Monday.
int NextWeekday(int yyyymmdd)
{
    int d = plat::addDays(yyyymmdd, 1);
    const int w = plat::dayOfWeekPacked(d);
    if (w == kSaturday)
        d = plat::addDays(d, 2);
    else if (w == kSunday)
        d = plat::addDays(d, 1);
    return d;
}

// A Saturday or Sunday moves on to the Monday; other days stay.
int SkipWeekend(int yyyymmdd)
{
    const int w = plat::dayOfWeekPacked(yyyymmdd);
    if (w == kSaturday)
        return plat::addDays(yyyymmdd, 2);
    if (w == kSunday)
        return plat::addDays(yyyymmdd, 1);
    return yyyymmdd;
}

int LastDayOfMonth(int year, int month) { return plat::packDate(year, month, plat::daysInMonth(year, month)); }

// Month index + n with the carry into the year.
void MoveMonths(int& year, int& month, int n)
{
    const int index = year * 12 + (month - 1) + n;
    year = index / 12;
    month = index % 12 + 1;
}

int FridayOfWeek(int yyyymmdd)
{
    const int w = plat::dayOfWeekPacked(yyyymmdd);
    return plat::addDays(yyyymmdd, -w + 5);
}

int QuarterEndMonth(int month) { return (month - 1) / 3 * 3 + 3; }

int DayOf(std::uint32_t date) { return IsMinuteDate(date) ? MinuteDateToDayDate(date) : int(date); }

bool IsDayHandling(const BarPeriodContext& c, std::uint32_t last)
{
    if (c.period == kPeriodDay)
        return true;
    if (c.period == kPeriodWeek || c.period == kPeriodMonth || c.period == kPeriodQuarter || c.period == kPeriodYear)
        return false;
    return !IsMinuteDate(last);
}

// Minutes per bar of a minute period.
int MinutesPerBar(const BarPeriodContext& c)
{
    switch (c.period) {
    case 1: return 1;
    case 2: return 5;
    case 3: return 15;
    case 4: return 30;
    case 5: return 60;
    case 10: return 180;
    case 11: return 120;
    case 12: return 240;
    case kPeriodMultiple: return c.multiLength > 0 ? c.multiLength : 1;
    default: return c.period > 0 ? c.period : 1;
    }
}

int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }

// The trading day of a minute date: its day, or the weekday before when its clock time lies
// before the opening (a Monday's early time belongs to the Friday before).
int TradingDayOf(std::uint32_t packed, int opening)
{
    const MinuteParts p = SplitMinuteDate(packed);
    if (p.clock >= opening)
        return p.day;
    int d = plat::addDays(p.day, -1);
    while (plat::dayOfWeekPacked(d) == kSaturday || plat::dayOfWeekPacked(d) == kSunday)
        d = plat::addDays(d, -1);
    return d;
}

} // namespace

std::uint32_t PackMinuteDateParts(int year, int month, int day, int hour, int minute)
{
    if (year == 0)
        return 0;
    const int yearPart = year / 100 < 20 ? (year % 100) % 10 : (year % 100) + 10;
    char text[32];
    std::snprintf(text, sizeof text, "%02d%02d%02d%02d%02d", yearPart, month, day, hour, minute);
    return NumberOf(text);
}

std::uint32_t PackSecondDate(std::int64_t t)
{
    if (t == 0)
        return 0;
    const plat::DateTime p = plat::marketTime(t);
    char text[32];
    std::snprintf(text, sizeof text, "%02d%02d%02d%02d%02d", p.month, p.day, p.hour, p.minute, p.second);
    return NumberOf(text);
}

std::uint32_t PackBarDate(std::int64_t t, int period, int multiType)
{
    const plat::DateTime p = plat::marketTime(t);
    char text[32];
    switch (period) {
    case 1: case 2: case 3: case 4: case 5: case 10: case 11: case 12:
        std::snprintf(text, sizeof text, "%02d%02d%02d%02d%02d", p.year - 1990, p.month, p.day, p.hour, p.minute);
        return NumberOf(text);
    case 6: case 7: case 8: case 9: case 13: case 14:
        if (multiType == 1)
            return PackMinuteDateParts(p.year, p.month, p.day, p.hour, p.minute);
        if (multiType == 2)
            return PackSecondDate(t);
        std::snprintf(text, sizeof text, "%d%02d%02d", p.year, p.month, p.day);
        return NumberOf(text);
    default:
        return 0;
    }
}

int MinuteDateToDayDate(std::uint32_t packed)
{
    // The 1990s have the year parts 0-9, which the plain sum already gives (1995 is 5).
    return int(packed / 10000) + 19900000;
}

std::int64_t MinuteDateStamp(std::uint32_t packed, int yyyymmdd)
{
    if (IsMinuteDate(packed))
        return std::int64_t(MinuteDateToDayDate(packed)) * 10000 + packed % 10000;
    return plat::yearlessStampNear(std::int32_t(packed), yyyymmdd);
}

int LaterDayDate(int a, std::uint32_t b, int period, int multiType, int currentYear)
{
    if (b == 0)
        return a;
    const bool dayCodes = period == kPeriodDay || period == kPeriodWeek || period == kPeriodMonth ||
                          period == kPeriodQuarter || period == kPeriodYear;
    if (dayCodes || (period == kPeriodMultiple && multiType == 0))
        return std::max(a, int(b));
    if (period == kPeriodMultiple && multiType == 2)
        return std::max(a, currentYear * 10000 + int(b / 1000000));
    return std::max(a, MinuteDateToDayDate(b));
}

int ClockToTradingMinute(int minuteOfDay, const std::int16_t (*segments)[2], int count)
{
    if (!segments)
        return -1;
    int before = 0;
    for (int i = 0; i < count && i < MarketTypeEntry::kPeriodPairs; ++i) {
        const int open = segments[i][0];
        int close = segments[i][1];
        if (open == -1 || close == -1)
            break;
        if (open == 0 && close == 0)
            continue;
        if (close % 10 == 9)
            ++close;
        if (open <= minuteOfDay && minuteOfDay <= close)
            return before + minuteOfDay - open;
        before += close - open;
    }
    return -1;
}

int ClockToTradingMinuteOf(int minuteOfDay, int market)
{
    int count = 0;
    const std::int16_t(*segments)[2] = GetTypePeriods(market, &count);
    return ClockToTradingMinute(minuteOfDay, segments, count);
}

int DayOfWeek(int year, int month, int day)
{
    // The platform counts from Sunday; the calendar record from Monday.
    return (plat::dayOfWeek(year, month, day) + 6) % 7;
}

void AddCalendarMonths(BarCalendar& rec, int n)
{
    int year = rec.year, month = rec.month;
    MoveMonths(year, month, n);
    rec.year = std::int16_t(year);
    rec.month = std::int16_t(month);
}

void AddCalendarDays(BarCalendar& rec, int n)
{
    const auto carry = [&rec](int days) {
        int day = rec.day + days;
        while (day > plat::daysInMonth(rec.year, rec.month)) {
            day -= plat::daysInMonth(rec.year, rec.month);
            AddCalendarMonths(rec, 1);
        }
        rec.day = std::int16_t(day);
    };
    carry(n);
    if (DayOfWeek(rec.year, rec.month, rec.day) == 5)
        carry(2);
    rec.weekday = std::int16_t(DayOfWeek(rec.year, rec.month, rec.day));
}

namespace {

struct SessionRow {
    int step;
    int first;       // hhmm
    int morningEnd;
    int afternoon;
    int last;
};

constexpr SessionRow TradingTimeTable[] = {
    {1, 931, 1129, 1300, 1459},
    {5, 935, 1125, 1300, 1500},
    {15, 945, 1115, 1300, 1500},
    {30, 1000, 1100, 1300, 1500},
    {60, 1030, 1030, 1300, 1500},
};

} // namespace

void NextMinuteBarTime(BarCalendar& rec, int code)
{
    if (code < 1 || code > 5)
        return;
    const SessionRow& row = TradingTimeTable[code - 1];
    const int hhmm = rec.hour * 100 + rec.minute;
    if (hhmm == row.last) {
        AddCalendarDays(rec, 1);
        rec.hour = std::int16_t(row.first / 100);
        rec.minute = std::int16_t(row.first % 100);
        return;
    }
    if (hhmm == row.morningEnd) {
        rec.hour = std::int16_t(row.afternoon / 100);
        rec.minute = std::int16_t(row.afternoon % 100);
        return;
    }
    int minute = rec.minute + row.step;
    // A minute of exactly 60 stays (hh60 reads as the next full hour).
    if (minute > 60) {
        rec.hour = std::int16_t(rec.hour + 1);
        minute -= 60;
    }
    rec.minute = std::int16_t(minute);
}

std::uint32_t NextBarDate(std::uint32_t packed, int code)
{
    BarCalendar rec;
    if (code >= 1 && code <= 5) {
        const int day = MinuteDateToDayDate(packed);
        rec.year = std::int16_t(day / 10000);
        rec.month = std::int16_t(day / 100 % 100);
        rec.day = std::int16_t(day % 100);
        rec.hour = std::int16_t(packed / 100 % 100);
        rec.minute = std::int16_t(packed % 100);
        NextMinuteBarTime(rec, code);
        return PackMinuteDateParts(rec.year, rec.month, rec.day, rec.hour, rec.minute);
    }
    if (code < kPeriodDay || code > kPeriodMultiple)
        return 0;
    rec.year = std::int16_t(packed / 10000);
    rec.month = std::int16_t(packed / 100 % 100);
    rec.day = std::int16_t(packed % 100);
    if (code == kPeriodWeek) {
        // A week on, and a weekly bar dated on a weekend lands on the trading Monday after it.
        return std::uint32_t(SkipWeekend(plat::addDays(int(packed), 7)));
    } else if (code == kPeriodMonth) {
        AddCalendarMonths(rec, 1);
        // The 31st of a shorter month is its last day.
        rec.day = std::int16_t(std::min<int>(rec.day, plat::daysInMonth(rec.year, rec.month)));
    } else {
        AddCalendarDays(rec, 1);
    }
    return std::uint32_t(plat::packDate(rec.year, rec.month, rec.day));
}

std::uint32_t ExtrapolateBarDate(std::uint32_t last, int n, const BarPeriodContext& c)
{
    if (n <= 0)
        return last;
    const int lastDay = DayOf(last);
    int y = lastDay / 10000, m = lastDay / 100 % 100;
    if (IsDayHandling(c, last)) {
        int d = lastDay;
        for (int i = 0; i < n; ++i)
            d = NextWeekday(d);
        return std::uint32_t(d);
    }
    switch (c.period) {
    case kPeriodWeek: {
        int d = FridayOfWeek(lastDay);
        d = plat::addDays(d, 7 * n);
        return std::uint32_t(d);
    }
    case kPeriodMonth:
        MoveMonths(y, m, n);
        return std::uint32_t(LastDayOfMonth(y, m));
    case kPeriodQuarter:
        m = QuarterEndMonth(m);
        MoveMonths(y, m, 3 * n);
        return std::uint32_t(LastDayOfMonth(y, m));
    case kPeriodYear:
        return std::uint32_t((y + n) * 10000 + 1231);
    default:
        break;
    }
    const MarketTypeEntry* entry = GetMarketTypeEntry(c.market);
    if (!entry)
        return 0;
    const int p = MinutesPerBar(c);
    const int total = entry->minutes;
    const int opening = entry->periods[0][0];
    const MinuteParts parts = SplitMinuteDate(last);
    const int t = std::max(ClockToTradingMinute(parts.clock, entry->periods, MarketTypeEntry::kPeriodPairs), 0);
    const int perDay = CeilDiv(total, p);
    int s = t / p + n + (t % p != 0 ? 1 : 0);
    if (perDay > 0 && s > perDay) {
        int day = parts.clock < opening ? plat::addDays(parts.day, -1) : parts.day;
        const int k = s / perDay;
        for (int i = 0; i < k; ++i)
            day = NextWeekday(day);
        return TradingOffsetToDate(day, (s - perDay * k) * p, entry->periods, MarketTypeEntry::kPeriodPairs);
    }
    return TradingOffsetToDate(parts.day, s * p, entry->periods, MarketTypeEntry::kPeriodPairs);
}

int CountBarPeriodsAfter(std::uint32_t last, std::uint32_t date, int* count, const BarPeriodContext& c)
{
    int local = 0;
    int& n = count ? *count : local;
    const int lastDay = DayOf(last);
    const int target = DayOf(date);
    const int y = lastDay / 10000, m = lastDay / 100 % 100;
    if (IsDayHandling(c, last)) {
        for (int d = lastDay; d < target; d = NextWeekday(d))
            ++n;
        return 1;
    }
    switch (c.period) {
    case kPeriodWeek:
        for (int d = FridayOfWeek(lastDay); d < target; d = plat::addDays(d, 7))
            ++n;
        return 1;
    case kPeriodMonth:
    case kPeriodQuarter: {
        const int step = c.period == kPeriodMonth ? 1 : 3;
        int yy = y, mm = c.period == kPeriodMonth ? m : QuarterEndMonth(m);
        for (int d = LastDayOfMonth(yy, mm); d < target; d = LastDayOfMonth(yy, mm)) {
            MoveMonths(yy, mm, step);
            ++n;
        }
        return 1;
    }
    case kPeriodYear:
        for (int yy = y; yy * 10000 + 1231 < target; ++yy)
            ++n;
        return 1;
    default:
        break;
    }
    const MarketTypeEntry* entry = GetMarketTypeEntry(c.market);
    if (!entry)
        return 0;
    const int p = MinutesPerBar(c);
    const int total = entry->minutes;
    const int opening = entry->periods[0][0];
    const int t = std::max(ClockToTradingMinute(SplitMinuteDate(last).clock, entry->periods,
                                                MarketTypeEntry::kPeriodPairs), 0);
    const int u = std::max(ClockToTradingMinute(SplitMinuteDate(date).clock, entry->periods,
                                                MarketTypeEntry::kPeriodPairs), 0);
    int rounded = total;
    if (total % 10 == 9)
        rounded = total + 1;
    else if (total % 10 == 1)
        rounded = total - 1;
    std::int64_t close = 0;
    if (!GetTimeOfMinuteIndex(&close, c.market, rounded - 1, false))
        return 0;
    close += 60;
    const std::int64_t when = MinuteDateTime(date);
    if (when <= close) {
        n += (when == close ? total / p : u / p) - CeilDiv(t, p);
        return 1;
    }
    n += (total - t) / p + u / p;
    if (when < close + 86400)
        return 1;
    const int dateDay = TradingDayOf(date, opening);
    for (int d = SkipWeekend(plat::addDays(TradingDayOf(last, opening), 1)); d < dateDay; d = NextWeekday(d))
        n += CeilDiv(total, p);
    return 1;
}
