// The attribute tool: a temporary object that runs the settings of all drawn lines.
#pragma once

#include "chart/drawing/DrawLine.h"
#include "host/CommandIds.h"

class CDrawLAttribute : public CDrawLine {
public:

    CDrawLAttribute(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLine(rect, owner) { m_nToolId = kCmdDrawToolFirst; }
    const char* GetRuntimeClass() const override { return "CDrawLAttribute"; }
    // Opens the view's settings of all lines (pen, font) for this object; the answer of the sheet.
    void ApplyProperty(int first, int second) override;
    std::intptr_t GetLastResult() const { return m_nLastResult; }

private:
    std::intptr_t m_nLastResult = 0;
};
