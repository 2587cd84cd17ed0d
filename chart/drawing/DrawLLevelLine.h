// The level line tool: a horizontal line placed with one click.
#pragma once

#include "chart/drawing/DrawLine.h"

class CDrawLLevelLine : public CDrawLine {
public:
    CDrawLLevelLine(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLine(rect, owner) {}
    const char* GetRuntimeClass() const override { return "CDrawLLevelLine"; }
};
