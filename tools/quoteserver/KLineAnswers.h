// The stand-in's K-line answers (0x0E07): day bars made from its seeded days of past dates and
// minute bars from today's seeded minutes, asked from an offset back in history.
#pragma once

#include <cstdint>
#include <vector>

namespace quoteserver {

// How many weekdays of history the stand-in keeps per instrument.
inline constexpr int kKLineHistoryDays = 1000;

// The answer of a 44-byte K-line request: the request's head, the 32-bit bar count at 16, the
// last time 0 at 20, the next offset at 24, the period code at 28 and 32-byte bars from 32
// (date, open, high, low, close, amount, volume, 0), oldest first. An offset at or past the
// history gives a 0x0206 answer (the head and 16 zero bytes); empty for another request or an
// unknown code. With lastMinute >= 0 today's minutes end at that minute.
std::vector<std::uint8_t> KLineAnswer(const std::vector<std::uint8_t>& request, std::uint32_t seed,
                                      int lastMinute = -1);
// The weekday dates (yyyymmdd) of the stand-in's history, newest first, from today (UTC+8)
// on a weekday, else from the weekday before.
std::vector<std::int32_t> KLineHistoryDates(int count);

}  // namespace quoteserver
