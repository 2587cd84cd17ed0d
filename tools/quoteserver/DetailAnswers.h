// The stand-in's answers of the detail tables: the day's ticks (0x0601, the tick list's day
// trades of TickAnswers.h), history bars paged by begin position (0x0402, the K-line's day bars,
// and its older forms 0x0400 and 0x040D), the index minutes with rise and fall counts (0x0605),
// and the value panel's price limits (0x0207) and day figures (0x0606).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/quoteserver/IntradayAnswers.h"

namespace quoteserver {

// An instrument's longer run as its day bars (the K-line answers', today as `today` stands): the
// 10-, 20- and 50-day average closes, the highs and lows of the last month and of the last year, in
// its price units, and the historical volatility of its last 20 closes (annualised, in thousandths
// of a per cent). All 0 for a code of no history.
struct LongerRun {
    std::array<std::int32_t, 7> figures{};  // averages 10, 20, 50; month high, low; year high, low
    std::int32_t volatility = 0;
};
LongerRun LongerRunOf(const SeededDay& today, std::uint16_t market, const std::string& code, std::uint32_t seed);

// The answer of a detail request; empty for any other request or an unknown code. With
// lastMinute >= 0 (the market clock runs) today's day ends at that minute; today's trades and
// figures include what the quote pushes traded up to the market tick.
std::vector<std::uint8_t> DetailAnswer(const std::vector<std::uint8_t>& request, std::uint32_t seed,
                                       int lastMinute = -1, std::uint32_t tick = 0);

}  // namespace quoteserver
