// Zone arithmetic done by hand (days-from-civil), so the machine's TZ never enters market time.
#include "platform/base/Time.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace plat {

namespace {

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// The test clock: milliseconds since it was turned on, and the wall time in ms less those
// milliseconds, so that the wall time moves on with the ticks.
struct TestClock {
    std::atomic<bool> on{false};
    std::atomic<std::uint64_t> ms{0};
    std::atomic<std::int64_t> wallBaseMs{0};
    std::atomic<detail::TestClockAdvancer> advancer{nullptr};
};

TestClock& testClock()
{
    static TestClock clock;
    return clock;
}

std::int64_t machineNowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

std::int64_t nowUtcMs()
{
    const TestClock& c = testClock();
    return c.on ? c.wallBaseMs + std::int64_t(c.ms.load()) : machineNowMs();
}

std::int64_t nowUtc()
{
    return floorDiv(nowUtcMs(), 1000);
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

bool isValidDate(int year, int month, int day)
{
    return year >= 1 && year <= 9999 && day >= 1 && day <= daysInMonth(year, month);
}

bool isValidTime(int hour, int minute, int second)
{
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

std::int64_t daysFromCivil(int year, int month, int day)
{
    std::int64_t y = year - (month <= 2 ? 1 : 0);
    std::int64_t era = floorDiv(y, 400);
    std::int64_t yoe = y - era * 400;
    std::int64_t mp = (month + 9) % 12; // March = 0
    std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t days, int& year, int& month, int& day)
{
    std::int64_t z = days + 719468;
    std::int64_t era = floorDiv(z, 146097);
    std::int64_t doe = z - era * 146097;
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

int dayOfWeek(int year, int month, int day)
{
    std::int64_t d = daysFromCivil(year, month, day) + 4; // 1970-01-01 was a Thursday
    return static_cast<int>(d - floorDiv(d, 7) * 7);
}

DateTime localTime(std::int64_t t, int offsetMinutes)
{
    std::int64_t local = t + static_cast<std::int64_t>(offsetMinutes) * 60;
    std::int64_t days = floorDiv(local, 86400);
    std::int64_t secs = local - days * 86400;
    DateTime dt;
    civilFromDays(days, dt.year, dt.month, dt.day);
    dt.hour = static_cast<int>(secs / 3600);
    dt.minute = static_cast<int>(secs / 60 % 60);
    dt.second = static_cast<int>(secs % 60);
    dt.dayOfWeek = static_cast<int>(days + 4 - floorDiv(days + 4, 7) * 7);
    dt.dayOfYear = static_cast<int>(days - daysFromCivil(dt.year, 1, 1));
    return dt;
}

std::int64_t makeTime(const DateTime& dt, int offsetMinutes)
{
    std::int64_t m0 = static_cast<std::int64_t>(dt.month) - 1;
    std::int64_t year = dt.year + floorDiv(m0, 12);
    int month = static_cast<int>(m0 - floorDiv(m0, 12) * 12) + 1;
    std::int64_t days = daysFromCivil(static_cast<int>(year), month, 1) + dt.day - 1;
    std::int64_t secs = days * 86400 + static_cast<std::int64_t>(dt.hour) * 3600 +
                        static_cast<std::int64_t>(dt.minute) * 60 + dt.second;
    return secs - static_cast<std::int64_t>(offsetMinutes) * 60;
}

int machineUtcOffsetMinutes(std::int64_t t)
{
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    if (!::localtime_r(&tt, &tm))
        return 0;
    return static_cast<int>(tm.tm_gmtoff / 60);
}

bool unpackDate(int yyyymmdd, int& year, int& month, int& day)
{
    year = yyyymmdd / 10000;
    month = yyyymmdd / 100 % 100;
    day = yyyymmdd % 100;
    return yyyymmdd > 0 && isValidDate(year, month, day);
}

bool unpackTime(int hhmmss, int& hour, int& minute, int& second)
{
    hour = hhmmss / 10000;
    minute = hhmmss / 100 % 100;
    second = hhmmss % 100;
    return hhmmss >= 0 && isValidTime(hour, minute, second);
}

DateTime fromPacked(int yyyymmdd, int hhmmss)
{
    DateTime dt;
    unpackDate(yyyymmdd, dt.year, dt.month, dt.day);
    unpackTime(hhmmss, dt.hour, dt.minute, dt.second);
    if (isValidDate(dt.year, dt.month, dt.day)) {
        dt.dayOfWeek = dayOfWeek(dt.year, dt.month, dt.day);
        dt.dayOfYear = static_cast<int>(daysFromCivil(dt.year, dt.month, dt.day) - daysFromCivil(dt.year, 1, 1));
    }
    return dt;
}

int dayOfWeekPacked(int yyyymmdd)
{
    int y = 0, m = 0, d = 0;
    if (!unpackDate(yyyymmdd, y, m, d))
        return -1;
    return dayOfWeek(y, m, d);
}

int addDays(int yyyymmdd, int days)
{
    int y = 0, m = 0, d = 0;
    unpackDate(yyyymmdd, y, m, d);
    civilFromDays(daysFromCivil(y, m, d) + days, y, m, d);
    return packDate(y, m, d);
}

std::int64_t yearlessStampNear(std::int32_t mmddhhmm, int yyyymmdd)
{
    int year = 0, month = 0, day = 0;
    unpackDate(yyyymmdd, year, month, day);
    const int stampMonth = mmddhhmm / 1000000 % 100, stampDay = mmddhhmm / 10000 % 100;
    // Any year's days count, so 02-29 is one; 02-30 or 04-31 is none.
    if (stampDay < 1 || stampDay > daysInMonth(2000, stampMonth))
        return 0;
    const std::int64_t near = daysFromCivil(year, month, day);
    int best = year;
    std::int64_t bestDistance = -1;
    for (int y = year - 1; y <= year + 1; ++y) {
        // 02-29 of a year without it counts as 03-01 for the distance.
        const std::int64_t at = daysFromCivil(y, stampMonth, 1) + stampDay - 1;
        const std::int64_t distance = at > near ? at - near : near - at;
        if (bestDistance < 0 || distance < bestDistance) {
            best = y;
            bestDistance = distance;
        }
    }
    return static_cast<std::int64_t>(best) * 100000000 + mmddhhmm % 100000000;
}

std::uint64_t tickCount()
{
    const TestClock& c = testClock();
    if (c.on) return c.ms;
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

} // namespace plat

namespace plat::test {

void useTestClock(bool on)
{
    TestClock& c = testClock();
    c.ms = 0;
    c.wallBaseMs = machineNowMs();
    c.on = on;
}

bool testClockOn() { return testClock().on; }

std::uint64_t testClockMs() { return testClock().ms; }

int advanceTestClock(std::uint64_t ms)
{
    TestClock& c = testClock();
    if (!c.on) return 0;
    if (detail::TestClockAdvancer advancer = c.advancer) return advancer(ms);
    c.ms += ms;
    return 0;
}

void setTestWallClock(std::int64_t utcSeconds)
{
    TestClock& c = testClock();
    c.wallBaseMs = utcSeconds * 1000 - std::int64_t(c.ms.load());
}

} // namespace plat::test

namespace plat::detail {

void setTestClockAdvancer(TestClockAdvancer advancer) { testClock().advancer = advancer; }

void setTestClockMs(std::uint64_t ms) { testClock().ms = ms; }

} // namespace plat::detail
