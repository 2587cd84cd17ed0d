// The level line tool: a horizontal line placed with one click.
#pragma once

#include "chart/drawing/DrawLine.h"

class CDrawLLevelLine : public CDrawLine {
public:
    CDrawLLevelLine(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLine(rect, owner)
    {
        // The rectangle's section first, then its own.
        LoadPenSettings("dwrect");
        LoadPenSettings("LevelLine");
    }
    const char* GetRuntimeClass() const override { return "CDrawLLevelLine"; }
};
