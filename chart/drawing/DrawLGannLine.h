// The upper and lower Gann line tool ("上下甘线"): the box the two anchors span, its diagonal, and
// two fans from the first anchor through fractions of the box's height and of its width.
#pragma once

#include "chart/drawing/DrawLRatioTool.h"

class CDrawLGannLine : public CDrawLRatioTool {
public:
    CDrawLGannLine(const plat::Rect& rect, CKtMinuteFigure* owner);
    const char* GetRuntimeClass() const override { return "CDrawLGannLine"; }

    // 4c + 5, c the ratios above 0; the line count is the same number.
    int GetHandleCount() const override { return 4 * CountRatios() + 5; }
    // 1 and 2 the anchors; 4 to 15 the markers of the shown fractions on the diagonal.
    plat::Point* GetHandlePoint(plat::Point* out, int handle) const override;
    int GetHandleCursor(int handle) const override;
    // The anchors and the whole tool move; the markers don't.
    bool MoveHandle(int handle, int x, int y, PaneHost* view) override;
    void ApplyProperty(int first, int second) override;
    // 1-4 the box, 2c + 5 + k the price line of ratio k, 3c + 5 + k its time line, 4c + 5 the
    // diagonal; every other number empty.
    bool GetMathLine(CMathBreakLine* out, int line) override;

private:
    bool GetTimeLine(CMathBreakLine* out, int k);
};
