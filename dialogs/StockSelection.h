// The instruments chosen in the range-selection dialog (选择范围) of data generation.
#pragma once

#include <vector>

struct StockUserInfo;

// Made at first use, kept for the run; the records belong to the market tables.
std::vector<StockUserInfo*>& GetStockSelection();
