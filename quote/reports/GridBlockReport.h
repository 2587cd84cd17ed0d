// The block statistics report grid (instrument classes, leading rising and falling instruments).
#pragma once

#include "quote/KtGridTable.h"

class CGridBlockReport : public CKtGridTable {
public:
    // Report grids step no tabs.
    bool IsTabNavigationEnabled() override { return false; }
};
