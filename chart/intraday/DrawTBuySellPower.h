// The buying/selling power figure of the intraday page: both powers at each minute.
#pragma once

#include "chart/intraday/DrawTMinuteSeries.h"

class CDrawTBuySellPower : public CDrawTMinuteSeries {
public:
    CDrawTBuySellPower() = default;
    CDrawTBuySellPower(const plat::Rect& rect, const plat::Rect& margin) : CDrawTMinuteSeries(rect, margin, 0) {}
    const char* GetRuntimeClass() const override { return "CDrawTBuySellPower"; }
};
