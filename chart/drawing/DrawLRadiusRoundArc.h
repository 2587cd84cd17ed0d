// The circle tool ("圆"): a circle around the first anchor through the second, with a dotted
// radius line, filled translucent in the pen colour unless "使用填充" is cleared.
#pragma once

#include "chart/drawing/DrawLRect.h"

class CDrawLRadiusRoundArc : public CDrawLRect {
public:
    CDrawLRadiusRoundArc(const plat::Rect& rect, CKtMinuteFigure* owner);
    const char* GetRuntimeClass() const override { return "CDrawLRadiusRoundArc"; }

    int GetHandleCount() const override { return 2; }
    plat::Point* GetHandlePoint(plat::Point* out, int handle) const override;
    // A handle, the anchor line -1 or -2, -1 within 5 pixels of the circle, else 0.
    int HitTest(int x, int y, CKtView* view, int extra1, int extra2) override;
    bool MoveHandle(int handle, int x, int y, CKtView* view) override;
    void ApplyProperty(int first, int second) override;
    void SetStartPoint(int x, int y) override;
    bool GetMathLine(CMathBreakLine* out, int line) override;
    void DrawShape(plat::Dc* dc) override;
};
