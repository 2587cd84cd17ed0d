// The stand-in's answers of the detail tables: the day's ticks (0x0601, the tick list's day
// trades of TickAnswers.h), history bars paged by begin position (0x0402, and its older forms
// 0x0400 and 0x040D), the index minutes with rise and fall counts (0x0605), and the value
// panel's price limits (0x0207) and day figures (0x0606).
#pragma once

#include <cstdint>
#include <vector>

namespace quoteserver {

// The answer of a detail request; empty for any other request or an unknown code. With
// lastMinute >= 0 (the market clock runs) today's day ends at that minute; today's trades and
// figures include what the quote pushes traded up to the market tick.
std::vector<std::uint8_t> DetailAnswer(const std::vector<std::uint8_t>& request, std::uint32_t seed,
                                       int lastMinute = -1, std::uint32_t tick = 0);

}  // namespace quoteserver
