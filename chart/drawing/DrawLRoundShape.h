// The round members of the rectangle family (circle and ellipse): two handles on their
// anchors, the anchor line as lines 1 and 2, the two-anchor moves, and a grab that previews
// only when the shape moved or is current.
#pragma once

#include "chart/drawing/DrawLRect.h"

class CDrawLRoundShape : public CDrawLRect {
public:
    using CDrawLRect::CDrawLRect;

    int GetHandleCount() const override { return 2; }
    plat::Point* GetHandlePoint(plat::Point* out, int handle) const override { return AnchorHandlePoint(out, handle); }
    bool MoveHandle(int handle, int x, int y, PaneHost* view) override { return CDrawLine::MoveHandle(handle, x, y, view); }
    void SetStartPoint(int x, int y) override { StartPreviewIfMoved(x, y); }
    bool GetMathLine(CMathBreakLine* out, int line) override
    {
        if (line == 1 || line == 2)
            return GetAnchorLine(out);
        if (out)
            *out = CMathBreakLine();
        return false;
    }
};
