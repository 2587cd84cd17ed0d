// The volume-ratio figure of the intraday page: the ratio x 100 at each minute.
#pragma once

#include "chart/intraday/DrawTMinuteSeries.h"

class CDrawTVolumeRatio : public CDrawTMinuteSeries {
public:
    CDrawTVolumeRatio() = default;
    CDrawTVolumeRatio(const plat::Rect& rect, const plat::Rect& margin) : CDrawTMinuteSeries(rect, margin, 0) {}
    const char* GetRuntimeClass() const override { return "CDrawTVolumeRatio"; }
};
