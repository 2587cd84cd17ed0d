// The channel line tool ("通道线"): a base line through the first two anchors and its parallel
// through a third, both across the drawing area by default. The third anchor travels in the
// line record's third point.
#pragma once

#include "chart/drawing/DrawLine.h"

class CDrawLParallelLine : public CDrawLine {
public:
    CDrawLParallelLine(const plat::Rect& rect, CKtMinuteFigure* owner);
    const char* GetRuntimeClass() const override { return "CDrawLParallelLine"; }

    // The third point from the third pixel point, then the line's record.
    void Serialize(plat::Archive& ar) override;
    int GetHandleCount() const override { return 3; }
    // 1 and 2 the anchors, any other the third anchor (the preview's while previewing).
    plat::Point* GetHandlePoint(plat::Point* out, int handle) const override;
    int GetHandleCursor(int handle) const override;
    // All three anchors mapped from their data at every drawing.
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    bool MoveHandle(int handle, int x, int y, PaneHost* view) override;
    void ApplyProperty(int first, int second) override;
    // The arrows move all three anchors, with Ctrl the second and the third.
    int OnToolKey(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags, PaneHost* view) override;
    bool SetRect3(const plat::Rect* rect, plat::Point third, PaneHost* view) override;
    // The preview takes the committed third anchor too.
    void OnCommitted() override;
    void SetStartPoint(int x, int y) override;
    // 1 and 2 the base line; any other the parallel through the third anchor.
    bool GetMathLine(CMathBreakLine* out, int line) override;
    bool TrackTo3(const plat::Rect* rect, plat::Point third, PaneHost* view) override;
    void BindToData(int period, const CodeInfo* code) override;

    plat::Point m_ptThirdPixel{kInvalidPixel, kInvalidPixel};
    CDoublePoint m_previewThird;
    plat::Point m_ptPreviewThirdPixel{kInvalidPixel, kInvalidPixel};

private:
    // The rectangle and the third pixel point into data, clamped into the bars with all three
    // shifted together; false when a point cannot be placed. *clamped tells whether they moved.
    bool MapThree(plat::Rect* rect, plat::Point* third, const LineSegment& reference, LineSegment* segment,
                  CDoublePoint* thirdData, bool* clamped);
};
