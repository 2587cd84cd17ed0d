// The linear regression tool: a fitted line between two bars.
#pragma once

#include "chart/drawing/DrawLine.h"

class CDrawLRecursiveLine : public CDrawLine {
public:
    CDrawLRecursiveLine(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLine(rect, owner)
    {
        LoadPenSettings("HGLine");
    }
    const char* GetRuntimeClass() const override { return "CDrawLRecursiveLine"; }
    // The fit runs from the earlier bar to the later one.
    void OnPlaced() override { OrderAnchorsByX(); }
};
