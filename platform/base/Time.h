// Calendar time in an explicit zone (market time is UTC+8 whatever the machine's zone),
// packed YYYYMMDD / HHMMSS dates and a monotonic millisecond tick.
#pragma once

#include <cstdint>

namespace plat {

// China Standard Time, the zone of the exchanges' dates and times; no daylight saving.
inline constexpr int kMarketUtcOffsetMinutes = 8 * 60;

struct DateTime {
    int year = 1970;
    int month = 1;     // 1-12
    int day = 1;       // 1-31
    int hour = 0;      // 0-23
    int minute = 0;    // 0-59
    int second = 0;    // 0-59
    int dayOfWeek = 4; // 0 = Sunday ... 6 = Saturday (set by localTime)
    int dayOfYear = 0; // 0-365 (set by localTime)
};

// Seconds since 1970-01-01 00:00 UTC, now.
std::int64_t nowUtc();
// The same in milliseconds.
std::int64_t nowUtcMs();

// Broken-down time of t in the zone offsetMinutes east of UTC.
DateTime localTime(std::int64_t t, int offsetMinutes);
// Seconds since 1970 of a broken-down time in that zone. Fields out of range carry over as
// with mktime (month 13 is January of the next year, minute 60 the next hour); dayOfWeek and
// dayOfYear are not read.
std::int64_t makeTime(const DateTime& dt, int offsetMinutes);

// Shorthands in market time.
inline DateTime marketTime(std::int64_t t) { return localTime(t, kMarketUtcOffsetMinutes); }
inline std::int64_t marketMakeTime(const DateTime& dt) { return makeTime(dt, kMarketUtcOffsetMinutes); }

// Offset east of UTC, in minutes, of the machine's own zone at time t (for the machine clock).
int machineUtcOffsetMinutes(std::int64_t t);

// Calendar arithmetic on the proleptic Gregorian calendar.
bool isLeapYear(int year);
int daysInMonth(int year, int month); // 0 for a month outside 1-12
bool isValidDate(int year, int month, int day);
bool isValidTime(int hour, int minute, int second);
// 0 = Sunday ... 6 = Saturday.
int dayOfWeek(int year, int month, int day);
// Days since 1970-01-01 and back.
std::int64_t daysFromCivil(int year, int month, int day);
void civilFromDays(std::int64_t days, int& year, int& month, int& day);

// Packed decimal forms: YYYYMMDD and HHMMSS.
constexpr int packDate(int year, int month, int day) { return year * 10000 + month * 100 + day; }
constexpr int packTime(int hour, int minute, int second) { return hour * 10000 + minute * 100 + second; }
inline int packDate(const DateTime& dt) { return packDate(dt.year, dt.month, dt.day); }
inline int packTime(const DateTime& dt) { return packTime(dt.hour, dt.minute, dt.second); }
// Splits a packed value; true when it is a valid date / time of day.
bool unpackDate(int yyyymmdd, int& year, int& month, int& day);
bool unpackTime(int hhmmss, int& hour, int& minute, int& second);
// Broken-down time of a packed date and time (no check; see isValidDate).
DateTime fromPacked(int yyyymmdd, int hhmmss = 0);
// Weekday of a packed date, or -1 when it is no valid date.
int dayOfWeekPacked(int yyyymmdd);
// A packed date moved by a number of days (negative goes back).
int addDays(int yyyymmdd, int days);

// Month-day stamps without a year (MMDDhhmm: month x 10^6 + day x 10^4 + hour x 100 + minute, as
// alarm hits and some files keep them) compare only once they have one: 01-01 09:30 seen on
// 12-31 is next year's, 12-31 seen on 01-01 last year's. The stamp with the year (of the
// previous, the same or the next) that puts its day nearest to the given date, as
// yyyy x 10^8 + MMDDhhmm; 0 for a stamp whose month or day is no date.
std::int64_t yearlessStampNear(std::int32_t mmddhhmm, int yyyymmdd);
// The same form of a full date and time.
constexpr std::int64_t yearStamp(int year, int month, int day, int hour, int minute)
{
    return static_cast<std::int64_t>(year) * 100000000 + month * 1000000 + day * 10000 + hour * 100 + minute;
}

// Milliseconds of a monotonic clock (unaffected by changes of the wall clock); the test clock's
// while that is on.
std::uint64_t tickCount();
// The same, cut to 32 bits: wraps after 49.7 days, like the original's tick counter; use
// unsigned differences.
inline std::uint32_t tickCount32() { return static_cast<std::uint32_t>(tickCount()); }

} // namespace plat

// The test clock: one settable clock for tests in place of the machine's. While it is on,
// tickCount() reads its milliseconds (0 when it was turned on) and nowUtc() its wall time (the
// machine's at that moment, or what setTestWallClock set), and both move only when a test moves
// them. The simulated window timers (ui/TestSupport.h) run on it. Readable from any thread;
// moved from the test's thread. The program never turns it on.
namespace plat::test {

void useTestClock(bool on);
bool testClockOn();
std::uint64_t testClockMs();
// Moves the clock on by ms, firing the simulated window timers due meanwhile in order; the
// number of timer messages sent. Nothing happens while the clock is off.
int advanceTestClock(std::uint64_t ms);
// The wall time nowUtc() reads now (seconds since 1970 UTC); it moves on with the clock.
void setTestWallClock(std::int64_t utcSeconds);

// Turns the test clock on for a scope (a test or a fixture) and off at its end.
class TestClockScope {
public:
    TestClockScope() { useTestClock(true); }
    explicit TestClockScope(std::int64_t wallUtcSeconds) : TestClockScope() { setTestWallClock(wallUtcSeconds); }
    ~TestClockScope() { useTestClock(false); }
    TestClockScope(const TestClockScope&) = delete;
    TestClockScope& operator=(const TestClockScope&) = delete;
};

} // namespace plat::test

namespace plat::detail {

// What moves the test clock while the simulated window timers run (they fire on the way); null
// when they don't. Set by the timers' side.
using TestClockAdvancer = int (*)(std::uint64_t ms);
void setTestClockAdvancer(TestClockAdvancer advancer);
// Sets the test clock's milliseconds (the wall time moves with them).
void setTestClockMs(std::uint64_t ms);

} // namespace plat::detail
