// The phase statistics report grid.
#pragma once

#include "quote/KtGridTable.h"

class CGridPhaseReport : public CKtGridTable {
public:
    // Report grids step no tabs.
    bool IsTabNavigationEnabled() override { return false; }
};
