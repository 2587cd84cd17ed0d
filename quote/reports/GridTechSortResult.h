// The indicator ranking result grid.
#pragma once

#include "quote/KtGridTable.h"

class CGridTechSortResult : public CKtGridTable {
public:
    // Report grids step no tabs.
    bool IsTabNavigationEnabled() override { return false; }
};
