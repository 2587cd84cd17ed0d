// The advance/decline line figure of an index page.
#pragma once

#include "chart/intraday/DrawTIndicatorSeries.h"

class CDrawTMajorIndexADL : public CDrawTIndicatorSeries {
public:
    CDrawTMajorIndexADL() = default;
    CDrawTMajorIndexADL(const plat::Rect& rect, const plat::Rect& margin);
    const char* GetRuntimeClass() const override { return "CDrawTMajorIndexADL"; }
    void SetSeriesData(const TrendDataRecord& record, PaneHost* view) { SetSeries(record, view); }
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;

protected:
    std::vector<CToptextType> TitleItems(int i) const override;
};

// The market-wide long/short indicator figure of an index page.
class CDrawTBBI : public CDrawTIndicatorSeries {
public:
    CDrawTBBI() = default;
    CDrawTBBI(const plat::Rect& rect, const plat::Rect& margin);
    const char* GetRuntimeClass() const override { return "CDrawTBBI"; }
    void SetSeriesData(const TrendDataRecord& record, PaneHost* view) { SetSeries(record, view); }
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;

protected:
    std::vector<CToptextType> TitleItems(int i) const override;
};
