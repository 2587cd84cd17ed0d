// The stand-in's answers of the right-hand pane's event list and Hong Kong tables: short-term
// events (0x0A0C), broker queues (0x0A05, answered and then pushed) and the Hong Kong static
// figures (0x0609); written from the layout tables, sharing no code with the client.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quoteserver {

// 0x0A0C: the request's first 16 bytes, the 16-bit count at 16, then up to the asked number
// (int32 at 32, at most 100) of 24-byte events of the seeded A shares (code, flag, time in
// seconds since 1970, price x 1000, value), each flag one of the mask's known bits (int32 at
// 24), in turn, skipping a kind the share's day does not show at the event's minute (a limit
// event away from the 10 % limit, a dive while the price rises, a rocket while it falls); an
// event for which no asked kind fits is left out. No event for a mask without a known bit.
// Empty for another request.
std::vector<std::uint8_t> RadarEventAnswer(const std::vector<std::uint8_t>& request, std::uint32_t seed);

// The 8-byte codes a request of the type lists (count at 16, codes from 20) that keep accepts.
std::vector<std::vector<std::uint8_t>> ListedCodes(const std::vector<std::uint8_t>& request, std::uint16_t type,
                                                   bool (*keep)(const std::uint8_t* code));

// The Hong Kong codes (8-byte images) a 0x0A05 request lists (count at 16, codes from 20).
std::vector<std::vector<std::uint8_t>> BrokerQueueCodes(const std::vector<std::uint8_t>& request);
// 0x0A05 for codes: the 32-bit item count at 16, then per code a 20 + 8n byte item: the code,
// best bid 8, best ask 12, n 16 and n entries (4-character seat of the broker table below, side
// 1 buy or 0 sell, spread level), both sides each from level 0 outwards; the tick moves the
// seats. Empty without codes.
std::vector<std::uint8_t> BrokerQueuePush(const std::vector<std::vector<std::uint8_t>>& codes, std::uint32_t seed,
                                          std::uint32_t tick);

// The broker seats of the queues as the file broker.ini holds them ([BROKER] NUM, [DETAIL] NCi,
// NEi, CSi, CEi and COi), sent after the login as a downloaded file.
std::string BrokerTableText();

// 0x0609 for the Hong Kong code at 20: 80 bytes, the request's first 16, then minutes 16, volume
// 20, float turnover 24, reference price 28, trades 32, three ratios x 1000 from 36, the 10-, 20-
// and 50-day averages from 48, the month's and 52 weeks' high and low from 60 and the
// volatility x 1000 at 76. Empty for another request or an unknown code.
std::vector<std::uint8_t> HKStaticAnswer(const std::vector<std::uint8_t>& request, std::uint32_t seed);

// 0x0B07 for the code at 20: 124 bytes, the request's first 20, the code at 20 and from 28 the
// money-flow record: float amounts small, medium, large and extra-large buy at record offsets
// 24, 28, 32, 36 and the same sell at 80, 84, 88, 92. Empty for another request or an unknown
// code. The tick moves the amounts.
std::vector<std::uint8_t> MoneyFlowAnswer(const std::vector<std::uint8_t>& request, std::uint32_t seed,
                                          std::uint32_t tick);
// 0x0A0E for codes: the 32-bit item count at 20, then one 128-byte item per known code from 24:
// the code, then its money-flow record (the layout above). Empty without a known code.
std::vector<std::uint8_t> MoneyFlowPush(const std::vector<std::vector<std::uint8_t>>& codes, std::uint32_t seed,
                                        std::uint32_t tick);

}  // namespace quoteserver
