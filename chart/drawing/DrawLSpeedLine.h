// The speed-resistance lines tool ("阻速线"): the anchor ray and a fan of rays from the first
// anchor through fractions of the rise at the second anchor's time.
#pragma once

#include "chart/drawing/DrawLRatioTool.h"

class CDrawLSpeedLine : public CDrawLRatioTool {
public:
    CDrawLSpeedLine(const plat::Rect& rect, CKtMinuteFigure* owner);
    const char* GetRuntimeClass() const override { return "CDrawLSpeedLine"; }

    // 4n + 5, n the ratios above 0.
    int GetHandleCount() const override { return 4 * CountRatios() + 5; }
    plat::Point* GetHandlePoint(plat::Point* out, int handle) const override;
    int GetHandleCursor(int handle) const override;
    bool MoveHandle(int handle, int x, int y, PaneHost* view) override;
    void ApplyProperty(int first, int second) override;
    // 2n + 5 + k the fan line of ratio k, 4n + 5 the anchor line; every other number empty.
    bool GetMathLine(CMathBreakLine* out, int line) override;
    void DrawShape(plat::Dc* dc) override;
};
