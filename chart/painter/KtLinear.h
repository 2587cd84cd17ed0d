// The float painter every time-axis figure owns: the mapping range, float mapping and the
// margins measured from the painter's fonts.
#pragma once

#include "chart/painter/Graphics.h"

class CKtLinear : public CGraphics {
public:
    explicit CKtLinear(CKtMinuteFigure* owner) : CGraphics(owner) {}

    bool SetMapRange(double left, double bottom, double right, double top) override;
    // The rectangle in plot offsets and heights, mapped to device points first (a coordinate
    // of -1 stays -1).
    int HitTest(unsigned flags, const plat::Point* pt, const plat::Rect* rc, int id, int a, int b) override;

    // --- further virtual operations ---
    virtual plat::Point ValueToPointF(float x, float y) { return ValueToPoint(double(x), double(y)); }
    virtual void PointToValue(const plat::Point& pt, float* x, float* y);

    // The margins, with the sides first measured from the fonts on dc when it is given.
    plat::Rect* CalcMargins(MarginQuery* q, unsigned figureFlags, plat::Dc* dc);
    // The side records from sample texts in the painter's fonts, then the margins from them.
    void MeasureMargins(plat::Dc* dc);
    plat::Rect CalcMarginsForDC(plat::Dc* dc);

    static bool IsValidValue(const int* v) { return v && *v != kChartNoValue && *v != kChartMissing; }
    static bool IsValidX(const float* v)
    {
        return v && *v != float(kChartNoValue) && *v != float(kChartMissing);
    }
    // The gradient fill under the intraday price line.
    static bool IsPriceLineOption();
};
