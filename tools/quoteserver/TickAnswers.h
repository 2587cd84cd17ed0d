// The stand-in's answers of the right-hand tick list: the day's trades (0x0603, 0x0B08), a
// past day's (0x0604), the Hong Kong tick pushes (0x0A06) and the running of the quote pushes
// of asked codes; written from the layout tables, sharing no code with the client.
#pragma once

#include <cstdint>
#include <vector>

namespace quoteserver {

// The answer of a tick request: the request's 16-byte head, the 32-bit tick count at 16 and the
// trades (kTickSize bytes each) from 20. 0x0603 and 0x0B08 give today's trades, 0x0604 those of
// the date at byte 32 (0: today). Empty for another request, a short one or a code the seeded
// markets don't list. On a market clock today's are the day's trades up to the clock's minute
// lastMinute and its second (the tick), the deals its quote pushes showed. Without one they end
// with the deals the quote pushes traded up to the market tick (LiveDealsAt), each as its push
// showed it, after the last minute's own trades at its second 0.
std::vector<std::uint8_t> TickListAnswer(const std::vector<std::uint8_t>& request, std::uint32_t seed,
                                         int lastMinute = -1, std::uint32_t tick = 0);
// The answer of a day's-trades request (0x0601): as a tick list answer, every trade of today
// up to the market tick. Empty for another request, a short one or an unknown code.
std::vector<std::uint8_t> DayTradesAnswer(const std::vector<std::uint8_t>& request, std::uint32_t seed,
                                          int lastMinute = -1, std::uint32_t tick = 0);
// Whether a code image is a Hong Kong one (its ticks are pushed cumulative).
bool IsHongKongCode(const std::vector<std::uint8_t>& code);
// The tick push (0x0A06) of Hong Kong codes at a second of a minute (its last by default): the
// 20-byte head with the 32-bit count at 16, then per code the code, the count 1 and the day's
// latest trade by then with its cumulative volume. Other codes and unknown ones are left out.
std::vector<std::uint8_t> HongKongTickPush(const std::vector<std::vector<std::uint8_t>>& codes, std::uint32_t seed,
                                           int minute, int second = 59);
// Runs a quote-list record (code, 24-byte extension, body) of the asked codes' push on by its
// tick, one market second a tick: the extension's second (the latest deal's in the clock's
// minute, tradeSecond) and the day's deal count, which only grows (the quote, its latest deal and
// totals are the running market's, LiveQuotes.h). The minute index is the market clock's minute
// (also at tick 0), or without a clock (-1) the record's own, whose seconds end at the close
// (LiveTick). Short records are left alone.
void AdvanceAskedRecord(std::vector<std::uint8_t>& record, std::uint32_t tick, int clockMinute, int tradeSecond,
                        std::uint32_t trades);

}  // namespace quoteserver
