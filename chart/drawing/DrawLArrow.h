// The arrow tools: one class for the up arrow and the down arrow, told apart by the tool id.
#pragma once

#include "chart/drawing/DrawLine.h"

class CDrawLArrow : public CDrawLine {
public:
    static constexpr std::int32_t kToolUp = 30149;
    static constexpr std::int32_t kToolDown = 30150;

    CDrawLArrow(const plat::Rect& rect, CKtMinuteFigure* owner, std::int32_t toolId) : CDrawLine(rect, owner)
    {
        m_nToolId = toolId;
        LoadPenSettings(toolId == kToolDown ? "DownArrow" : "UpArrow");
    }
    const char* GetRuntimeClass() const override { return "CDrawLArrow"; }
    bool IsUpArrow() const { return m_nToolId != kToolDown; }
};
