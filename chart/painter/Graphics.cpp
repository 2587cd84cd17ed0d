// The painter's data, layout and mapping.
#include "chart/painter/Graphics.h"

#include <cmath>
#include <utility>

#include "chart/figures/KtMinuteFigure.h"
#include "chart/figures/TechAnalysisObj.h"
#include "chart/objects/DragObjManager.h"
#include "chart/painter/GraphicsSupport.h"
#include "chart/painter/SegmentHit.h"
#include "platform/base/Archive.h"

using namespace gfx_support;

namespace {

std::unique_ptr<ColorProperty*[]> GfxOneEntry(const char* name)
{
    auto slot = std::make_unique<ColorProperty*[]>(1);
    slot[0] = NamedColor(name);
    return slot;
}

ColorProperty GfxEntryCopy(const std::unique_ptr<ColorProperty*[]>& slot)
{
    if (slot && slot[0])
        return *slot[0];
    return ColorProperty{};
}

} // namespace

plat::LogFont& CGraphics::DefaultLogFont()
{
    static plat::LogFont lf = [] {
        plat::LogFont f;
        f.height = 0;
        f.width = 0;
        f.weight = 400;
        f.charSet = 1;
        f.faceName = "宋体";
        return f;
    }();
    return lf;
}

CGraphics::CGraphics(CKtMinuteFigure* owner)
{
    m_aLevels.clear();
    m_rcMargin = {};
    for (SideMetrics& side : m_side)
        side = {};
    m_rcTitle = {};
    m_mark = {0, 0, -1};
    m_pLinkedFigures = nullptr;
    m_pLinkGroups = nullptr;
    SetFractions(0, 0, 1, 1);
    m_ppBackColor = GfxOneEntry("图形背景");
    m_ppGridVColor = GfxOneEntry("分时图，网格竖线");
    m_ppGridHColor = GfxOneEntry("分时图，网格横线");
    m_ppFrameColor = GfxOneEntry("图形边框线");
    m_ppTickColor = GfxOneEntry("图形坐标刻度线");
    m_ppScaleTextColor = GfxOneEntry("日线纵坐标文本");
    m_ppTitleColor = GfxOneEntry("图形标题");
    m_nXDivisions = 50;
    m_nYDivisions = 50;
    m_nGridColumns = 10;
    m_nGridRows = 10;
    m_bLegendMode = 0;
    m_bKeepDC = 0;
    m_nScaleKind = 0;
    m_rcPlot = {};
    m_rcFigure = {};
    m_plot = {m_rcPlot.left, m_rcPlot.right, m_rcPlot.top, m_rcPlot.bottom, 0, 0};
    m_nXLabelEvery = 5;
    m_nYLabelEvery = 5;
    SetXAxis(0, 0, 1, 0, 1, 0, 0);
    SetValueRange(0, 0, 1, 0, 1, 0, 0);
    SetTickLengths(3, 3, 3, 4);
    m_side[0] = {66, 45, 70};
    m_side[1] = {20, 20, 30};
    m_side[2] = {50, 35, 60};
    m_side[3] = {23, 20, 30};
    m_dwState = kGfxInitialState;
    m_nSelectedId = -1;
    m_nDrawOption = 0;
    m_bIntegerScale = 0;
    m_bFixedTextRestore = 0;
    DefaultLogFont();
    m_pOwner = owner;
}

CGraphics::~CGraphics() = default;

int CGraphics::HitTest(unsigned flags, const plat::Point* pt, const plat::Rect* rc, int id, int, int)
{
    if (flags & (kHitStop1 | kHitStop2 | kHitStop3))
        return 2;
    if (!pt || !rc)
        return 0;
    plat::Rect r = *rc;
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    if (flags & kHitLabelBands)
        return HitTestLabelBand(flags, *pt, r, id);
    if (flags & (kHitRectA | kHitRectB | kHitRectC))
        return r.contains(*pt) ? 1 : 0;
    // The segment's own end points: the normalised corners would turn a rising segment into
    // the falling diagonal of its box.
    return IsNearSegment({rc->left, rc->top}, {rc->right, rc->bottom}, *pt) ? 1 : 0;
}

int CGraphics::HitTestLabelBand(unsigned flags, const plat::Point& pt, const plat::Rect& r, int id)
{
    CTechAnalysisObj* object = m_pOwner ? m_pOwner->GetTechAnalysisObj() : nullptr;
    if (!object)
        return 0;
    constexpr int kBandHeight = 16;
    const plat::Rect below{r.left, r.bottom, r.right, r.bottom + kBandHeight};
    const plat::Rect above{r.left, r.top - kBandHeight, r.right, r.top};
    plat::Rect band;
    std::uint32_t mark = 0;
    if (object->TestStyle(kTechStyleTradeMarker)) {
        band = below;
        mark = kTechStyleBandBelowMark;
    } else if (object->TestStyle(kTechStyleSignals)) {
        if (object->GetLineCount() == id + 1)
            band = above;
        else if (object->GetLineCount() == id + 2)
            band = below;
        else
            return 0;
        mark = kTechStyleBandAboveMark;
    } else if (object->TestStyle(kTechStyleRecolour)) {
        band = below;
        mark = kTechStyleBandOtherMark;
    } else {
        return 0;
    }
    // Borders included.
    if (pt.x < band.left || pt.x > band.right || pt.y < band.top || pt.y > band.bottom)
        return 0;
    if (!(flags & kHitNoSelect))
        object->AddStyle(mark);
    return 1;
}

bool CGraphics::Serialize(plat::Archive& ar) { return ar.isStoring(); }

void CGraphics::BeginDraw(plat::Dc* dc)
{
    m_labelsClearOf.clear();
    std::erase_if(m_axisLabels, [](const AxisLabel& label) { return label.side == kNoteSide; });
    if (!m_bKeepDC) {
        m_pDC = dc;
        if (m_pDC)
            m_nOldBkMode = m_pDC->setBkMode(plat::TRANSPARENT);
    }
    if (!m_pDC)
        return;
    if (TestState(kGfxFillBack)) {
        // Outlined with whatever pen the context holds, as the callers expect.
        plat::BrushSelect brush(*m_pDC, plat::Brush(EntryColor(m_ppBackColor[0])));
        m_pDC->rectangle(m_rcWhole);
    }
    if (TestState(kGfxFrameRect)) {
        plat::PenSelect pen(*m_pDC, EntryPen(m_ppFrameColor[0]));
        DrawRectOutline(m_rcFigure.left, m_rcFigure.top, m_rcFigure.right, m_rcFigure.bottom);
    }
}

void CGraphics::EndDraw()
{
    if (m_pDC)
        m_pDC->setBkMode(m_nOldBkMode);
    m_pDC = nullptr;
}

void CGraphics::SetValueRange(double min, double max, double, double base, int unitDivisor, int decimals, int)
{
    // A bound that is a no-value marker, or no number, is no range: the scales stay empty
    // rather than labelled with the marker.
    if (!IsChartValue(min) || !IsChartValue(max))
        min = max = 0.0;
    m_dMin = min;
    m_dMax = max;
    if (base != -1.0 && base != 2147483647.0)
        m_dBaseValue = base;
    if (unitDivisor != -1)
        m_nUnitDivisor = unitDivisor;
    if (decimals != -1)
        m_nDecimals = decimals;
}

void CGraphics::SetXAxis(double from, double to, double, double start, int step, int decimals, int)
{
    if (from != -1.0)
        m_dXFrom = from;
    if (to != -1.0)
        m_dXTo = to;
    if (start != -1.0)
        m_dXStart = start;
    if (step != -1)
        m_nXStep = step;
    if (decimals != -1)
        m_nXDecimals = decimals;
}

SideMetrics* CGraphics::GetDrawProperty(int kind)
{
    const int side = kind & 0xFF;
    return side >= 0 && side < 4 ? &m_side[side] : nullptr;
}

void CGraphics::SetDrawProperty(const SideMetricsUpdate& record)
{
    if (SideMetrics* side = GetDrawProperty(record.kind))
        *side = record.metrics;
}

void CGraphics::SetTickLengths(std::uint8_t left, std::uint8_t top, std::uint8_t right, std::uint8_t bottom)
{
    m_tickLen[0] = left;
    m_tickLen[1] = top;
    m_tickLen[2] = right;
    m_tickLen[3] = bottom;
}

void CGraphics::SetXDivisions(int n)
{
    m_nXDivisions = n * m_nXLabelEvery;
    m_nGridColumns = n;
}

void CGraphics::SetYDivisions(int n)
{
    m_nYDivisions = n * m_nYLabelEvery;
    m_nGridRows = n;
}

void CGraphics::SetGridColors(const ColorProperty* vertical, const ColorProperty* horizontal)
{
    m_ppGridVColor[0] = const_cast<ColorProperty*>(vertical);
    m_ppGridHColor[0] = const_cast<ColorProperty*>(horizontal);
}

void CGraphics::SetScaleTextColor(const ColorProperty* entry)
{
    if (entry)
        m_ppScaleTextColor[0] = const_cast<ColorProperty*>(entry);
}

ColorProperty CGraphics::GetBackColor() const { return GfxEntryCopy(m_ppBackColor); }
ColorProperty CGraphics::GetGridVColor() const { return GfxEntryCopy(m_ppGridVColor); }
ColorProperty CGraphics::GetFrameColor() const { return GfxEntryCopy(m_ppFrameColor); }
ColorProperty CGraphics::GetTickColor() const { return GfxEntryCopy(m_ppTickColor); }
ColorProperty CGraphics::GetScaleTextColor() const { return GfxEntryCopy(m_ppScaleTextColor); }

void CGraphics::AddLevel(double v, bool clear)
{
    if (clear)
        m_aLevels.clear();
    else
        m_aLevels.push_back(v);
}

CKtBase* CGraphics::GetOwnerPage() const { return m_pOwner ? m_pOwner->GetParent() : nullptr; }

bool CGraphics::IsIntradayOwner() const
{
    return m_pOwner && (m_pOwner->GetFigureKindFlags() & kFigureIntraday);
}

bool CGraphics::IsMultiDayPage() const
{
    const CKtBase* page = GetOwnerPage();
    return page && page->HasStyle(kPageStyleMultiDay);
}

bool CGraphics::IsTickPage() const
{
    const CKtBase* page = GetOwnerPage();
    return page && page->HasStyle(kPageStyleTick);
}

bool CGraphics::IsOverlayMode() const
{
    if (TestState(kGfxPlainValues) || !m_pOwner)
        return false;
    if (!m_pLinkGroups || m_pLinkGroups->empty()) {
        const CKtBase* page = GetOwnerPage();
        return page && page->InOverlayPane(m_pOwner);
    }
    const CDragObjManager* first = m_pLinkGroups->front();
    return first && first->Contains(m_pOwner->GetObjectId());
}

// --- layout and mapping ---

void CGraphics::SetFractions(double left, double top, double right, double bottom)
{
    m_dFracLeft = left;
    m_dFracTop = top;
    m_dFracRight = right;
    m_dFracBottom = bottom;
}

void CGraphics::SetMargins(int left, int top, int right, int bottom)
{
    m_rcMargin.left = TestState(kGfxLeftMargin) ? left : 0;
    m_rcMargin.top = TestState(kGfxTopMargin) ? top : 0;
    m_rcMargin.right = TestState(kGfxRightMargin) ? right : 0;
    m_rcMargin.bottom = TestState(kGfxBottomMargin) ? bottom : 0;
}

plat::Rect* CGraphics::CalcMargins(MarginQuery* q, unsigned figureFlags, plat::Dc* dc)
{
    // Measuring the sides from the fonts belongs to the float painter, which calls this after.
    const bool intraday = figureFlags & kFigureIntraday;
    m_rcMargin.left = TestState(kGfxLeftMargin) ? m_side[0].size : 0;
    if (q)
        q->second = m_side[0].second + (intraday ? 1 : 3);
    if (!TestState(kGfxTopMargin))
        m_rcMargin.top = TestState(kGfxTopLabel) ? m_side[1].size : 0;
    if (TestState(kGfxRightMargin))
        m_rcMargin.right = intraday ? m_side[2].size : m_rcMargin.left;
    else
        m_rcMargin.right = 0;
    m_rcMargin.bottom = TestState(kGfxBottomMargin) ? m_side[3].size + 1 : 0;
    return &m_rcMargin;
}

void CGraphics::SetDrawRect(const plat::Rect& whole)
{
    m_rcWhole = whole;
    const double dx = whole.right - whole.left;
    const double dy = whole.bottom - whole.top;
    m_rcFigure.left = whole.left + int(dx * m_dFracLeft);
    m_rcFigure.top = whole.top + int(dy * m_dFracTop);
    m_rcFigure.right = whole.right - int(dx * (1 - m_dFracRight));
    m_rcFigure.bottom = whole.bottom - int(dy * (1 - m_dFracBottom));

    m_rcPlot.left = m_rcFigure.left + m_rcMargin.left;
    m_rcPlot.right = m_rcFigure.right - m_rcMargin.right;
    m_rcPlot.top = m_rcFigure.top + m_rcMargin.top;
    m_rcPlot.bottom = m_rcFigure.bottom - m_rcMargin.bottom;
    m_plot = {m_rcPlot.left, m_rcPlot.right, m_rcPlot.top, m_rcPlot.bottom, m_rcPlot.right - m_rcPlot.left,
              m_rcPlot.bottom - m_rcPlot.top};

    m_dXPerPixel = m_plot.width != 0 ? (m_dMapRight - m_dMapLeft) / m_plot.width : 0.0;
    m_dYPerPixel = m_plot.height != 0 ? (m_dMapTop - m_dMapBottom) / m_plot.height : 0.0;
    m_nMinSide = m_plot.height < m_plot.width ? m_plot.height : m_plot.width;
    m_rcTitle.top = m_rcFigure.top + 1;
    m_rcTitle.bottom = m_rcFigure.top + m_side[1].size - 1;
}

plat::Point CGraphics::ValueToPoint(double x, double y)
{
    plat::Point p;
    p.x = m_dXPerPixel != 0.0 ? int((x - m_dMapLeft) / m_dXPerPixel) + m_plot.left : 0;
    p.y = m_dYPerPixel != 0.0 ? int(m_plot.bottom - (y - m_dMapBottom) / m_dYPerPixel) : 0;
    if (p.y <= m_plot.top)
        p.y = m_plot.top + 1;
    else if (p.y >= m_plot.bottom)
        p.y = m_plot.bottom - 1;
    m_ptLast = p;
    return p;
}

int CGraphics::ValueToY(double v) const
{
    const double min = m_dMin, max = m_dMax;
    const double h = m_plot.height;
    if (std::isnan(v))
        return -1;
    if (min <= max) {
        if (v > max || v < min)
            return -1;
    } else if (v > min || v < max) {
        return -1;
    }
    if (m_nScaleKind == 4 || m_nScaleKind == 5) {
        // No logarithm of a value or range bottom at or below zero: out of range.
        if (v <= 0 || min <= 0 || max <= 0)
            return -1;
        const auto lg = [this](double a) { return m_nScaleKind == 4 ? std::log10(a) : std::log(a); };
        if (max != min)
            return int(h * (lg(v) - lg(min)) / (lg(max) - lg(min)));
        return int(h * (lg(v) - lg(min)) + 0.5);
    }
    if (max != min)
        return int(h * (v - min) / (max - min));
    return int(h * (v - min) + 0.5);
}
