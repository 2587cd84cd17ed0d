// The upper and lower Gann line tool: two anchors.
#pragma once

#include "chart/drawing/DrawLine.h"

class CDrawLGannLine : public CDrawLine {
public:
    CDrawLGannLine(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLine(rect, owner)
    {
        LoadPenSettings("spline");
    }
    const char* GetRuntimeClass() const override { return "CDrawLGannLine"; }
};
