// The intraday pane of a market index, as the pane factory makes it.
#pragma once

#include "chart/CutPane.h"

class CCutMajorIndexTrend : public CCutPane {
public:
    CCutMajorIndexTrend(const plat::Rect& rect, const StockUserInfo* stock, CKtView* view)
        : CCutPane(rect, view, stock)
    {
    }
    const char* GetRuntimeClass() const override { return "CCutMajorIndexTrend"; }
};
