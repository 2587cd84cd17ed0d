// The triangle tool: three points placed with three clicks.
#pragma once

#include "chart/drawing/DrawLine.h"

class CDrawLTriangle : public CDrawLine {
public:
    CDrawLTriangle(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLine(rect, owner)
    {
        LoadPenSettings("dwrect");
    }
    const char* GetRuntimeClass() const override { return "CDrawLTriangle"; }
};
