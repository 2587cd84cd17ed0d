// The kind of a trade-detail or price-table request made from a page's code record.
#pragma once

namespace formula {
struct FormulaParamInfo;
}

inline constexpr int kDetailKindTradeDetail = 112;
inline constexpr int kDetailKindPriceTable = 113;

// Sets the record's kind for the detail kind (112 trade detail, 113 price table; another value
// keeps a detail kind that fits the instrument). False for null or a record of kind 144.
bool SetDetailRequestKind(formula::FormulaParamInfo* record, int detail);
