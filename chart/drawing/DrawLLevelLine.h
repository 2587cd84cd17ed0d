// The level line tool ("水平线"): a horizontal line across the drawing area at one price, with the
// price above its right end; placed with one click, moved only as a whole.
#pragma once

#include "chart/drawing/DrawLRect.h"

class CDrawLLevelLine : public CDrawLRect {
public:
    CDrawLLevelLine(const plat::Rect& rect, CKtMinuteFigure* owner);
    const char* GetRuntimeClass() const override { return "CDrawLLevelLine"; }

    int GetHandleCount() const override { return 2; }
    plat::Point* GetHandlePoint(plat::Point* out, int handle) const override;
    int GetHandleCursor(int handle) const override;
    bool MoveHandle(int handle, int x, int y, PaneHost* view) override;
    void ApplyProperty(int first, int second) override;
    // The alert line's horizontal clamp.
    void ConstrainRect(plat::Rect* rect) override;
    bool GetMathLine(CMathBreakLine* out, int line) override;
    void DrawShape(plat::Dc* dc) override;

    static constexpr int kLabelRise = 15;
    static constexpr int kLabelHeight = 20;
    static constexpr int kLabelLeft = -300;
};
