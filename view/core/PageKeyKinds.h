// The code-record kinds and view types the page keys and typed commands name, and the copy of
// an instrument's code into a record that both use.
#pragma once

#include "common/instruments/StockUserInfo.h"
#include "formula/data/FormulaParamInfo.h"

#include <algorithm>

inline constexpr int kPageKindNoStock = 1;
inline constexpr int kPageKindIndexFirst = 16;
inline constexpr int kPageKindIndexLast = 34;
inline constexpr int kPageKindIndexKLine = 36;
inline constexpr int kPageKindIndexOther = 40;
inline constexpr int kPageKindInfo = 80;
inline constexpr int kPageKindIntraday = 96;
inline constexpr int kPageKindKLine = 105;
inline constexpr int kPageKindBlock = 130;
inline constexpr int kPageKindMarketReport = 272;
inline constexpr std::int32_t kPagePeriodIntraday = 48;

inline constexpr int kPageTypeQuote = -1;
inline constexpr int kPageTypeDetail = 26023;
inline constexpr int kPageTypeQuoteReport = 26201;
inline constexpr int kPageTypeInfo = 28691;
inline constexpr int kPageTypeInfoOther = 28491;
inline constexpr int kPageTypeMultiChart = 29856;
inline constexpr int kPageTypeWeb = 30191;

// The instrument's market word and code into the record; nothing for null.
inline void PutStockCode(formula::FormulaParamInfo& record, const StockUserInfo* stock)
{
    if (!stock) return;
    record.market = stock->key.market;
    std::copy(std::begin(stock->key.code), std::end(stock->key.code), record.code);
}
