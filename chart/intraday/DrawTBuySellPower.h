// The buying/selling power figure: the buy and sell lines with their difference as bars from
// the middle of the plot.
#pragma once

#include "chart/intraday/DrawTIndicatorSeries.h"

class CDrawTBuySellPower : public CDrawTIndicatorSeries {
public:
    CDrawTBuySellPower() = default;
    CDrawTBuySellPower(const plat::Rect& rect, const plat::Rect& margin);
    const char* GetRuntimeClass() const override { return "CDrawTBuySellPower"; }
    // Slots {buy, sell}.
    void SetPowerData(const TrendDataRecord& record, PaneHost* view) { SetSeries(record, view); }
    // The difference buffer holds one value per minute slot.
    int SetDataCount(int count) override;
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    const std::vector<std::int32_t>& Differences() const { return m_diff; }
    bool DrewBars() const { return m_bDrewBars; }
    bool DrewLines() const { return m_bDrewLines; }

protected:
    std::vector<CToptextType> TitleItems(int i) const override;
    bool HasSeries() const override { return !m_series[0].empty() && !m_series[1].empty(); }

private:
    std::vector<std::int32_t> m_diff;
    bool m_bDrewBars = false;
    bool m_bDrewLines = false;
};
