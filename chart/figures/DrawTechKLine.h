// The K-line figure, as far as the painter and the overlay groups use it: its right reserve,
// indicator object, overlaid flag and view commands.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chart/figures/KtMinuteFigure.h"
#include "chart/intraday/IntervalStatRange.h"
#include "chart/figures/TechAnalysisObj.h"
#include "chart/figures/TipTextInfo.h"
#include "chart/figures/ZoomRecord.h"
#include "chart/DispMaxMinValue.h"
#include "chart/KLineData.h"
#include "common/instruments/StockDay.h"
#include "common/settings/PublicData.h"
#include "platform/ui/Messages.h"

namespace formula {
class CExpression;
class CKtDataSource;
}
struct BarPeriodContext;
struct KLineStyleRecord;
class CCutStockTrend;
class CCutTechAnalysis;
class CDrawBitBut;
class CDragObjManager;

// Draw styles of the figure.
inline constexpr int kDrawStyleTimeAxis = 1;
inline constexpr int kDrawStyleKLine = 2;
inline constexpr int kDrawStyleMoveCost = 4;
inline constexpr int kDrawStyleFlipped = 8;
// Kind of the data notice of a pushed update of the newest bar.
inline constexpr std::uint16_t kPushedBarNotice = 0x0A01;
// The numbered settings the figure reads: its right margin and its high/low mark window.
inline constexpr std::int32_t kSettingKLineRightMargin = 0x6643;
inline constexpr std::int32_t kSettingHighLowWindow = 0x6644;
// The view's K-line pan state (a main-figure style).
inline constexpr int kFigureStylePan = 0x8000;
// The zoom tables: bar steps by level, normal and wide.
inline constexpr int kNormalZoomLevels = 24;
inline constexpr int kWideZoomLevels = 17;

// The data notice a page binds to a figure.
struct KLineDataNotice {
    std::uint16_t kind = 0;
    std::int32_t count = 0;
    std::int32_t firstChanged = 0;
    const StockDay* bars = nullptr;
    const void* extra = nullptr;
    std::int32_t value = 0;
};

// The mouse flags with which a figure asks itself for the interval menu.
inline constexpr std::uint32_t kIntervalMenuFlags = 38;

// The object id of the main K-line figure of a page.
inline constexpr std::int32_t kMainKLineObjectId = 0x20000;

// A formula whose name holds "VOL" draws volumes: its values are whole, in the volume unit.
inline bool IsVolumeFormulaName(const std::string& name) { return name.find("VOL") != std::string::npos; }

class CDrawTechKLine : public CKtMinuteFigure {
public:
    CDrawTechKLine();
    // An intraday figure passes the time-axis style (kDrawStyleTimeAxis): its tips then come
    // from its painter, the value at the mouse's height.
    CDrawTechKLine(const plat::Rect& rect, const plat::Rect& margin, int drawStyle = 0);
    // A K-line figure: its indicator object by formula name (or the expression), the zoom
    // level and the figure it follows (null for none).
    CDrawTechKLine(const plat::Rect& rect, const plat::Rect& margin, const std::string& name, int zoomLevel,
                   CDrawTechKLine* linked, formula::CExpression* expression);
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
    // Whether the figure is drawn in the main K-line figure's pane (and is not that figure): it
    // then takes the main chart's scale and draws no scale texts of its own.
    // How far this figure's title moves right so as to follow the titles of the figures before it
    // in its pane.
    int PaneTitleShift() const;
    bool IsOverMainChart() const;
    void SetOverlaid(bool overlaid) { m_bOverlaid = overlaid ? 1 : 0; }
    // The figure's indicator object; made on first use.
    CTechAnalysisObj* EnsureTechAnalysisObj();

    // The intraday layout spreads every data element evenly over the figure width; a K-line
    // figure lays out its bar slots, rows and window (keep 1 keeps the cursor in the window).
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
    // The main chart's title as last given (the instrument's name, the period), kept for the
    // object the figure takes next.
    bool m_bTechTitle = false;
    std::string m_strTechTitle;
    std::string m_strTechTitle2;
    std::unique_ptr<CTechAnalysisObj> m_pTechObj;
    bool m_bIntradayLayout = false;

    // The bars the painter draws, the visible range, the extremes and the data source.
public:
    // The figure's K-line data block; the page owns it (null while there is none).
    AnalisysObjData* GetKLineData() const { return m_pKLineData; }
    void SetKLineDataBlock(AnalisysObjData* data) { m_pKLineData = data; }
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
    AnalisysObjData* m_pKLineData = nullptr;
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

    // The visible range of the intraday pages' figures.
public:
    // A time-axis figure shows the first `visible` positions of its data (step and other
    // figure are the zoom inputs of the K-line layout, which keeps its range here).
    // A K-line figure takes the bar step of the zoom level (or of the linked figure) and lays
    // out again; the answer is the further bars the window and the longest parameter need.
    int SetBarWidthLevel(int step, PaneHost* view, CDrawTechKLine* other, int visible);

    // --- the K-line figure's data model, layout and date mapping ---
public:
    // Sets the defaults, makes the indicator object and takes the zoom level.
    void Init(const std::string& name, int zoomLevel, CDrawTechKLine* linked, formula::CExpression* expression);
    int GetDrawStyle() const { return m_nDrawStyle; }
    // Sets or clears draw style bits (the flip, the moving-cost figure).
    void SetDrawStyleBits(int bits, bool on) { m_nDrawStyle = on ? (m_nDrawStyle | bits) : (m_nDrawStyle & ~bits); }
    bool IsKLineFigure() const { return (m_nDrawStyle & kDrawStyleKLine) != 0; }
    bool IsTimeAxisFigure() const { return (m_nDrawStyle & kDrawStyleTimeAxis) != 0; }
    // The wide zoom table (pages made with page mode 1).
    bool IsPageMode1() const { return m_bWideMode; }
    // The whole-history zoom level (level 0) rather than a normal bar width.
    bool IsWholeHistory() const { return m_bWholeHistory; }
    void SetPageMode1(bool on) { m_bWideMode = on; }
    float GetBarStep() const { return m_fBarStep; }
    float GetBarWidth() const override { return m_fBarWidth; }
    double GetValueStep() const { return m_dValueStep; }
    const formula::DoubleValue& GetMaxValue() const { return m_valueMax; }
    const formula::DoubleValue& GetMinValue() const { return m_valueMin; }
    const plat::Rect& GetLayoutRect() const { return m_rcLayout; }
    const std::vector<std::int32_t>& GetRowPositions() const { return m_rowPositions; }
    void SetRowsFixed(bool on) { m_bRowsFixed = on; }
    int GetCursorIndex() const { return m_nCursorIndex; }
    int GetRightBlank() const { return m_nRightBlank; }
    void SetRightBlank(int n) { m_nRightBlank = n; }
    int GetPendingStart() const { return m_nPendingStart; }
    void SetPendingStart(int index) { m_nPendingStart = index; }
    void SetFixedMargins(bool on) { m_bFixedMargins = on ? 1 : 0; }
    void SetKeepRightEdge(bool on) { m_nKeepRightEdge = on ? 1 : 0; }
    const StockDay* GetBars() const { return m_pBars; }
    // The owner moved the bars this figure reads to new storage (null while it holds none).
    void RebindBars(const StockDay* bars)
    {
        if (m_pBars)
            m_pBars = bars;
    }
    void SetUserMin(const formula::DoubleValue& v) { m_userMin = formula::DoubleValue(v.value); }
    void SetUserMax(const formula::DoubleValue& v) { m_userMax = formula::DoubleValue(v.value); }
    const formula::DoubleValue& GetUserMin() const { return m_userMin; }
    const formula::DoubleValue& GetUserMax() const { return m_userMax; }

    // The history the page should ask for: the window and the longest parameter's bars.
    int GetBarsWanted() const;
    // Whether the level can be taken: not zooming out when all bars show already; the
    // whole-history level only when it leaves the window full.
    int CanZoomTo(int level, int direction);
    int SetDataCount(int count) override;
    // Moves the window's first bar (clamped) and takes the visible range; nothing without a
    // view.
    void SetStartIndex(PaneHost* view, int index, bool force);
    // Sets the cursor bar and scrolls it into the window.
    void SetCursorIndex(int index, PaneHost* view, plat::Dc* dc);
    // Binds a data notice's bars (a push of the newest bar with kind 0x0A01).
    void SetKLineData(const KLineDataNotice& record, PaneHost* view, bool keepCursor, int cursor);
    // The whole-width rule: the object's range with its width cut to whole units.
    void TakeObjectRange();
    // The highest high over [first, count) and the lowest low into *low; 0 for none.
    double GetHighLow(int first, int count, double* low) const;
    int ValueToY(double value) const;

    int GetBarDate(int bar, double* date) override;
    int GetBarDateEx(int bar, double* date, std::int32_t* beyond) override;
    int FindBarByDate(double date, int* index) override;
    plat::Point* DataToPoint(plat::Point* out, const CDoublePoint& point, std::int32_t* extra) override;
    // The K-line layout maps by its own bar pitch from the first shown bar; a date outside the
    // bars has x INT_MAX.
    plat::Point* DataToPoint2(plat::Point* out, const CDoublePoint& point) override;
    CDoublePoint* PointToData2(CDoublePoint* out, int x, int y, int extra) override;
    CDoublePoint* PointToData(CDoublePoint* out, int x, int y, std::int32_t* beyond, int extra) override;

    // The dates beyond the last bar (by the owner page's period and the block's market).
    std::uint32_t ExtrapolateDate(std::uint32_t last, int index);
    int CountBarsAfterLast(std::uint32_t date, int* count);
    // The period context of the owner page; false without one.
    bool GetPeriodContext(BarPeriodContext* out) const;

    // Kept position.
    void SetGotoDate(std::uint32_t date, int mode)
    {
        m_nGotoDate = date;
        m_nGotoMode = mode;
    }
    std::uint32_t GetGotoDate() const { return m_nGotoDate; }
    std::uint32_t GetCentreDate() const { return m_nCentreDate; }
    void SetCentreDate(std::uint32_t date) { m_nCentreDate = date; }
    void SetPendingCentre(int index)
    {
        m_nPendingCentre = index >= 0 ? 1 : 0;
        m_nPendingCentreIndex = index;
    }
    int GetRememberedStart();
    void RememberCentreDate();
    int FindRememberedDate() const;
    int TakePendingCentre();
    // True, taking the time, when no recomputation was accepted in the last 3 seconds.
    bool IsThrottleElapsed();

    // The lowest low and highest high of [first, last) with their bars (the earlier wins a
    // tie) and the volume sum; then the local highs and lows of the window (highMarks and
    // lowMarks: no higher high, no lower low within the setting's share of the bars).
    void FindHighLowMarks(int first, int last, CDispMaxMinValue* lowOut, CDispMaxMinValue* highOut,
                          double* volumeSum);
    std::vector<CDispMaxMinValue>& HighMarks() { return m_maxima; }
    std::vector<CDispMaxMinValue>& LowMarks() { return m_minima; }
    // The visible bar whose body (or, with wholeHeight, whose column) holds the point; -1.
    int FindBarAtPoint(int x, int y, bool wholeHeight) const;
    // Hit codes of ScrollTo: a plain scroll, a scroll that takes the visible range, the range only.
    static constexpr std::uint8_t kScrollPlain = 255;
    static constexpr std::uint8_t kScrollWithRange = 17;
    static constexpr std::uint8_t kScrollRangeOnly = 6;
    void ScrollTo(PaneHost* view, int position, std::uint8_t code);
    // Empty slots after the last bar: reset ends them (1 when there were any); a step moves on.
    int ScrollPastEnd(int step, bool reset);
    // The indicator object's range over the window taken by the whole-width rule.
    void RecalcVisibleRange();
    // Replaces the indicator object, takes its rows and range and redraws.
    void ReplaceTechObj(PaneHost* view, std::unique_ptr<CTechAnalysisObj> object);
    virtual int OnRectChanged(const plat::Rect&) { return 0; }

    // Parameters, the external sink, the displayed range and the value-axis drag.
    // The object takes the parameter text and computes; the figure takes the range and redraws.
    void ApplyParams(const std::string& text, PaneHost* view);
    void SetTechParams(const std::string& text);
    // The object over all bars, its range from the window's start, the range taken, a redraw.
    void RecomputeAndRedraw(PaneHost* view);
    // Shows the object's external sink for 0 and hides it otherwise (the view's forwarded
    // option reaches it through ForwardOption).
    virtual void ForwardToTechObj(int flag);
    void ForwardOption(int option) override { ForwardToTechObj(option); }
    bool SetRect(const plat::Rect* rect, PaneHost* view) override;
    // The range shown: the main figure's for a formula drawn over the main chart, the shared
    // range widened by the page's ratios inside a linked group, else the shared range.
    virtual void GetDisplayMin(formula::DoubleValue* out);
    virtual void GetDisplayMax(formula::DoubleValue* out);
    // The selection and stretch records of a drag; the zoom-record handling answers 0 here.
    virtual int SelectInterval(int delta, plat::Point p1, plat::Point p2, std::uint8_t hit);
    // Starts a value-axis drag over [low, high]; 1 when the axis is then in manual mode.
    virtual int BeginAxisDrag(const formula::DoubleValue& low, const formula::DoubleValue& high, std::uint8_t hit);
    virtual int GetLowPixel() const { return int(m_dAxisLowPixel); }
    virtual int GetHighPixel() const { return int(m_dAxisHighPixel); }
    bool IsAxisManual() const { return m_bAxisManual; }
    void EndAxisDrag() { m_bAxisManual = false; }
    double GetAxisAnchor() const { return m_dAxisAnchor; }
    // Lowers the figure's and its object's range by the value of pixels of the shared range.
    void ShiftValueRange(int pixels);
    int GetTitleHeight() const { return m_nTitleHeight; }
    // The open of the first visible bar; INT_MAX without one.
    long double GetBaseOpenPrice() const;
    // The rise and fall of the visible highs and lows against the base open in percent; 1 when
    // computed, 0 (and both 0) without a usable base.
    virtual int GetVisibleRangePercent(double* up, double* down);
    // Narrows (or widens) the user range by 1 % of the displayed span; dropped when it no
    // longer encloses the displayed range.
    void StepUserRange(bool narrow);
    void GetUserMinPrice(formula::DoubleValue* out) const;
    void GetUserMaxPrice(formula::DoubleValue* out) const;
    bool IsUserRangeClipping();
    void SetTipScale(plat::Dc*, int, const plat::Rect&, double* scale) const
    {
        if (scale)
            *scale = 1.0;
    }
    // Recomputes the object over all bars and its range over the window; redraws. Answers 0.
    int RecalcIndicator(PaneHost* view);
    // True when the object is the main K-line style object.
    virtual bool IsKLineStyle() const;
    // The object's main style (the figure itself without one) and its test (0 without one).
    CDrawTechKLine* SetIndicatorFlag(std::int8_t flag);
    int TestIndicatorFlag(std::int8_t flag) const;
    // The data block's flags and the view's figure style; 0 without them.
    int TestKLineDataFlag(std::uint32_t mask) const;
    int TestViewFigureStyle(std::uint32_t mask) const;
    // The element of the line under the point (flags as the painter's curve test), -1 none
    // or before the first bar.
    int HitTestIndicatorCurves(const formula::CLineProperty* line, plat::Point point, std::uint32_t flags);
    // The visible bar under the point, -1 without bars.
    int HitTestBars(plat::Point point, std::uint32_t flags);
    // A digest of all a hit test on the figure reads (its place, bars, slots, lines and their
    // values, the painter's mapping): the same digest, the same answers.
    std::uint64_t HitTestDigest();
    // A second choice of the same expression removes the indicator; otherwise a new object
    // for the expression (or the formula by name) replaces it.
    void SetIndicatorByExpression(const std::string& name, formula::CExpression* expression);
    // A reply's bars (its kind, count, first changed index and bars) computed by the object;
    // without bars the object is marked invalid.
    void OnBarsReplaced(const KLineDataNotice& reply, void* owner, PaneHost* view, int mode);
    // One indicator line over the window through the painter: its values from startIndex, the
    // bar slots of the visible count, the bar width and the pen.
    // At most count slots (the visible ones by default).
    void DrawIndicatorCurves(const formula::CLineProperty* line, const ColorProperty* pen, int count = -1);
    // The selection record the range selection fills: the bar count and the end position.
    void SetSelectionRecord(double count, double endPosition)
    {
        m_dSelectionCount = count;
        m_dSelectionEnd = endPosition;
    }
    double GetSelectionCount() const { return m_dSelectionCount; }
    double GetSelectionEnd() const { return m_dSelectionEnd; }
    // --- drawing ---
    // The figure: its range to the painter (flipped, or the user range), grid, frame, the
    // object's lines or bars, the cursor bar, the pan marks and the button bar.
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    // The four title images (27, 59, 58, 57) right to left at the painter's right edge.
    virtual void DrawTitleIcons(plat::Dc* dc);
    // The legend (for this chart the moving-cost distribution) into the view's page rectangle.
    virtual void DrawTitleLegend(plat::Dc* dc);
    // Erases the previous cursor column and draws the object's title with the cursor's values.
    void DrawCursorBar(plat::Dc* dc, int flags);
    // The decimals of the object's values in that title: the figure's own.
    virtual int TitleDecimals() const { return m_nDecimals; }
    // The title button bar; the page fills it when it owns the figure's buttons.
    void DrawButtonBar(plat::Dc* dc, CKtLinear* painter, const CCutTechAnalysis* page);
    CDrawBitBut* GetButtonBarCreate();
    CDrawBitBut* GetButtonBar() override { return m_pButtonBar.get(); }
    int GetButtonBarWidth() const { return m_nButtonBarWidth; }
    void SetButtonBarWidth(int width) { m_nButtonBarWidth = width; }
    // Set by the page for a figure whose title buttons it fills itself.
    void SetPageButtonBar(bool on) { m_bPageButtonBar = on; }
    // The main-chart bars [first, first + count) in the style record's form and colours.
    void DrawKLineBars(plat::Dc* dc, int first, int count, KLineStyleRecord* style);
    // The figure as the page's selected one; the view redraws it when its marker changes.
    void SetSelectionMark(std::uint32_t mark);
    bool HasSelectionMark() const;
    // A time-axis figure's indicator: range in price units over [0, count), fixed bounds
    // (-1 none) raise it, the painter gets it, grid and frame unless noFrame, then the lines.
    void CalcAxisRange(plat::Dc* dc, int flags, const CCutStockTrend* page, bool noFrame, int count,
                       float fixedMax, float fixedMin, float base);
    // -32000 passes to the current drawing object; otherwise the indicator's parameters.
    void ApplyProperty(int handle, int view) override;
    // Set by the page for a figure drawn without grid and frame.
    void SetBareFigure(bool on) { m_bBare = on; }
    bool IsBareFigure() const { return m_bBare; }
    // The markets always drawn as a close line (besides bourse 0x8700).
    static bool IsCloseLineMarket(std::uint16_t market);
    static std::vector<std::uint16_t>& CloseLineMarkets();
    // The page's preview: the window around bar b in rect at zoom level 8, with a dotted line
    // at b; the figure's own layout is restored afterwards.
    void DrawThumbnail(plat::Dc* dc, int bar, const plat::Rect& rect);
    // The colour K-line formulas drawn over this (main) figure's bars.
    std::vector<formula::CExpression*>& ColourFormulas() { return m_colourFormulas; }
    // The title's end x the cursor bar kept.
    int GetTitleEnd() const { return m_nTitleEnd; }
    void SetTitleOffset(int x) { m_nTitleOffset = x; }

    static constexpr std::uint8_t kScrollKeepAxis = 5;
    static constexpr std::uint8_t kScrollAxisFromRange = 7;
    static constexpr std::uint8_t kScrollShiftRange = 8;
    static constexpr std::uint8_t kScrollStretch = 9;
    static constexpr std::uint8_t kScrollStretchReset = 10;
    static constexpr std::uint8_t kScrollAxisOffset = 11;
    static constexpr std::uint8_t kScrollStretchLinked = 18;

private:
    // The first bar clamped, the user range checked and the visible range taken.
    void ApplyStart(PaneHost* view, int index);
    int SetKLineBarWidthLevel(int level, PaneHost* view, CDrawTechKLine* linked);
    void RecalcKLineLayout(int keep);
    // The row grid over the layout height: fixed rows give the row height, a row height the
    // rows, else fallbackRows; y positions from the bottom up, the last one the top (the two
    // ends stay without rows when fallbackRows is not 0).
    void RebuildRowGrid(int fallbackRows);
    // The painter's coordinate space, inner rectangle and grid counts from the layout.
    void PassLayoutToPainter();
    std::vector<CDragObjManager*> PanesHoldingThis() const;
    int ExactBarOfDate(std::uint32_t date) const;
    int KLineBarAt(int x) const;
    bool UsesKLineLayout() const;
    int LayoutCountOfBlock() const;

    int m_nDrawStyle = 0;
    bool m_bWideMode = false;
    bool m_bWholeHistory = false;
    bool m_bRowsFixed = false;
    const StockDay* m_pBars = nullptr;
    float m_fBarStep = 0.0f;
    float m_fBarWidth = 0.0f;
    double m_dValueStep = 0.0;
    int m_nPendingStart = -1;
    int m_nTitleOffset = 0;
    int m_nRightBlank = 0;
    std::uint8_t m_bFixedMargins = 0;
    bool m_bComputedOnce = false;
    std::uint64_t m_lastComputeTime = 0;
    int m_nMultiDayColumns = 0;
    int m_nGotoMode = -1;
    std::uint32_t m_nGotoDate = 0;
    alignas(8) formula::DoubleValue m_userMin{0.0};
    alignas(8) formula::DoubleValue m_userMax{0.0};
    std::uint32_t m_nCentreDate = 0;
    int m_nPendingCentre = 0;
    int m_nPendingCentreIndex = -1;
    int m_nKeepRightEdge = 0;
    int m_nLayoutCount = 0;
    int m_nCursorIndex = -1;
    int m_nPrevCursorIndex = -1;
    plat::Rect m_rcLayout;
    int m_nTitleHeight = 0;
    bool m_bAxisManual = false;
    double m_dAxisValuePerPixel = 0.0;
    double m_dAxisLowPixel = 0.0;
    double m_dAxisHighPixel = 0.0;
    double m_dAxisAnchor = 0.0;
    int m_nAxisFullPixels = 0;
    double m_dSelectionCount = 0.0;
    double m_dSelectionEnd = 0.0;
    std::unique_ptr<CDrawBitBut> m_pButtonBar;
    int m_nButtonBarWidth = 0;
    bool m_bPageButtonBar = false;
    bool m_bBare = false;
    int m_nTitleEnd = 0;
    std::vector<formula::CExpression*> m_colourFormulas;

    // --- range selection, zoom records and dragging ---
public:
    // Applies the record to the bar geometry; *level gets the zoom level a kind 1 or 2 record
    // chose (-1 otherwise). 1 when a stretch took.
    virtual int ApplyZoomRecord(const ZoomRecord* record, int* level);
    int StepZoom(const ZoomRecord& record);
    int AnchoredZoom(const ZoomRecord& record);
    // A drag of the chart from (x0, y0) to (x1, y1); 1 when the window moved.
    virtual int DragScroll(std::uint32_t flags, int x0, int y0, int x1, int y1, std::uint8_t hit);
    // The tracker's moves and final rectangle: scrolls and stretches, and the range selection.
    int OnDragMove(int mode, int x0, int y0, int x1, int y1, int dragCode) override;
    bool OnDragRect(int x0, int y0, int x1, int y1, int dragCode) override;
    const ZoomRecord& GetZoomRecord() const { return m_zoomRecord; }
    // The zoom the last record replaces (null before the first).
    const ZoomRecord* GetReplacedZoom() const { return m_pReplacedZoom.get(); }
    // The time of the last history request of any figure (the platform's clock, ms).
    static std::uint64_t& LastHistoryRequest();

    // --- interval statistics and date search ---
    virtual int FillIntervalStatRange(IntervalStatRange* range);
    // Texts 0-19 of a statistics form for the dates (YYYYMMDD); always 0.
    virtual int FillIntervalStatTexts(std::vector<std::string>* texts, int startDate, int endDate);
    virtual int FillSelectionStatTexts(std::vector<std::string>* texts);
    virtual int CountBarsBetweenDates(std::uint32_t first, std::uint32_t last);
    // The bar of the date, -1 when absent (*index the last earlier bar or -1), -2 without bars.
    int FindBarOfDate(std::uint32_t date, int* lower) const;
    bool FindBarAtOrAfter(std::uint32_t date, int* index) const;
    int FindBarNearDate(std::uint32_t date) const;
    // The tradable share capital of the instrument; 0 when unknown.
    double GetTradableShares() const;

    // --- history playback ---
    void BeginReplay() override;
    void EndReplay() override;
    void ReplayStep(int steps) override;
    bool GetReplayDate(int index, plat::DateTime* out) override;
    int FindReplayIndex(const plat::DateTime& when) override;
    // The bars up to the playback bar.
    void DrawReplay(plat::Dc* dc, int value) override;
    int GetReplayWindowFirst() const { return m_nReplayRequestedFrom; }
    // The page's period code; the day period without a page.
    int GetOwnerPeriod() const;

    // --- tips, mouse, menus and commands ---
    using CKtMinuteFigure::GetTipText;
    int GetTipText(TipTextInfo* tip, int bar, plat::Point point) override;
    // A changed formula that the indicator uses (by its expression or its name) is computed
    // again over all bars, its range taken over the window and the window kept.
    void OnFormulaChanged(PaneHost* view, formula::CExpression* expression, int flag) override;
    // 0 not handled, 1 handled, 2 stop.
    int HandleFrameClick(std::uint32_t flags, int x, int y, std::uint8_t* hit);
    // The frame's delete button: the page deletes the figure, without asking, after the click.
    void DeleteFromPageLater();
    using CKtMinuteFigure::OnLButtonDown;
    using CKtMinuteFigure::OnRButtonDown;
    using CKtMinuteFigure::OnRButtonUp;
    bool OnLButtonDown(std::uint32_t flags, int x, int y, std::uint8_t* hit);
    bool OnRButtonDown(std::uint32_t flags, int x, int y, PaneHost* view, std::uint8_t* hit);
    bool OnRButtonUp(std::uint32_t flags, int x, int y, PaneHost* view, std::uint8_t* hit);
    using CKtMinuteFigure::OnLButtonDblClk;
    // The frame's parameter editing, else (in the pan state) the drawings move with the chart.
    bool OnLButtonDblClk(std::uint32_t flags, int x, int y, std::uint8_t* hit);
    bool OnCommand(std::uint32_t id, std::intptr_t value) override;
    plat::Rect GetTitleStripRect() const;
    static bool IsCopyableDrawTool(const std::string& name);
    void SetTechName(const std::string& text) override;
    virtual void SetTechTitle(const std::string& text, const std::string& text2);
    // Set by a left click on a value axis of an axis-kind view; the page reads and clears it.
    bool axisClicked = false;
    // The menu the last click showed (0 none) and its checked item.
    int GetLastMenu() const { return m_nLastMenu; }
    int GetLastMenuChecked() const { return m_nLastMenuChecked; }
    const std::vector<int>& GetLastMenuItems() const { return m_lastMenuItems; }

private:
    struct ReplaySaved {
        float step = 0.0f;
        float width = 0.0f;
        bool wholeHistory = false;
    } m_replaySaved;
    ZoomRecord m_zoomRecord;
    std::unique_ptr<ZoomRecord> m_pReplacedZoom;
    int m_nLastMenu = 0;
    bool m_bFrameMenuShown = false;
    int m_nLastMenuChecked = 0;
    std::vector<int> m_lastMenuItems;
    // Hands a record to the page as the view's key message would.
    void SendZoomRecord(std::uint32_t key, const ZoomRecord& record);
    // Shows the menu through the view (or the page dispatcher for the figure menus).
    int ShowFigureMenu(int menuId, int x, int y, bool lock);
    // The bar count and end of the current mouse selection; false without one.
    bool SelectionRange(int* start, int* end, int* count) const;
    void FillStatTexts(std::vector<std::string>* texts, int start, int count) const;

    // --- bar marks, info mines and time lines ---
public:
    // The mark tip of the band under the point at bar b (ex-rights or pick, memo, info mine);
    // 1 when a tip was made.
    int GetMarkTipText(TipTextInfo* tip, int bar, plat::Point point);
    // A double click on a mark band opens what the mark names; true when it did.
    bool OnMarkBandDblClk(plat::Point point);
    // Dotted lines at the time-axis labels (at least 20 px apart) and at the day, month and
    // year boundaries (only with intervalLines).
    virtual void DrawTimeAxisGrid(plat::Dc* dc);
    virtual void DrawTimeIntervalLines(plat::Dc* dc);
    // The page's grid-line and interval-line switches.
    std::uint8_t gridLines = 0;
    std::int32_t intervalLines = 0;
    // The band of the point for bar b: 1 ex-rights, 2 memo, 3 info, 0 none.
    static constexpr int kBandExRights = 1;
    static constexpr int kBandMemo = 2;
    static constexpr int kBandInfo = 3;
    int MarkBandAt(int bar, plat::Point point) const;
    // The bar (page index) whose slot holds x, or the bar under the point in the figure's exact
    // test; -1 over none.
    int GetBarAtX(int x) const;
    int GetPageBarAt(int x, int y, bool exact) const;

private:
    // Bar b when it has a mark list with a wanted flag, else the first such bar of b - 3 ..
    // b + 2; b when none has one.
    int FindMarkedBar(int bar, std::int32_t wanted) const;
    void DrawDottedLines(plat::Dc* dc, bool labels);
};

// The packed date of a calendar time for a period type (1-5 minute form, 6-9 day form; 0
// otherwise) and back.
std::uint32_t PackPeriodDate(int type, const plat::DateTime& t);
void UnpackPeriodDate(int type, std::uint32_t packed, plat::DateTime* t);

// The page's main K-line figure (object id 0x20000) among the painter's figures; null for none.
CDrawTechKLine* FindMainKLineFigure(const CKtLinear* painter);

// The formula window the technical-analysis page opened; 0 while there is none.
plat::WindowId& FormulaWindowHandle();

