// Bar dates of the K-line page: packing by period, the day of a minute date, trading minutes of
// a clock time, the next bar's date, and the dates beyond the last bar.
#pragma once

#include <cstdint>
#include <string>

// Period codes of the chart pages.
inline constexpr int kPeriodDay = 6;
inline constexpr int kPeriodWeek = 7;
inline constexpr int kPeriodMonth = 8;
inline constexpr int kPeriodMultiple = 9;
inline constexpr int kPeriodQuarter = 13;
inline constexpr int kPeriodYear = 14;
// Packed minute dates are at least this; day dates lie below.
inline constexpr std::uint32_t kMinuteDateFloor = 100000000;

// The packed date of a market time for the period code and multi-period type (1 minutes,
// 2 seconds): minute form for minute codes, else day form; 0 for an unknown code.
std::uint32_t PackBarDate(std::int64_t t, int period, int multiType);
// (year - 1990) x 10^8 + MMDDhhmm; 0 for year 0.
std::uint32_t PackMinuteDateParts(int year, int month, int day, int hour, int minute);
// MMDDhhmmss of a market time; 0 for the time 0.
std::uint32_t PackSecondDate(std::int64_t t);
// YYYYMMDD of a packed minute date.
int MinuteDateToDayDate(std::uint32_t packed);
// A bar's minute date with its year, yyyy x 10^8 + MMDDhhmm, to compare across the year end: the
// packed date's own year, or for a date kept without one (MMDDhhmm below kMinuteDateFloor, as an
// intraday figure's bars are) the year that puts it nearest the date yyyymmdd; 0 for no date.
std::int64_t MinuteDateStamp(std::uint32_t packed, int yyyymmdd);
// The later day of a day date and a packed date of the period's form; b = 0 gives a.
int LaterDayDate(int a, std::uint32_t b, int period, int multiType, int currentYear);
// The trading-minute index of a minute of the day within the segments (a close ending in 9
// counts one more); -1 outside them.
int ClockToTradingMinute(int minuteOfDay, const std::int16_t (*segments)[2], int count);
// The same within the market's type entry; -1 without one.
int ClockToTradingMinuteOf(int minuteOfDay, int market);

// A bar date with its weekday: "2024/06/28 星期五", a minute date "2024/06/28 10:30 五"; empty
// when the date is no valid bar date.
std::string& FormatBarDateText(std::string& out, std::uint32_t date);
// A stock-category index market (exchange part set, type 0 or 14).
bool IsStockIndexMarket(std::uint16_t market);

// The calendar record of the next-bar helpers; weekday 0 = Monday ... 6 = Sunday.
struct BarCalendar {
    std::int16_t year = 0;
    std::int16_t month = 0;
    std::int16_t weekday = 0;
    std::int16_t day = 0;
    std::int16_t hour = 0;
    std::int16_t minute = 0;
    std::int16_t second = 0;
    std::int16_t milliseconds = 0;
};
// 0 = Monday ... 5 = Saturday, 6 = Sunday. (The days of a month: DaysInMonth of
// common/DateNumbers.h, with a month index.)
int DayOfWeek(int year, int month, int day);
void AddCalendarMonths(BarCalendar& rec, int n);
// Days on with month and year carry; a Saturday moves on to the Monday.
void AddCalendarDays(BarCalendar& rec, int n);
// The next bar's time of a minute code 1-5 on the fixed session table.
void NextMinuteBarTime(BarCalendar& rec, int code);
// The date of the bar after a packed date: codes 1-5 minute form, 6-9 day form; 0 otherwise.
std::uint32_t NextBarDate(std::uint32_t packed, int code);

// What the dates beyond the last bar need of the page: its period, the multi-period type and
// length, and the instrument's market word.
struct BarPeriodContext {
    int period = kPeriodDay;
    int multiType = 0;
    int multiLength = 0;
    int market = 0;
};
// The date of the bar n periods after the last bar's date; 0 for a minute period whose market
// has no type entry.
std::uint32_t ExtrapolateBarDate(std::uint32_t last, int n, const BarPeriodContext& context);
// Adds to *count the bar periods from the last bar to the later date; 1, or 0 for a minute
// period whose market has no type entry.
int CountBarPeriodsAfter(std::uint32_t last, std::uint32_t date, int* count, const BarPeriodContext& context);
