// The regression channel tool: a fitted line with its channel.
#pragma once

#include "chart/drawing/DrawLine.h"

class CDrawLRecursiveChunnel : public CDrawLine {
public:
    CDrawLRecursiveChunnel(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLine(rect, owner)
    {
        LoadPenSettings("HGChannel");
    }
    const char* GetRuntimeClass() const override { return "CDrawLRecursiveChunnel"; }
    // The fit runs from the earlier bar to the later one.
    void OnPlaced() override { OrderAnchorsByX(); }
};
