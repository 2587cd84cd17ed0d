// The arc tool: two anchors.
#pragma once

#include "chart/drawing/DrawLine.h"

class CDrawLArc : public CDrawLine {
public:
    CDrawLArc(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLine(rect, owner)
    {
        LoadPenSettings("ArcLine1");
    }
    const char* GetRuntimeClass() const override { return "CDrawLArc"; }
};
