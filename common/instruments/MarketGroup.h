// The sub-markets of a market group, written into a request's parameter words.
#pragma once

#include <cstdint>

namespace formula {
struct FormulaParamInfo;
}

// Writes the sub-market words of the group the record's market word names into its parameter
// words; a word that names no group clears all 60 of them.
void ExpandMarketGroup(formula::FormulaParamInfo* record);
// Clears all 60 sub-market words.
void ClearSubMarkets(formula::FormulaParamInfo* record);
// The first market command of category 0x8000 lists 0x8100-0x8E00, that of 0x4000 the three
// 0x4x80 groups; any other command leaves the record as it is. True when it wrote the list.
bool ExpandCategoryCommand(formula::FormulaParamInfo* record, std::uint32_t command);
