// The ray tool ("射线"): from the first anchor through the second, extended past the second.
#pragma once

#include "chart/drawing/DrawLPlainLines.h"

class CDrawLHalfLine : public CDrawLPlainLine {
public:
    CDrawLHalfLine(const plat::Rect& rect, CKtMinuteFigure* owner)
        : CDrawLPlainLine(rect, owner, "halfline", "HalfLine", kStyleRightOpen)
    {
    }
    const char* GetRuntimeClass() const override { return "CDrawLHalfLine"; }
};
