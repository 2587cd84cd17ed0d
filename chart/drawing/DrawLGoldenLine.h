// The golden-section tool ("黄金分割线"): levels at the golden ratios; the tools of one figure
// take their colours in turn.
#pragma once

#include "chart/drawing/DrawLRatioLevels.h"

class CDrawLGoldenLine : public CDrawLRatioLevels {
public:
    // The colour cycle's answer for a counter that keeps the pen.
    static constexpr std::uint32_t kKeepColor = 0xFFFFFFFF;

    CDrawLGoldenLine(const plat::Rect& rect, CKtMinuteFigure* owner);
    const char* GetRuntimeClass() const override { return "CDrawLGoldenLine"; }

    int GetHandleCount() const override { return CountRatios() + 2; }
    int GetHandleCursor(int handle) const override;
    // Only the two anchors are grabbed; any line moves the whole tool.
    int HitTest(int x, int y, PaneHost* view, int extra1, int extra2) override;
    bool MoveHandle(int handle, int x, int y, PaneHost* view) override;
    // The colour of the tool's place among the figure's golden-section tools.
    void ApplySequence() override;
    void OnCreated() override { ApplySequence(); }
    // (counter + 1) mod 4: 0 green, 2 yellow, 3 blue, 1 keeps the pen (kKeepColor).
    static std::uint32_t SequenceColor(std::int32_t sequence);
};
