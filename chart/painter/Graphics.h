// The painter's engine: rectangles, value range, scale kinds, mapping, frame, axes, scales,
// grid and the small drawing primitives of every time-axis figure.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/paint/Color.h"
#include "platform/paint/Font.h"
#include "platform/paint/Geometry.h"
#include "chart/painter/TechDrawRequest.h"

namespace plat {
class Archive;
class Dc;
}
class CDragObjManager;
class CKtBase;
namespace formula {
struct DoubleValue;
struct HolderRecord;
}
class CKtMinuteFigure;
class AnalisysObjData;
struct ColorProperty;
struct MoveCostColors;
struct MoveCostState;

// State word bits of the painter.
inline constexpr std::uint32_t kGfxLeftTexts = 0x00000010;
inline constexpr std::uint32_t kGfxTopFlag = 0x00000020;
inline constexpr std::uint32_t kGfxRightTexts = 0x00000040;
inline constexpr std::uint32_t kGfxBottomAxis = 0x00000080;
inline constexpr std::uint32_t kGfxTopLabel = 0x00000100;
inline constexpr std::uint32_t kGfxBottomLabel = 0x00000200;
inline constexpr std::uint32_t kGfxTrendMode = 0x00000400;
inline constexpr std::uint32_t kGfxFillBack = 0x00000800;
inline constexpr std::uint32_t kGfxFrameRect = 0x00001000;
inline constexpr std::uint32_t kGfxZeroLine = 0x00002000;
inline constexpr std::uint32_t kGfxAlternateGrid = 0x00004000;
inline constexpr std::uint32_t kGfxTimeAxis = 0x00008000;
inline constexpr std::uint32_t kGfxLeftMargin = 0x00010000;
inline constexpr std::uint32_t kGfxTopMargin = 0x00020000;
inline constexpr std::uint32_t kGfxRightMargin = 0x00040000;
inline constexpr std::uint32_t kGfxBottomMargin = 0x00080000;
inline constexpr std::uint32_t kGfxMarkRect = 0x00100000;
inline constexpr std::uint32_t kGfxNoFirstDivision = 0x00800000;
inline constexpr std::uint32_t kGfxNoLastDivision = 0x01000000;
inline constexpr std::uint32_t kGfxPlainValues = 0x02000000;
inline constexpr std::uint32_t kGfxInitialState = 0x00050010;

// Page styles of the owner's page that change the time axis.
inline constexpr std::uint32_t kPageStyleMultiDay = 0x200000;
inline constexpr std::uint32_t kPageStyleTick = 0x400000;

// Figure kind flag: an intraday figure.
inline constexpr std::uint32_t kFigureIntraday = 0x1;

// Global display options the grid reads.
inline constexpr std::uint32_t kOptGridHOther = 0x2;
inline constexpr std::uint32_t kOptGridV = 0x8;
inline constexpr std::uint32_t kOptGridHIntraday = 0x10;
inline constexpr std::uint32_t kOptPriceLineGradient = 0x80000000;

// The no-value markers of every series.
inline constexpr std::int32_t kChartNoValue = 2147483647;
inline constexpr std::int32_t kChartMissing = -2147483647 - 1;

// A value a chart may show: neither marker (finance and real-time functions give the second
// when the host has no data) nor a value that is no number.
inline bool IsChartValue(double v)
{
    return std::isfinite(v) && v != double(kChartNoValue) && v != double(kChartMissing);
}

// Flags of the rectangle hit test.
inline constexpr unsigned kHitRectA = 0x4;
inline constexpr unsigned kHitStop1 = 0x10;
inline constexpr unsigned kHitStop2 = 0x20;
inline constexpr unsigned kHitStop3 = 0x40;
inline constexpr unsigned kHitRectC = 0x80;
inline constexpr unsigned kHitRectB = 0x200;
inline constexpr unsigned kHitLabelBands = 0x40000;
inline constexpr unsigned kHitNoSelect = 0x4000;

// Font kinds of the painter.
enum GfxFontKind : int {
    kFontBottomAxis = 4,
    kFontScale = 5,
    kFontScaleMeasure = 6,
    kFontCornerNote = 8,
    kFontTrendRight = 9,
    kFontMultiplier = 10,
    kFontTitle = 11,
    kFontExtreme = 12,
};

// One side's metrics: the margin width and two values the figures read.
struct SideMetrics {
    std::int32_t size = 0;
    std::int32_t second = 0;
    std::int32_t third = 0;
};

// A side record with the side it belongs to (low byte of kind).
struct SideMetricsUpdate {
    SideMetrics metrics;
    std::int32_t kind = 0;
};

// What CalcMargins hands back besides the margins: the second value is the text line height.
struct MarginQuery {
    std::int32_t first = 0;
    std::int32_t second = 0;
};

// The plot area as the drawing code reads it.
struct PlotArea {
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t top = 0;
    std::int32_t bottom = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Mark range of the K-line drawing; the third value -1 when no mark is set.
struct MarkRange {
    std::int32_t first = 0;
    std::int32_t second = 0;
    std::int32_t third = -1;
};

class CGraphics {
public:
    explicit CGraphics(CKtMinuteFigure* owner);
    ~CGraphics();
    CGraphics(const CGraphics&) = delete;
    CGraphics& operator=(const CGraphics&) = delete;

    // --- virtual, in slot order ---
    virtual bool SetMapRange(double left, double bottom, double right, double top) = 0;
    virtual void DrawBottomAxis();
    virtual void DrawLeftScale();
    virtual void DrawRightScale();
    virtual void DrawLeftTrendScale();
    virtual void DrawRightTrendScale();
    virtual void DrawGrid();
    virtual void DrawExtra() {}
    virtual void Update() {}
    virtual void DrawStyledLine(int x1, int y1, int x2, int y2, int penWidth, int penStyle);
    // 2 to stop testing; else 1 when the point hits the rectangle (rectangle flags) or the
    // segment between its corners, 0 when not.
    virtual int HitTest(unsigned flags, const plat::Point* pt, const plat::Rect* rc, int id, int, int);
    virtual void DrawLegendItem(plat::Color color, int row, const char* text);
    virtual bool Serialize(plat::Archive& ar);
    virtual plat::Point ValueToPoint(double x, double y);

    // --- state and settings ---
    void AddState(std::uint32_t mask) { m_dwState |= mask; }
    void RemoveState(std::uint32_t mask) { m_dwState &= ~mask; }
    std::uint32_t TestState(std::uint32_t mask) const { return m_dwState & mask; }
    void BeginDraw(plat::Dc* dc);
    void EndDraw();
    plat::Dc* GetDC() const { return m_pDC; }

    void SetValueRange(double min, double max, double spare, double base, int unitDivisor, int decimals,
                       int spare2);
    void SetXAxis(double from, double to, double spare, double start, int step, int decimals, int spare2);
    SideMetrics* GetDrawProperty(int kind);
    void SetDrawProperty(const SideMetricsUpdate& record);
    void SetTickLengths(std::uint8_t left, std::uint8_t top, std::uint8_t right, std::uint8_t bottom);
    void SetTextAlign(int h, int v)
    {
        m_nTextHAlign = h;
        m_nTextVAlign = v;
    }
    void SetXDivisions(int n);
    void SetYDivisions(int n);
    void SetGridColumns(int n) { m_nGridColumns = n; }
    void SetGridRows(int n) { m_nGridRows = n; }
    int GetGridRows() const { return m_nGridRows; }
    void SetGridColors(const ColorProperty* vertical, const ColorProperty* horizontal);
    // The entry the scale texts are drawn in; null keeps the current one.
    void SetScaleTextColor(const ColorProperty* entry);
    void SetLegendMode(std::uint8_t on) { m_bLegendMode = on; }
    void SetKeepDC(std::uint8_t on) { m_bKeepDC = on; }
    void SetSelectedId(std::int16_t id) { m_nSelectedId = id; }
    bool IsSelectedId(int id) const { return m_nSelectedId == std::int16_t(id); }
    bool HasSelectedLine() const { return !IsSelectedId(-1); }
    void SetScaleKind(int kind) { m_nScaleKind = kind; }
    bool IsScaleKind(int kind) const { return m_nScaleKind == kind; }
    void SetIntegerScale(bool on) { m_bIntegerScale = on ? 1 : 0; }
    void SetFixedTextRestore(bool on) { m_bFixedTextRestore = on ? 1 : 0; }
    void SetTrendBase(double base) { m_dTrendBase = base; }
    ColorProperty GetBackColor() const;
    ColorProperty GetGridVColor() const;
    ColorProperty GetFrameColor() const;
    ColorProperty GetTickColor() const;
    ColorProperty GetScaleTextColor() const;
    void AddLevel(double v, bool clear);
    bool IsRangeSet() const { return !(m_dMin == 0.0 && m_dMax == 0.0); }
    double GetRangeMin() const { return m_dMin; }
    double GetRangeMax() const { return m_dMax; }
    // What maps values to points (plot, range, scale kind and map): two painters with the same
    // facts map every value alike.
    std::vector<double> MappingFacts() const
    {
        return {double(m_plot.left), double(m_plot.right), double(m_plot.top), double(m_plot.bottom),
                m_dMin,          m_dMax,           double(m_nScaleKind), m_dXPerPixel,
                m_dYPerPixel,    m_dMapLeft,       m_dMapBottom};
    }
    // The chart page of the owner figure; null without owner or page.
    CKtBase* GetOwnerPage() const;
    CKtMinuteFigure* GetOwner() const { return m_pOwner; }
    // Whether bar n of the owner's K-line data rises; false without owner or data.
    bool IsUpBar(int n) const;

    // --- layout and mapping ---
    void SetFractions(double left, double top, double right, double bottom);
    void SetMargins(int left, int top, int right, int bottom);
    plat::Rect* CalcMargins(MarginQuery* q, unsigned figureFlags, plat::Dc* dc);
    void SetDrawRect(const plat::Rect& whole);
    int ValueToY(double v) const;
    plat::Rect* GetMarginRef() { return &m_rcMargin; }
    // The value axis's price divisor (0 none) and its decimals.
    void GetPriceScale(std::int32_t* divisor, std::int32_t* decimals) const
    {
        if (divisor) *divisor = m_nUnitDivisor;
        if (decimals) *decimals = m_nDecimals;
    }
    const plat::Rect& GetPlotRect() const { return m_rcPlot; }
    const PlotArea& GetPlot() const { return m_plot; }
    const plat::Rect& GetFigureRect() const { return m_rcFigure; }
    const plat::Rect& GetWholeRect() const { return m_rcWhole; }
    // The mark rectangle as it is kept (its top and bottom follow the title strip).
    plat::Rect GetMarkRectRaw() const { return m_rcTitle; }
    // The plot area as a rectangle.
    plat::Rect GetDrawRect() const { return {m_plot.left, m_plot.top, m_plot.right, m_plot.bottom}; }
    plat::Point GetLastPoint() const { return m_ptLast; }

    // The page's figures and panes as the page gave them; null when none.
    const std::vector<CKtBase*>* GetLinkedFigures() const { return m_pLinkedFigures; }
    const std::vector<CDragObjManager*>* GetDragManagers() const { return m_pLinkGroups; }
    // The horizontal reference lines of the figure's formula (drawn with the grid).
    void ClearReferenceValues() { m_aReferenceValues.clear(); }
    void AddReferenceValue(double v) { m_aReferenceValues.push_back(v); }
    const std::vector<double>& GetReferenceValues() const { return m_aReferenceValues; }
    // The two value-axis offsets in pixels an axis drag moves (0 the lower, 1 the upper).
    int GetAxisOffset(int which) const { return which == 0 || which == 1 ? m_nAxisOffsets[which] : 0; }
    void ShiftAxisOffset(int which, int pixels)
    {
        if (which == 0 || which == 1)
            m_nAxisOffsets[which] += pixels;
    }

    // --- primitives ---
    void DrawLine(int x1, int y1, int x2, int y2, int dotStep, const ColorProperty* entry);
    void DrawDottedLine(int x1, int y1, int x2, int y2, int step, plat::Color color);
    void DrawRectOutline(int left, int top, int right, int bottom);
    void DrawText(int x, int y, const char* text, int flags);
    std::string FormatValue(int decimals, double v) const;
    int MeasureScaleText(plat::Dc* dc, bool packed);
    static std::string MultiplierText(int m);
    void DrawBottomNote(const char* text, int side);
    void DrawCornerNote(const char* text, bool bottom);
    // The boxes the two notes take (the painter's DC between BeginDraw and EndDraw).
    plat::Rect BottomNoteBox(const char* text, int side) const;
    plat::Rect CornerNoteBox(const char* text, bool bottom) const;
    // The axis texts of this frame leave the box free (a note drawn there after them).
    void KeepLabelsClearOf(const plat::Rect& box) { m_labelsClearOf.push_back(box); }
    void DrawFrame(plat::Dc* dc);

    // The thinning multiplier k of the time columns (1 in the multi-day and tick displays).
    int TimeColumnMultiplier() const;
    // The power of ten a scale is divided by for a packed widest text against a side size; 1
    // when it fits.
    static int ScaleMultiplierFor(int packedMeasure, int sideSize);
    // The step of an integer scale of n label rows over top.
    static std::int64_t IntegerScaleStep(double top, int n);
    std::int32_t GetIntScaleTop() const { return m_nIntScaleTop; }

    // The font of a kind (an entry of the settings object); null when the entry is missing.
    static plat::Font* FontOfKind(int kind);
    // The shared default font description of the legend texts.
    static plat::LogFont& DefaultLogFont();

    // A text of an axis as its last frame drew it: side 0 left, 1 right, 3 bottom, 5 an axis's
    // note; the box it covers.
    static constexpr int kNoteSide = 5;
    struct AxisLabel {
        int side = 0;
        plat::Rect box;
        std::string text;
    };
    const std::vector<AxisLabel>& GetAxisLabels() const { return m_axisLabels; }

    // Every text drawn goes to this probe as well (tests read the labels from it).
    using TextProbe = std::function<void(int x, int y, const std::string& text, plat::Color color)>;
    void SetTextProbe(TextProbe probe) { m_textProbe = std::move(probe); }

    // --- moving cost distribution ---
    // One layer's number and colour.
    struct MoveCostParam {
        std::int8_t nIndex = 0;
        plat::Color clrLayer = 0;
    };
    // The distribution of the float capital over the price rows for the bar; 1 when computed.
    int CalcMoveCost(AnalisysObjData* data, MoveCostState* state, int, int, int bar);
    // Draws the distribution with its legend and summary; 1 when drawn.
    int DrawMoveCost(MoveCostState* state, MoveCostColors* colors, const plat::Rect* textRect, int, int,
                     CKtMinuteFigure* figure);

protected:
    // The label bands of the owner's indicator object around the rectangle: 1 inside, which
    // marks the band in the object unless the test is without selecting.
    int HitTestLabelBand(unsigned flags, const plat::Point& pt, const plat::Rect& r, int id);
    // Hands a text drawn some other way than DrawText to the probe.
    void ReportText(int x, int y, const std::string& text, plat::Color color) const
    {
        if (m_textProbe)
            m_textProbe(x, y, text, color);
    }
    // The vertical scales show percent against the base value (owner in the first link group).
    bool IsOverlayMode() const;
    bool IsIntradayOwner() const;
    bool IsMultiDayPage() const;
    bool IsTickPage() const;
    // The time text of a time-axis value from the owner's page; empty without a page.
    std::string TimeText(double value, int kind) const;
    void DrawScaleText(int x, int y, const std::string& text, plat::Color* color, int flags = 0);
    // Where DrawText puts the top of a text of that height given for y (alignment, kept inside
    // the figure while an axis draws).
    int PlacedTextTop(int y, int height) const;
    plat::Color CompareColor(double v, double base) const;
    int ScaleMultiplier(int sideSize);
    // Walks the rows of a vertical scale: short ticks from shortFrom on the unlabelled rows,
    // the end labels dropped by the state, long ticks from longFrom on the others, all to
    // edge; label draws a kept row's text and answers the row's y (the log kinds move it).
    using ScaleRowLabel = std::function<int(int i, int y)>;
    void WalkScaleRows(int shortFrom, int longFrom, int edge, const ScaleRowLabel& label,
                       const std::function<void(int y)>& droppedLast);
    // While a walk draws its labels: the y of the last label drawn; a label closer to it than a
    // text's height would overlap it (a short pane's rows) and is skipped.
    bool m_bScaleWalk = false;
    int m_nScaleLastY = 0;
    bool m_bScaleDrawn = false;

    std::int32_t m_nIntScaleTop = 0;
    std::int32_t m_bIntegerScale = 0;
    std::int32_t m_bFixedTextRestore = 0;
    plat::Rect m_rcPlot;
    std::uint8_t m_bKeepDC = 0;
    std::int32_t m_nOldBkMode = 0;
    std::uint32_t m_dwState = kGfxInitialState;
    std::int16_t m_nSelectedId = -1;
    double m_dMin = 0.0;
    double m_dMax = 0.0;
    double m_dBaseValue = 0.0;
    std::int32_t m_nUnitDivisor = 1;
    std::int32_t m_nDecimals = 0;
    double m_dTrendBase = 0.0;
    std::vector<double> m_aLevels;
    double m_dXFrom = 0.0;
    double m_dXTo = 0.0;
    double m_dXStart = 0.0;
    std::int32_t m_nXStep = 1;
    std::int32_t m_nXDecimals = 0;
    std::unique_ptr<ColorProperty*[]> m_ppBackColor;
    std::unique_ptr<ColorProperty*[]> m_ppGridVColor;
    std::unique_ptr<ColorProperty*[]> m_ppGridHColor;
    std::unique_ptr<ColorProperty*[]> m_ppFrameColor;
    std::unique_ptr<ColorProperty*[]> m_ppTickColor;
    std::unique_ptr<ColorProperty*[]> m_ppScaleTextColor;
    std::unique_ptr<ColorProperty*[]> m_ppTitleColor;
    double m_dXPerPixel = 0.0;
    double m_dYPerPixel = 0.0;
    double m_dMapLeft = 0.0;
    double m_dMapBottom = 0.0;
    double m_dMapRight = 0.0;
    double m_dMapTop = 0.0;
    double m_dFracLeft = 0.0;
    double m_dFracTop = 0.0;
    double m_dFracRight = 1.0;
    double m_dFracBottom = 1.0;
    std::int32_t m_nMinSide = 0;
    std::int32_t m_nTextHAlign = 0;
    std::int32_t m_nTextVAlign = 0;
    std::uint8_t m_bLegendMode = 0;
    std::int32_t m_nScaleKind = 0;
    plat::Rect m_rcMargin;
    SideMetrics m_side[4];
    // The page's figures and its overlay groups; the page owns both.
    const std::vector<CKtBase*>* m_pLinkedFigures = nullptr;
    const std::vector<CDragObjManager*>* m_pLinkGroups = nullptr;
    int m_nAxisOffsets[2] = {0, 0};
    std::vector<double> m_aReferenceValues;
    CKtMinuteFigure* m_pOwner = nullptr;
    plat::Rect m_rcFigure;
    plat::Rect m_rcWhole;
    plat::Rect m_rcHistoryBack;
    plat::Dc* m_pDC = nullptr;
    std::int32_t m_nDrawOption = 0;
    plat::Point m_ptLast;
    plat::Rect m_rcTitle;
    PlotArea m_plot;
    std::int32_t m_nXDivisions = 50;
    std::int32_t m_nYDivisions = 50;
    std::int32_t m_nGridColumns = 10;
    std::int32_t m_nGridRows = 10;
    std::uint8_t m_tickLen[4] = {3, 3, 3, 4};
    std::int32_t m_nXLabelEvery = 5;
    std::int32_t m_nYLabelEvery = 5;
    MarkRange m_mark;

private:
    TextProbe m_textProbe;
    // The side whose texts DrawText keeps in m_axisLabels; -1 while no axis is drawn.
    int m_nLabelSide = -1;
    std::vector<AxisLabel> m_axisLabels;
    std::vector<plat::Rect> m_labelsClearOf;

protected:
    // Starts keeping the texts of a side afresh (-1 stops keeping; 4 is the title strip).
    void KeepAxisLabels(int side);
    // Keeps the texts of the title strip while it lives.
    struct TitleLabelScope {
        explicit TitleLabelScope(CGraphics& painter) : m_painter(painter) { m_painter.KeepAxisLabels(4); }
        ~TitleLabelScope() { m_painter.KeepAxisLabels(-1); }
        TitleLabelScope(const TitleLabelScope&) = delete;
        TitleLabelScope& operator=(const TitleLabelScope&) = delete;
        CGraphics& m_painter;
    };

private:
    // The outline points of the cost distribution, kept between paints.
    std::vector<plat::Point> m_moveCostOutline;

    // --- formula draw records and whole-plot graphics ---
public:
    // Draws one draw record of a formula line from the points the technique drawing prepared.
    void DrawFormulaRecord(const TechDrawRequest& request, int groupIndex, const TechGroup* group,
                           const ColorProperty* line, plat::Point& a, plat::Point& b,
                           const formula::DoubleValue& value, formula::HolderRecord* record, int& index,
                           float barWidth, float barSpace, const BarPos* x, const TechAuxArray* aux,
                           plat::Point& c, plat::Point& d, const plat::Rect* bar, const BarPos* xArray, int& end,
                           const void* spare);
    // The whole-plot graphics of the auxiliary records; true ends the line's drawing.
    bool DrawOrderBars(const TechDrawRequest& request, int groupIndex, const TechGroup* group,
                       const ColorProperty* line, TechXRef x, TechValueRef value, int* elementIndex, int barWidth,
                       const TechAuxArray* aux, const void* reserved, const plat::Rect& bar);
    // How often the technique drawing changed the rise/fall pen during its last call.
    int GetTechPenChanges() const { return m_nTechPenChanges; }

protected:
    std::int32_t m_nTechPenChanges = 0;
};
