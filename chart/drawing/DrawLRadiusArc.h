// The half-arc tool ("半圆弧"): the radius line and half circles around the first anchor at
// ratios of the anchor distance, on the second anchor's side.
#pragma once

#include "chart/drawing/DrawLRatioTool.h"

class CDrawLRadiusArc : public CDrawLRatioTool {
public:
    // Only the first five ratios are found by the hit test.
    static constexpr int kHitRatios = 5;

    CDrawLRadiusArc(const plat::Rect& rect, CKtMinuteFigure* owner);
    const char* GetRuntimeClass() const override { return "CDrawLRadiusArc"; }

    // The line's record, then the 12 ratios, the radius and the 12 states.
    void Serialize(plat::Archive& ar) override;
    // Ratios above 0, plus 3.
    int GetHandleCount() const override { return CountRatios() + 3; }
    plat::Point* GetHandlePoint(plat::Point* out, int handle) const override;
    int GetHandleCursor(int handle) const override;
    int HitTest(int x, int y, PaneHost* view, int extra1, int extra2) override;
    // A commit keeps the anchors' pixel distance as the radius.
    bool SetRect(const plat::Rect* rect, PaneHost* view) override;
    void ApplyProperty(int first, int second) override;
    // 1 and 2 the anchor line; every other number empty.
    bool GetMathLine(CMathBreakLine* out, int line) override;
    void DrawShape(plat::Dc* dc) override;

    double m_dRadius = 1.0;
};
