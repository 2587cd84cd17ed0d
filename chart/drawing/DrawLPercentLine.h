// The percentage line tool: two anchors.
#pragma once

#include "chart/drawing/DrawLine.h"

class CDrawLPercentLine : public CDrawLine {
public:
    CDrawLPercentLine(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLine(rect, owner)
    {
        LoadPenSettings("PercentLine");
    }
    const char* GetRuntimeClass() const override { return "CDrawLPercentLine"; }
};
