// The sub-markets of a market group, written into a request's parameter words.
#pragma once

namespace formula {
struct FormulaParamInfo;
}

// Writes the sub-market words of the group the record's market word names into its parameter
// words; a word that names no group clears all 60 of them.
void ExpandMarketGroup(formula::FormulaParamInfo* record);
