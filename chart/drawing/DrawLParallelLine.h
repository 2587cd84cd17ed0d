// The channel line tool: two anchors and a parallel.
#pragma once

#include "chart/drawing/DrawLine.h"

class CDrawLParallelLine : public CDrawLine {
public:
    CDrawLParallelLine(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLine(rect, owner)
    {
        LoadPenSettings("prline");
    }
    const char* GetRuntimeClass() const override { return "CDrawLParallelLine"; }
};
