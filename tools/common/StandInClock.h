// The stand-ins' wall clock: the machine's, or a moment given at the start (--now) that runs on
// from there, so a test sees the same days and hours whenever it runs.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

namespace standin {

struct ClockStart {
    bool set = false;
    std::time_t moment = 0;
    std::chrono::steady_clock::time_point at;
};

inline ClockStart& Clock()
{
    static ClockStart start;
    return start;
}

// "YYYY-MM-DD HH:MM[:SS]" in UTC; false for anything else.
inline bool ParseMoment(const std::string& text, std::time_t& out)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    const int n = std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail);
    if ((n != 5 && n != 6) || y < 1970 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59)
        return false;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    out = timegm(&tm);
    return true;
}

// Sets the clock from a --now value; false (the clock left as it was) for a malformed one.
inline bool SetClock(const std::string& text)
{
    std::time_t moment = 0;
    if (!ParseMoment(text, moment))
        return false;
    Clock() = {true, moment, std::chrono::steady_clock::now()};
    return true;
}

// The same for a program's --now argument, saying what is wrong with a malformed one.
inline bool SetClockArgument(const char* program, const std::string& text)
{
    if (SetClock(text))
        return true;
    std::fprintf(stderr, "%s: --now takes \"YYYY-MM-DD HH:MM[:SS]\" (UTC), not \"%s\"\n", program, text.c_str());
    return false;
}

inline std::time_t Now()
{
    const ClockStart& c = Clock();
    if (!c.set)
        return std::time(nullptr);
    return c.moment + std::time_t(std::chrono::duration_cast<std::chrono::seconds>(
                                      std::chrono::steady_clock::now() - c.at).count());
}

// For a test: the clock run on from the start of the current minute while this lives, then as it
// was, so that the day cannot turn between two of the test's reads of it.
class MinuteStartClock {
public:
    MinuteStartClock() { Clock() = {true, Now() / 60 * 60, std::chrono::steady_clock::now()}; }
    ~MinuteStartClock() { Clock() = saved_; }
    MinuteStartClock(const MinuteStartClock&) = delete;
    MinuteStartClock& operator=(const MinuteStartClock&) = delete;

private:
    const ClockStart saved_ = Clock();
};

// Today's date in market time (UTC+8) as YYYYMMDD, or the calendar date some days before it.
inline std::int32_t MarketDate(int daysBefore = 0)
{
    const std::time_t t = Now() + 8 * 3600 - std::time_t(daysBefore) * 86400;
    std::tm day{};
    gmtime_r(&t, &day);
    return (day.tm_year + 1900) * 10000 + (day.tm_mon + 1) * 100 + day.tm_mday;
}

} // namespace standin
