// The ray tool: from the first anchor through the second.
#pragma once

#include "chart/drawing/DrawLine.h"

class CDrawLHalfLine : public CDrawLine {
public:
    CDrawLHalfLine(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLine(rect, owner)
    {
        LoadPenSettings("halfline");
    }
    const char* GetRuntimeClass() const override { return "CDrawLHalfLine"; }
};
