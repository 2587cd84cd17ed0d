// The stand-in's answers of the right-hand books and statistics: the futures depth book (0x0209),
// the price statistics (0x060A) and the ten levels with the book's totals (0x020A, and 0x0A0B
// for its push registration); written from the layout tables, sharing no code with the client.
#pragma once

#include <cstdint>
#include <vector>

namespace quoteserver {

// The answer of one of those requests for the code slots it lists (count at 16, codes from 20),
// as the running market stands at the tick and clock minute (LiveQuoteAt's): each book's level 1
// is the code's quote of that moment, its best bid and ask with their volumes, and every further
// level a price step of the code's further out, a few to some hundreds of lots; empty for another
// request or when no listed code is known.
// 0x0209: the head, count 1 at 16, the code at 20 and the 80-byte book (bid levels 1-5, then
// ask levels 1-5, price and volume each) at 28. 0x060A: the head, the code at 20, the reference
// price at 28 and the seven statistics from 52. 0x020A and 0x0A0B: the 32-bit item count at 16,
// then per known code a 116-byte item: the code, bid levels 6-10 and ask levels 6-10 from 8, and
// float totals (bid volume 88, average bid 92, ask volume 100, average ask 104) with the day's
// trade count at 112.
std::vector<std::uint8_t> BookAnswer(const std::vector<std::uint8_t>& request, std::uint32_t seed, std::uint32_t tick = 0,
                                     int clockMinute = -1);

// The depth-book codes (futures exchanges 0x44x, 0x49x, 0x59x) a 0x0209 request lists.
std::vector<std::vector<std::uint8_t>> DepthBookCodes(const std::vector<std::uint8_t>& request);
// The depth push (0x0A0A) of a tick: the 32-bit count at 16, then per known code an 88-byte
// item, the code and the 80-byte book as the 0x0209 answer gives it at that moment. Empty
// without known codes.
std::vector<std::uint8_t> DepthBookPush(const std::vector<std::vector<std::uint8_t>>& codes, std::uint32_t seed,
                                        std::uint32_t tick, int clockMinute = -1);

}  // namespace quoteserver
