// The index pane beside an index's long/short charts: the trend pane whose name strip opens
// the multi-chart page.
#pragma once

#include "chart/right/CutRMajorIndexTrend.h"

class CCutRMajorIndexADLBBI : public CCutRMajorIndexTrend {
public:
    CCutRMajorIndexADLBBI() = default;
    CCutRMajorIndexADLBBI(const plat::Rect& rect, const StockUserInfo* stock, PaneHost* view)
        : CCutRMajorIndexTrend(rect, stock, view)
    {
    }

    const char* GetRuntimeClass() const override { return "CCutRMajorIndexADLBBI"; }
    bool OnLButtonDown(std::uint32_t flags, int x, int y, PaneHost* view) override { return ClickStrip(x, y, view); }
};
