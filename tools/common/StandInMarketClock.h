// The demo market's session clock, shared by the stand-ins that trade on it: from a trading minute
// and second it starts at, it runs a market minute per minuteMs and, at the close, either stays
// closed or opens the next session. Two stand-ins started on the same moment with the same clock
// stand at the same minute and second.
#pragma once

#include <algorithm>
#include <cstdint>

namespace standin {

// Trading minutes of a session (09:30-11:30 and 13:00-15:00); the clock's minute from the close.
inline constexpr int kSessionMinutes = 240;

struct MarketClock {
    int firstMinute = 0;   // the trading minute the clock starts in (0 to 239)
    int startSecond = 0;   // and the second of it
    int minuteMs = 60000;  // a market minute's length
    bool nextSessions = true;  // after the close the next session opens; else the day stays closed
};

// The clock's time run after elapsedMs since its start, in milliseconds from its first minute's start.
inline long long MarketClockElapsedMs(const MarketClock& clock, long long elapsedMs)
{
    const long long step = std::max(clock.minuteMs, 1);
    return elapsedMs + step * std::clamp(clock.startSecond, 0, 59) / 60;
}

// The trading minutes the clock has run, its first minute's index included.
inline long long MarketClockMinutesRun(const MarketClock& clock, long long elapsedMs)
{
    return std::max(clock.firstMinute, 0) + MarketClockElapsedMs(clock, elapsedMs) / std::max(clock.minuteMs, 1);
}

// The session's trading minute (0 to 239), kSessionMinutes once a session that stays closed ended.
inline int MarketClockMinute(const MarketClock& clock, long long elapsedMs)
{
    const long long run = MarketClockMinutesRun(clock, elapsedMs);
    return int(clock.nextSessions ? run % kSessionMinutes : std::min<long long>(run, kSessionMinutes));
}

// The second of the clock's minute (0 to 59), 59 once the day stays closed: the tick the running
// quotes stand at.
inline std::uint32_t MarketClockSecond(const MarketClock& clock, long long elapsedMs)
{
    if (MarketClockMinute(clock, elapsedMs) >= kSessionMinutes)
        return 59;
    const long long step = std::max(clock.minuteMs, 1);
    return std::uint32_t((MarketClockElapsedMs(clock, elapsedMs) % step) * 60 / step);
}

}  // namespace standin
