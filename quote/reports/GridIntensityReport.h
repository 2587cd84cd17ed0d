// The intensity ranking report grid (strength parameters, time and instrument settings).
#pragma once

#include "quote/KtGridTable.h"

class CGridIntensityReport : public CKtGridTable {
public:
    // Report grids step no tabs.
    bool IsTabNavigationEnabled() override { return false; }
};
