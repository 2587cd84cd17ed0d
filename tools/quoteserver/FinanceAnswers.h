// The stand-in's finance records: the history (0x0802, 160-byte records of report dates, oldest
// first) and the latest figures (0x0801).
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

}  // namespace quoteserver
