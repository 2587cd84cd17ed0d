// The trend line tool ("趋势线"): the line through two anchors, extended at both ends by default.
#pragma once

#include "chart/drawing/DrawLPlainLines.h"

class CDrawLLongLine : public CDrawLPlainLine {
public:
    CDrawLLongLine(const plat::Rect& rect, CKtMinuteFigure* owner)
        : CDrawLPlainLine(rect, owner, "LongLine", "LongLine", kStyleLeftOpen | kStyleRightOpen)
    {
    }
    const char* GetRuntimeClass() const override { return "CDrawLLongLine"; }

protected:
    std::intptr_t OpenSheet(std::span<const DrawLineRequest> records) override;
};
