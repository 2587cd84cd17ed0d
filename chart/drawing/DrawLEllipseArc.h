// The ellipse tool: two corners.
#pragma once

#include "chart/drawing/DrawLine.h"

class CDrawLEllipseArc : public CDrawLine {
public:
    CDrawLEllipseArc(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLine(rect, owner)
    {
        LoadPenSettings("dwrect");
    }
    const char* GetRuntimeClass() const override { return "CDrawLEllipseArc"; }
};
