// The total-holding figure of a futures intraday page: the open interest at each minute.
#pragma once

#include "chart/intraday/DrawTIndicatorSeries.h"

class CDrawTTotalHolding : public CDrawTIndicatorSeries {
public:
    CDrawTTotalHolding() = default;
    CDrawTTotalHolding(const plat::Rect& rect, const plat::Rect& margin);
    const char* GetRuntimeClass() const override { return "CDrawTTotalHolding"; }
    // The page's instrument copy, set before a holding answer is applied; not owned.
    void SetHoldingStock(const StockUserInfo* stock) { m_pHoldingStock = stock; }
    const StockUserInfo* GetHoldingStock() const { return m_pHoldingStock; }
    // Slot 0 is copied into the figure's buffer (at most the data count of values).
    void SetHoldingData(const TrendDataRecord* record, PaneHost* view);
    void UpdateData(const TrendDataRecord& record, PaneHost* view) override { SetHoldingData(&record, view); }
    int SetDataCount(int count) override;
    void RecalAxisScalePos(int mode) override;
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    bool DrewLine() const { return m_bDrewLine; }

protected:
    std::vector<CToptextType> TitleItems(int i) const override;

private:
    const StockUserInfo* m_pHoldingStock = nullptr;
    bool m_bDrewLine = false;
};
