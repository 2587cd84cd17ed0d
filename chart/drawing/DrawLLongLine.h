// The trend line tool: a line through two anchors.
#pragma once

#include "chart/drawing/DrawLine.h"

class CDrawLLongLine : public CDrawLine {
public:
    CDrawLLongLine(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLine(rect, owner)
    {
        LoadPenSettings("LongLine");
    }
    const char* GetRuntimeClass() const override { return "CDrawLLongLine"; }
};
