// The line segment tool ("线段"): the segment between two anchors; it sets its own pixel ends
// when drawn.
#pragma once

#include "chart/drawing/DrawLPlainLines.h"

class CDrawLTrendLine : public CDrawLPlainLine {
public:
    CDrawLTrendLine(const plat::Rect& rect, CKtMinuteFigure* owner)
        : CDrawLPlainLine(rect, owner, "trendline", "trendline", 0)
    {
        m_bRemapOnDraw = 0;
    }
    const char* GetRuntimeClass() const override { return "CDrawLTrendLine"; }
    void DrawShape(plat::Dc* dc) override;
};
