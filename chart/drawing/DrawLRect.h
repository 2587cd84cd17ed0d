// The rectangle tool and the base of the rectangle family (triangle, alert line, ellipse, circle,
// level line): anchors may lie past the last bar, each keeping how many bars it lies beyond the
// end, so the family maps through the figure's extrapolating mappings and is never clamped into
// the bars; closed members fill with the pen colour at alpha 135.
#pragma once

#include "chart/drawing/DrawLine.h"

class CDrawLRect : public CDrawLine {
public:
    static constexpr int kFillAlpha = 135;

    CDrawLRect(const plat::Rect& rect, CKtMinuteFigure* owner);
    const char* GetRuntimeClass() const override { return "CDrawLRect"; }

    bool SetRect(const plat::Rect* rect, PaneHost* view) override;
    int GetHandleCount() const override { return 4; }
    // 1 (left, top), 2 (right, top), 3 (right, bottom), 4 (left, bottom).
    plat::Point* GetHandlePoint(plat::Point* out, int handle) const override;
    int GetHandleCursor(int handle) const override;
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    bool MoveHandle(int handle, int x, int y, PaneHost* view) override;
    void ApplyProperty(int first, int second) override;
    int OnToolKey(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags, PaneHost* view) override;
    void SetStartPoint(int x, int y) override;
    // 0 the diagonal; 1 top, 2 right, 3 bottom, 4 left edge.
    bool GetMathLine(CMathBreakLine* out, int line) override;
    bool GetBreakLine(CMathBreakLine* out, const CDoublePoint& first, const CDoublePoint& second,
                      std::uint32_t style, std::int32_t beyondFirst, std::int32_t beyondSecond) override;
    void DrawShape(plat::Dc* dc) override;
    bool TrackTo(const plat::Rect* rect, PaneHost* view) override;
    // The preview takes the committed beyond-counts.
    void OnCommitted() override;

    // The pen colour at alpha 135 over the polygon, without outline.
    static void FillTranslucent(plat::Dc* dc, const plat::Point* points, int count, std::uint32_t color);

    std::int32_t m_nPreviewBeyondFirst = 0;
    std::int32_t m_nPreviewBeyondSecond = 0;

protected:
    // Horizontal members: the line through the rectangle's first point across the painter
    // rectangle, empty when it does not cross it twice.
    bool HorizontalLine(CMathBreakLine* out);
    // The rectangle into data with the counts (refreshed) and the value range; false when
    // either x cannot be placed.
    bool MapFamily(const plat::Rect& rect, LineSegment* segment, std::int32_t* beyondFirst, std::int32_t* beyondSecond);
    // The segment to pixels with the committed counts; false when an x cannot be placed.
    bool MapToPixels(plat::Rect* out);
    // The family's key moves on the rectangle r (already moved); answers as OnToolKey.
    int CommitKeyMove(plat::Rect r, PaneHost* view);
    // The arrow and step keys: 0 not handled, 1 step changed only, 2 the rectangle moved.
    int MoveByKey(std::uint32_t key, plat::Rect* r, plat::Point* third);
    // The grab for the circle and the ellipse: a preview only when the tool moved away from it
    // or is the figure's current object.
    void StartPreviewIfMoved(int x, int y);
    // The line between the anchors (the preview's while previewing) in the tool's style.
    bool GetAnchorLine(CMathBreakLine* out);
    // The figure's drawing sequence after the rectangle has been mapped.
    void DrawFamily(plat::Dc* dc, const plat::Rect* clip);
};
