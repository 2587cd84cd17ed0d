// The linear-regression band ("线性回归带"): the regression line and two parallels through the
// highest high above it and the lowest low below it.
#pragma once

#include "chart/drawing/DrawLRecursiveLine.h"

class CDrawLRecursiveStrip : public CDrawLRecursiveLine {
public:
    CDrawLRecursiveStrip(const plat::Rect& rect, CKtMinuteFigure* owner);
    const char* GetRuntimeClass() const override { return "CDrawLRecursiveStrip"; }

    // The line's record, then the regression segment, both deviations and both band segments.
    void Serialize(plat::Archive& ar) override;
    int GetHandleCount() const override { return 3; }
    void SetStartPoint(int x, int y) override;
    // 0 the anchors, 1 the regression line, 2 the upper and 3 the lower band line.
    bool GetMathLine(CMathBreakLine* out, int line) override;
    void DrawShape(plat::Dc* dc) override;
    void OnCommitted() override;
    void RecalcRegression() override { ComputeRegression(); }

    double m_dUpper = 0;
    double m_dLower = 0;
    LineSegment m_upper;
    LineSegment m_lower;
    LineSegment m_previewUpper;
    LineSegment m_previewLower;

protected:
    void ApplyFit(const std::vector<StockDay>& bars, int i0, int i1, double slope, double y1, double y2) override;
    void SyncRegression() override {}
    bool SavesOnCommit() const override { return false; }
    int RegressionLine() const override { return 1; }
    // The band lines' style: none for the band, the tool's for the channel.
    virtual std::uint32_t BandStyle() const { return 0; }
};
