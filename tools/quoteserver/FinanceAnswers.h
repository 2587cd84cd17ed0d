// The stand-in's finance records (0x0802): 160-byte records of report dates, oldest first.
#pragma once

#include <cstdint>
#include <vector>

namespace quoteserver {

// The answer of a finance request; empty for any other request.
std::vector<std::uint8_t> FinanceAnswer(const std::vector<std::uint8_t>& request, std::uint32_t seed);

}  // namespace quoteserver
