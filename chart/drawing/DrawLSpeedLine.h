// The speed-resistance line tool: two anchors.
#pragma once

#include "chart/drawing/DrawLine.h"

class CDrawLSpeedLine : public CDrawLine {
public:
    CDrawLSpeedLine(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLine(rect, owner)
    {
        LoadPenSettings("MwmSpeedLine");
    }
    const char* GetRuntimeClass() const override { return "CDrawLSpeedLine"; }
};
