// What the periodic and Fibonacci time lines share: vertical lines at multiples of the bar
// interval between the anchors, labels beside them, two handles and the ratio sheet.
#pragma once

#include "chart/drawing/DrawLRatioTool.h"

#include <string>

class CDrawLTimeLines : public CDrawLRatioTool {
public:
    static constexpr int kLabelWidth = 60;
    static constexpr int kLabelHeight = 20;

    CDrawLTimeLines(const plat::Rect& rect, CKtMinuteFigure* owner, const char* section, const double* ratios);

    int GetHandleCount() const override { return CountRatios(); }
    plat::Point* GetHandlePoint(plat::Point* out, int handle) const override;
    int GetHandleCursor(int handle) const override;
    void ApplyProperty(int first, int second) override;
    // 1 at the first anchor, 2 at the second, i at ratio i - 2 intervals.
    bool GetMathLine(CMathBreakLine* out, int line) override;

protected:
    // The bar index of a date; false when the figure cannot find it.
    bool FindBar(double date, int* index) const;
    // The text left- and top-aligned beside a drawn line.
    void DrawLabel(plat::Dc* dc, const plat::Rect& line, const std::string& text) const;

private:
    const char* m_section;
};
