// The circle tool ("圆"): a circle around the first anchor through the second, with a dotted
// radius line, filled translucent in the pen colour unless "使用填充" is cleared.
#pragma once

#include "chart/drawing/DrawLRoundShape.h"

class CDrawLRadiusRoundArc : public CDrawLRoundShape {
public:
    CDrawLRadiusRoundArc(const plat::Rect& rect, CKtMinuteFigure* owner);
    const char* GetRuntimeClass() const override { return "CDrawLRadiusRoundArc"; }

    // A handle, the anchor line -1 or -2, -1 within 5 pixels of the circle, else 0.
    int HitTest(int x, int y, PaneHost* view, int extra1, int extra2) override;
    void ApplyProperty(int first, int second) override;
    void DrawShape(plat::Dc* dc) override;
};
