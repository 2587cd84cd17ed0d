// Byte offsets of the real-time quote record fields other layers read.
#pragma once

#include <cstddef>

// Hand size (shares per hand), int32, by record kind.
constexpr std::size_t kIndexQuoteHandOffset = 76;
constexpr std::size_t kStockQuoteHandOffset = 104;
constexpr std::size_t kFuturesQuoteHandOffset = 68;
