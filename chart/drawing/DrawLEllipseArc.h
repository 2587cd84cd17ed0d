// The ellipse tool ("椭圆"): the ellipse inscribed in the anchors' rectangle, filled translucent
// in the pen colour unless "使用填充" is cleared.
#pragma once

#include "chart/drawing/DrawLRect.h"

class CDrawLEllipseArc : public CDrawLRect {
public:
    CDrawLEllipseArc(const plat::Rect& rect, CKtMinuteFigure* owner);
    const char* GetRuntimeClass() const override { return "CDrawLEllipseArc"; }

    int GetHandleCount() const override { return 2; }
    plat::Point* GetHandlePoint(plat::Point* out, int handle) const override;
    // A handle, -1 within 3 pixels of the ellipse, else 0; a flat box only by its line.
    int HitTest(int x, int y, CKtView* view, int extra1, int extra2) override;
    bool MoveHandle(int handle, int x, int y, CKtView* view) override;
    void ApplyProperty(int first, int second) override;
    void SetStartPoint(int x, int y) override;
    bool GetMathLine(CMathBreakLine* out, int line) override;
    void DrawShape(plat::Dc* dc) override;
};
