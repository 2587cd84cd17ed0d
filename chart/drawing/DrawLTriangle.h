// The triangle tool: two anchors and a third vertex, placed with three clicks, filled like the
// rectangle.
#pragma once

#include "chart/drawing/DrawLRect.h"

class CDrawLTriangle : public CDrawLRect {
public:
    CDrawLTriangle(const plat::Rect& rect, CKtMinuteFigure* owner);
    const char* GetRuntimeClass() const override { return "CDrawLTriangle"; }

    void Serialize(plat::Archive& ar) override;
    int GetHandleCount() const override { return 3; }
    plat::Point* GetHandlePoint(plat::Point* out, int handle) const override;
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    bool MoveHandle(int handle, int x, int y, PaneHost* view) override;
    void ApplyProperty(int first, int second) override;
    int OnToolKey(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags, PaneHost* view) override;
    // The preview takes the committed third vertex too.
    void OnCommitted() override;
    bool SetRect3(const plat::Rect* rect, plat::Point third, PaneHost* view) override;
    void SetStartPoint(int x, int y) override;
    // 1 first to second anchor, 2 second to third vertex, 3 third vertex to first anchor.
    bool GetMathLine(CMathBreakLine* out, int line) override;
    void DrawShape(plat::Dc* dc) override;
    bool TrackTo3(const plat::Rect* rect, plat::Point third, PaneHost* view) override;
    void BindToData(int period, const CodeInfo* code) override;

    CDoublePoint m_previewThird;
    plat::Point m_ptPreviewThirdPixel;
};
