// The arc tool ("圆弧"): half an ellipse from the first anchor through the second, the first
// anchor one end of its horizontal diameter and the second its top or bottom.
#pragma once

#include "chart/drawing/DrawLine.h"

class CDrawLArc : public CDrawLine {
public:
    CDrawLArc(const plat::Rect& rect, CKtMinuteFigure* owner);
    const char* GetRuntimeClass() const override { return "CDrawLArc"; }

    int GetHandleCount() const override { return 2; }
    plat::Point* GetHandlePoint(plat::Point* out, int handle) const override;
    int GetHandleCursor(int handle) const override;
    // A handle, -1 within 3 pixels of the curve, else 0.
    int HitTest(int x, int y, PaneHost* view, int extra1, int extra2) override;
    void ApplyProperty(int first, int second) override;
    // Every number gives the anchor line.
    bool GetMathLine(CMathBreakLine* out, int line) override;
    void DrawShape(plat::Dc* dc) override;
};
