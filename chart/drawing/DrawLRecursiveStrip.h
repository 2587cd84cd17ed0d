// The linear regression band tool: a fitted line with its band.
#pragma once

#include "chart/drawing/DrawLine.h"

class CDrawLRecursiveStrip : public CDrawLine {
public:
    CDrawLRecursiveStrip(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLine(rect, owner)
    {
        LoadPenSettings("HGDLine");
    }
    const char* GetRuntimeClass() const override { return "CDrawLRecursiveStrip"; }
    // The fit runs from the earlier bar to the later one.
    void OnPlaced() override { OrderAnchorsByX(); }
};
