// The half-arc tool: two anchors.
#pragma once

#include "chart/drawing/DrawLine.h"

class CDrawLRadiusArc : public CDrawLine {
public:
    CDrawLRadiusArc(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLine(rect, owner)
    {
        LoadPenSettings("ArcLine2");
    }
    const char* GetRuntimeClass() const override { return "CDrawLRadiusArc"; }
};
