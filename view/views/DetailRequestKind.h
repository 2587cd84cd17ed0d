// The kind of a trade-detail (112) or price-table (113) request for a code record.
#pragma once

namespace formula {
struct FormulaParamInfo;
}

inline constexpr int kDetailRequestTrades = 112;
inline constexpr int kDetailRequestPrices = 113;

// False for a null record or one of kind 144 (left unchanged); else the record's kind is set.
bool SetDetailRequestKind(formula::FormulaParamInfo* record, int which);
