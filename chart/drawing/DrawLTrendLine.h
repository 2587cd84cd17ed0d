// The line segment tool: two anchors.
#pragma once

#include "chart/drawing/DrawLine.h"

class CDrawLTrendLine : public CDrawLine {
public:
    CDrawLTrendLine(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLine(rect, owner)
    {
        LoadPenSettings("trendline");
    }
    const char* GetRuntimeClass() const override { return "CDrawLTrendLine"; }
};
