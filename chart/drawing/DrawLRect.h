// The rectangle tool: two corners.
#pragma once

#include "chart/drawing/DrawLine.h"

class CDrawLRect : public CDrawLine {
public:
    CDrawLRect(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLine(rect, owner)
    {
        LoadPenSettings("dwrect");
    }
    const char* GetRuntimeClass() const override { return "CDrawLRect"; }
};
