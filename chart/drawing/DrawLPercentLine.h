// The percent line tool ("百分比线"): levels at eighths and thirds between two anchors.
#pragma once

#include "chart/drawing/DrawLRatioLevels.h"

class CDrawLPercentLine : public CDrawLRatioLevels {
public:
    CDrawLPercentLine(const plat::Rect& rect, CKtMinuteFigure* owner);
    const char* GetRuntimeClass() const override { return "CDrawLPercentLine"; }
};
