// The stand-in's order-book snapshot answers (0x0602 stocks, 0x0607 Hong Kong, 0x0608 futures
// and foreign indices), written from the layout tables, sharing no code with the client.
#pragma once

#include <cstdint>
#include <vector>

namespace quoteserver {

// The latest snapshots of the 36-byte request's code (at 20) before the clock's minute, as many
// as its wanted word (at 30) asks: the request's first 16 bytes, the item count at 24 (32 bits
// for 0x0602, 16 bits else) and the items from 28, oldest first. Empty for another request, a
// short one or a code the seeded markets don't list. The whole-day form of 0x0602 (0xFFF0 at 16,
// -1 at 28) answers every snapshot of the day at 32 (0 today) and names that day at 20.
std::vector<std::uint8_t> OrderBookAnswer(const std::vector<std::uint8_t>& request, std::uint32_t seed,
                                          int lastMinute = -1);

}  // namespace quoteserver
