// The ellipse tool ("椭圆"): the ellipse inscribed in the anchors' rectangle, filled translucent
// in the pen colour unless "使用填充" is cleared.
#pragma once

#include "chart/drawing/DrawLRoundShape.h"

class CDrawLEllipseArc : public CDrawLRoundShape {
public:
    CDrawLEllipseArc(const plat::Rect& rect, CKtMinuteFigure* owner);
    const char* GetRuntimeClass() const override { return "CDrawLEllipseArc"; }

    // A handle, -1 within 3 pixels of the ellipse, else 0; a flat box only by its line.
    int HitTest(int x, int y, PaneHost* view, int extra1, int extra2) override;
    void ApplyProperty(int first, int second) override;
    void DrawShape(plat::Dc* dc) override;
};
