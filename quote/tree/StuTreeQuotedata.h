// The quote record of one instrument row of the tree quote page: the instrument's table entry
// followed by the quote fields the page fills and the block tree paints.
#pragma once

#include <cstdint>

#include "data/instruments/StockUserInfo.h"

// Row ids the page gives its instrument rows start here; a lower id marks a record not filled.
inline constexpr int32_t kTreeRowIdFirst = 10000;

// Flash marks of a price change, cleared again by the page's timer.
inline constexpr int32_t kTreeFlashNone = 0;
inline constexpr int32_t kTreeFlashFall = 1;
inline constexpr int32_t kTreeFlashRise = 2;

struct StuTreeQuotedata {
    StockUserInfo m_StockInfo;   // a copy of the table entry
    int32_t m_nFirstField = 0;   // first quote field; never negative in a filled record
    int32_t m_nNewPrice = 0;     // current price
    int32_t m_nRefPrice1 = 0;    // first reference price (markets measured against it)
    int32_t m_nRefPrice2 = 0;    // second reference price
    int16_t m_nDecimals = 2;     // price decimals of the code
    int32_t m_nDivisor = 1000;   // price divisor of the code
    int32_t m_nRowId = 0;        // from kTreeRowIdFirst up
    int32_t m_nFlash = kTreeFlashNone;
};
