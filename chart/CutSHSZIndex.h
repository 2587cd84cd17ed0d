// The pane of the Shanghai and Shenzhen index charts side by side, as the pane factory makes it.
#pragma once

#include "chart/CutPane.h"

class CCutSHSZIndex : public CCutPane {
public:
    CCutSHSZIndex(const plat::Rect& rect, const StockUserInfo* stock, CKtView* view)
        : CCutPane(rect, view, stock)
    {
    }
    const char* GetRuntimeClass() const override { return "CCutSHSZIndex"; }
};
