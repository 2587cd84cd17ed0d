// The golden-section tool: two anchors; lines on one figure are numbered and coloured in turn.
#pragma once

#include "chart/drawing/DrawLine.h"

class CDrawLGoldenLine : public CDrawLine {
public:
    CDrawLGoldenLine(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLine(rect, owner)
    {
        LoadPenSettings("GoldenLine");
    }
    const char* GetRuntimeClass() const override { return "CDrawLGoldenLine"; }
    // The pen colour of the line's sequence number, from a fixed cycle of colours.
    void ApplySequence() override;
    void OnCreated() override { ApplySequence(); }
    static std::uint32_t SequenceColor(std::int32_t sequence);
};
