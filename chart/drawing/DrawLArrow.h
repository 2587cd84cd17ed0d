// The arrow tools: one class for the up arrow and the down arrow, told apart by the tool id; a
// small filled arrow on its anchor, moved only as a whole.
#pragma once

#include "chart/drawing/DrawLine.h"
#include "host/CommandIds.h"

class CDrawLArrow : public CDrawLine {
public:
    static constexpr int kBoxWidth = 12;
    static constexpr int kBoxHeight = 18;

    CDrawLArrow(const plat::Rect& rect, CKtMinuteFigure* owner, std::int32_t toolId);
    const char* GetRuntimeClass() const override { return "CDrawLArrow"; }
    bool IsUpArrow() const { return m_nToolId != kToolDown; }

    int GetHandleCursor(int handle) const override;
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    // Handle 1 only (modes 1 and 2), every handle in mode 3.
    void DrawTracker(plat::Dc* dc, int mode, const plat::Rect* clip) override;
    // Inside the box: the whole arrow (-1).
    int HitTest(int x, int y, PaneHost* view, int extra1, int extra2) override;
    // Every handle moves the whole arrow.
    bool MoveHandle(int handle, int x, int y, PaneHost* view) override;
    void ApplyProperty(int first, int second) override;
    // 1, 3, 5, 7: the edges of the anchors' data rectangle.
    bool GetMathLine(CMathBreakLine* out, int line) override;
    void DrawShape(plat::Dc* dc) override;
    // The arrow's polygon in pixels for its box.
    static void ArrowPolygon(bool up, const plat::Rect& box, plat::Point out[7]);
};
