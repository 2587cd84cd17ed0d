// The linear-regression tool ("线性回归"): the least-squares line through the closes of the bars
// between its two anchors; only the anchors' times matter, their values become the line's.
#pragma once

#include "chart/drawing/DrawLine.h"

#include <vector>

struct StockDay;

class CDrawLRecursiveLine : public CDrawLine {
public:
    CDrawLRecursiveLine(const plat::Rect& rect, CKtMinuteFigure* owner);
    const char* GetRuntimeClass() const override { return "CDrawLRecursiveLine"; }

    // The line's record, then the regression segment (4 doubles).
    void Serialize(plat::Archive& ar) override;
    // Commits at once, clamped into the bars.
    bool SetRect(const plat::Rect* rect, PaneHost* view) override;
    int GetHandleCount() const override { return 2; }
    // The ends of the regression line; the rectangle's while it is empty.
    plat::Point* GetHandlePoint(plat::Point* out, int handle) const override;
    int GetHandleCursor(int handle) const override;
    // Every move commits, computes again and writes the drawings file.
    bool MoveHandle(int handle, int x, int y, PaneHost* view) override;
    void ApplyProperty(int first, int second) override;
    void SetStartPoint(int x, int y) override;
    // Any number: the regression line.
    bool GetMathLine(CMathBreakLine* out, int line) override;
    void DrawShape(plat::Dc* dc) override;
    // The fit runs from the earlier bar to the later one.
    void OnPlaced() override;
    void OnCommitted() override;

    // The fit of the bars between the anchors into the anchors' values.
    virtual void ComputeRegression();
    // The fit, then the regression segment from the anchors (the line; the band keeps its own).
    virtual void RecalcRegression();

    LineSegment m_regression;
    LineSegment m_previewRegression;

protected:
    // Steps shared by the fits: the bars, the anchors' bar indexes and the line through them;
    // false (nothing to fit) without bars, on one bar (the second date then becomes the first)
    // or for a zero denominator.
    bool Fit(const std::vector<StockDay>** bars, int* i0, int* i1, double* slope, double* y1, double* y2);
    // A fit's line through bars i0 to i1 into the tool: the anchors' values (the band adds its
    // deviations and band lines).
    virtual void ApplyFit(const std::vector<StockDay>& bars, int i0, int i1, double slope, double y1, double y2);
    // The regression segment follows the anchors after a fit (the line only).
    virtual void SyncRegression() { m_regression = m_segment; }
    // The band's commits are saved by the move that made them.
    virtual bool SavesOnCommit() const { return true; }
    // The regression line's number among the tool's lines.
    virtual int RegressionLine() const { return 0; }
    void OpenRegressionSheet(const char* section);
    static void WriteSegment(plat::Archive& ar, const LineSegment& s);
    static bool ReadSegment(plat::Archive& ar, LineSegment* s);
    const char* m_pSheetSection = "HGLine";
};
