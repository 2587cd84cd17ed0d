// The code-record kinds and view types the page keys and typed commands name, the view kinds
// (which pane container a view shows), and the copy of an instrument's code into a record that
// the page keys and typed commands use.
#pragma once

#include "common/instruments/StockUserInfo.h"
#include "formula/data/FormulaParamInfo.h"
#include "host/CommandIds.h"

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

// View kinds: which pane container a view shows.
inline constexpr int kViewKindNone = 0;
inline constexpr int kViewKindTable = 1;
inline constexpr int kViewKindMarketReport = 2;
inline constexpr int kViewKindStockTrend = 3;
inline constexpr int kViewKindStockTech = 4;
inline constexpr int kViewKindIndexTech = 5;
inline constexpr int kViewKindIndexTrend = 6;
inline constexpr int kViewKindIndexAdl = 7;
inline constexpr int kViewKindMultiIndex = 8;
inline constexpr int kViewKindLeadIndex = 9;
inline constexpr int kViewKindRightPane = 10;
inline constexpr int kViewKindStarField = 15;
inline constexpr int kViewKindGann = 17;
inline constexpr int kViewKindUserIndex = 21;

inline constexpr int kPageTypeQuote = -1;

// The instrument's market word and code into the record; nothing for null.
inline void PutStockCode(formula::FormulaParamInfo& record, const StockUserInfo* stock)
{
    if (!stock) return;
    record.market = stock->key.market;
    std::copy(std::begin(stock->key.code), std::end(stock->key.code), record.code);
}
