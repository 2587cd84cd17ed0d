// The K-line figure, as far as the painter and the overlay groups use it: its right reserve,
// indicator object, overlaid flag and view commands.
#pragma once

#include <cstdint>
#include <memory>

#include "chart/figures/KtMinuteFigure.h"
#include "chart/figures/TechAnalysisObj.h"
#include "chart/DispMaxMinValue.h"
#include "chart/KLineData.h"
#include "common/instruments/StockDay.h"
#include "common/settings/PublicData.h"
#include "platform/ui/Messages.h"

namespace formula {
class CKtDataSource;
}

// The object id of the main K-line figure of a page.
inline constexpr std::int32_t kMainKLineObjectId = 0x20000;

class CDrawTechKLine : public CKtMinuteFigure {
public:
    CDrawTechKLine();
    CDrawTechKLine(const plat::Rect& rect, const plat::Rect& margin);
    ~CDrawTechKLine() override;

    const char* GetRuntimeClass() const override { return "CDrawTechKLine"; }
    CTechAnalysisObj* GetTechAnalysisObj() override { return m_pTechObj.get(); }

    // Applies a view command whose first byte is its kind; the base figure applies none.
    virtual int OnViewCommand(int a, int b, const std::uint8_t* command) { return 0; }

    // Pixels the figure keeps free at the right of its title strip.
    std::int32_t GetRightReserve() const { return m_nRightReserve; }
    void SetRightReserve(std::int32_t pixels) { m_nRightReserve = pixels; }
    // Set by the page for every member of an overlay group but the first.
    bool IsOverlaid() const { return m_bOverlaid != 0; }
    void SetOverlaid(bool overlaid) { m_bOverlaid = overlaid ? 1 : 0; }
    // The figure's indicator object; made on first use.
    CTechAnalysisObj* EnsureTechAnalysisObj();

    // The intraday layout: every data element is a bar spread evenly over the figure width.
    void RecalAxisScalePos(int mode) override;
    void SetIntradayLayout(bool on) { m_bIntradayLayout = on; }
    bool IsIntradayLayout() const { return m_bIntradayLayout; }
    // The 1-based number of the bar under the point; -1 over no bar.
    int GetBarNumberAt(plat::Point point, bool exact) const;
    // The x of the bar of the absolute index; -1 when it is not shown.
    int GetBarXAbs(int index) const;

protected:
    std::int32_t m_nRightReserve = 0;
    std::uint8_t m_bOverlaid = 0;
    std::unique_ptr<CTechAnalysisObj> m_pTechObj;
    bool m_bIntradayLayout = false;

    // The bars the painter draws, the visible range, the extremes and the data source.
public:
    // The figure's K-line data; the page owns it (null while there is none).
    KLineData* GetKLineData() const { return m_pKLineData; }
    void SetKLineData(KLineData* data) { m_pKLineData = data; }
    // The page's data source; a shared empty source when there is none.
    formula::CKtDataSource* GetDataSource() const;
    void SetDataSource(formula::CKtDataSource* source) { m_pDataSource = source; }
    int GetStartIndex() const { return m_nStartIndex; }
    int GetVisibleCount() const { return m_nVisibleCount; }
    int GetEndIndex() const;
    void SetVisibleRange(int start, int count)
    {
        m_nStartIndex = start;
        m_nVisibleCount = count;
    }
    // The extremes labelled on the visible bars.
    std::vector<CDispMaxMinValue>& DisplayedMaxima() { return m_maxima; }
    std::vector<CDispMaxMinValue>& DisplayedMinima() { return m_minima; }
    // The rise and fall line records of the figure.
    ColorProperty* GetRiseLine() { return &m_riseLine; }
    ColorProperty* GetFallLine() { return &m_fallLine; }
    // The first value of the figure's state block: its kind.
    std::int32_t GetFigureKind() const { return m_nFigureKind; }
    void SetFigureKind(std::int32_t kind) { m_nFigureKind = kind; }

private:
    KLineData* m_pKLineData = nullptr;
    formula::CKtDataSource* m_pDataSource = nullptr;
    int m_nStartIndex = 0;
    int m_nVisibleCount = 0;
    std::vector<CDispMaxMinValue> m_maxima;
    std::vector<CDispMaxMinValue> m_minima;
    ColorProperty m_riseLine;
    ColorProperty m_fallLine;
    std::int32_t m_nFigureKind = 0;
    // Scrolling to earlier bars (the intraday page's Esc and its scroll commands).
public:
    // Shifts the shown stretch by step bars (positive: later); with endScroll a figure that
    // shows an earlier stretch returns to its last bars and answers 1; else 0.
    int ScrollBars(int step, int endScroll);
    // Bars between the last shown bar and the last bar of the data; 0 at the end.
    int GetScrollBack() const { return m_nScrollBack; }

protected:
    int m_nScrollBack = 0;
    // Recomputing the formula lines from a page's data source; the evaluation itself is the
    // K-line chart's, this takes the source and the bars and asks for a redraw.
public:
    struct FormulaBarRequest {
        int count = 0;
        int start = 0;
        const std::vector<StockDay>* bars = nullptr;
    };
    // False without a formula on the figure.
    bool ComputeFormulaLines(formula::CKtDataSource* source, const FormulaBarRequest& request, CKtView* view, int mode);

    // The visible range of the intraday pages' figures.
public:
    // A time-axis figure shows the first `visible` positions of its data (step and other
    // figure are the zoom inputs of the K-line layout, which keeps its range here).
    void SetBarWidthLevel(int step, CKtView* view, CDrawTechKLine* other, int visible);
};

// The formula window the technical-analysis page opened; 0 while there is none.
plat::WindowId& FormulaWindowHandle();

