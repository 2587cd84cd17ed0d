// The wave band line tool: two anchors.
#pragma once

#include "chart/drawing/DrawLine.h"

class CDrawLWaveBandLine : public CDrawLine {
public:
    CDrawLWaveBandLine(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLine(rect, owner)
    {
        LoadPenSettings("bdline");
    }
    const char* GetRuntimeClass() const override { return "CDrawLWaveBandLine"; }
};
