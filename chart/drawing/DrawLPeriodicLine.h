// The periodic lines tool ("周期线"): lines at multiples of the bar interval between two anchors.
#pragma once

#include "chart/drawing/DrawLTimeLines.h"

class CDrawLPeriodicLine : public CDrawLTimeLines {
public:
    CDrawLPeriodicLine(const plat::Rect& rect, CKtMinuteFigure* owner);
    const char* GetRuntimeClass() const override { return "CDrawLPeriodicLine"; }
    // The lines, and the interval's bar count beside the second.
    void DrawShape(plat::Dc* dc) override;
};
