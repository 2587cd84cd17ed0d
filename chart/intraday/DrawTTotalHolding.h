// The total-holding figure of a futures intraday page: the open interest at each minute.
#pragma once

#include "chart/intraday/DrawTMinuteSeries.h"

class CDrawTTotalHolding : public CDrawTMinuteSeries {
public:
    CDrawTTotalHolding() = default;
    CDrawTTotalHolding(const plat::Rect& rect, const plat::Rect& margin) : CDrawTMinuteSeries(rect, margin, 0) {}
    const char* GetRuntimeClass() const override { return "CDrawTTotalHolding"; }
    // The page's instrument copy, set before a holding answer is applied; not owned.
    void SetHoldingStock(const StockUserInfo* stock) { m_pHoldingStock = stock; }
    const StockUserInfo* GetHoldingStock() const { return m_pHoldingStock; }

private:
    const StockUserInfo* m_pHoldingStock = nullptr;
};
