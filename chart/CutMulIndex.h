// The pane of several index charts one above the other, as the pane factory makes it.
#pragma once

#include "chart/CutPane.h"

class CCutMulIndex : public CCutPane {
public:
    CCutMulIndex(const plat::Rect& rect, const StockUserInfo* stock, CKtView* view)
        : CCutPane(rect, view, stock)
    {
    }
    const char* GetRuntimeClass() const override { return "CCutMulIndex"; }
};
