// The quick numbers typed on a page or in the key lookup (1-9, 31, 60-90, 8000-9099): the page
// record each one opens.
#pragma once

#include "formula/data/FormulaParamInfo.h"

// Writes kind, parameter and market word of a typed quick number (61, 81, 8101, ...) into the
// record; false, the record untouched, for a number that opens nothing.
bool MapQuickNumber(formula::FormulaParamInfo* record, int number);
