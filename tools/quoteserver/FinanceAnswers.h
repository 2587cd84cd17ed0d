// The stand-in's finance records: the history (0x0802, 160-byte records of report dates, oldest
// first), the latest figures (0x0801) and the ex-rights events (0x0803).
#pragma once

#include <cstdint>
#include <vector>

namespace quoteserver {

// The answer of a finance request; empty for any other request.
std::vector<std::uint8_t> FinanceAnswer(const std::vector<std::uint8_t>& request, std::uint32_t seed);
// The latest figures of the given 8-byte codes (0x0801, sent after the markets at login): per
// code a 168-byte record of the code, the value word 1 and the 39 figures of its newest report (the ninth, the circulating
// shares in ten thousands, such that a seeded day's volume turns 1 to 3% of them).
std::vector<std::uint8_t> LatestFinanceAnswer(const std::vector<std::vector<std::uint8_t>>& codes,
                                              std::uint32_t seed);

// The ex-rights events sent after the markets at login (0x0803): the byte count after the head at
// 16, then for the share 600000 its 8-byte code, 8 zero bytes, one 20-byte event (date yyyymmdd,
// bonus shares, rights shares, rights price and cash dividend per share as floats) and -1; a
// closing -1 after the last group. The event lies kExRightsDaysBack trading days before today, in
// the day bars' history.
inline constexpr int kExRightsDaysBack = 20;
inline constexpr float kExRightsBonus = 0.1f;
inline constexpr float kExRightsDividend = 0.2f;
std::vector<std::uint8_t> ExRightsAnswer();

}  // namespace quoteserver
