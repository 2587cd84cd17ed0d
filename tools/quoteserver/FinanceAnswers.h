// The stand-in's finance records (0x0802): 160-byte records of report dates, oldest first.
#pragma once

#include <cstdint>
#include <vector>

namespace quoteserver {

// The answer of a finance request; empty for any other request.
std::vector<std::uint8_t> FinanceAnswer(const std::vector<std::uint8_t>& request, std::uint32_t seed);
// The latest finance records of the codes (0x0801, sent after a login): the 20-byte head with
// the 16-bit count at 16, then per code 168 bytes: the 8-byte code, a 32-bit flag and 39 floats,
// the ninth the circulating shares in ten thousands (a day's seeded volume turns 1 to 3% of it).
std::vector<std::uint8_t> LatestFinanceRecords(const std::vector<std::vector<std::uint8_t>>& codes,
                                               std::uint32_t seed);

}  // namespace quoteserver
