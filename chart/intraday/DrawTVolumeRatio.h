// The volume-ratio figure: the ratio in hundredths at each minute.
#pragma once

#include "chart/intraday/DrawTIndicatorSeries.h"

class CDrawTVolumeRatio : public CDrawTIndicatorSeries {
public:
    CDrawTVolumeRatio() = default;
    CDrawTVolumeRatio(const plat::Rect& rect, const plat::Rect& margin);
    const char* GetRuntimeClass() const override { return "CDrawTVolumeRatio"; }
    void SetRatioData(const TrendDataRecord& record, PaneHost* view) { SetSeries(record, view); }
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;

protected:
    std::vector<CToptextType> TitleItems(int i) const override;
};
