// The circle tool: centre and radius.
#pragma once

#include "chart/drawing/DrawLine.h"

class CDrawLRadiusRoundArc : public CDrawLine {
public:
    CDrawLRadiusRoundArc(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLine(rect, owner)
    {
        LoadPenSettings("dwrect");
    }
    const char* GetRuntimeClass() const override { return "CDrawLRadiusRoundArc"; }
};
