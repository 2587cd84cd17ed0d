// The cycle line tool: two anchors repeated along the time axis.
#pragma once

#include "chart/drawing/DrawLine.h"

class CDrawLPeriodicLine : public CDrawLine {
public:
    CDrawLPeriodicLine(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLine(rect, owner)
    {
        LoadPenSettings("dengbi");
    }
    const char* GetRuntimeClass() const override { return "CDrawLPeriodicLine"; }
};
