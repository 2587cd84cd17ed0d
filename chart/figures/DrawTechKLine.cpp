// The K-line figure's least part.
#include "chart/figures/DrawTechKLine.h"

#include <algorithm>
#include <vector>

#include "formula/data/KtDataSource.h"
#include "host/PaneHost.h"

namespace {
// Minutes between two division lines of the intraday layout.
constexpr int kIntradayMinutesPerDivision = 30;
} // namespace

CDrawTechKLine::CDrawTechKLine() = default;

CDrawTechKLine::CDrawTechKLine(const plat::Rect& rect, const plat::Rect& margin, int drawStyle)
    : CKtMinuteFigure(rect, margin), m_nDrawStyle(drawStyle)
{
}

CDrawTechKLine::~CDrawTechKLine() = default;

CTechAnalysisObj* CDrawTechKLine::EnsureTechAnalysisObj()
{
    if (!m_pTechObj)
        m_pTechObj = std::make_unique<CTechAnalysisObj>();
    return m_pTechObj.get();
}

void CDrawTechKLine::RecalAxisScalePos(int mode)
{
    if (IsKLineFigure() && !m_bIntradayLayout) {
        RecalcKLineLayout(mode);
        return;
    }
    if (!m_bIntradayLayout) {
        // The moving-cost figure places no bars, but its painter draws the distribution over
        // the figure's rectangle.
        if (m_nDrawStyle & kDrawStyleMoveCost)
            PassLayoutToPainter();
        return;
    }
    const int n = m_nDataCount;
    std::vector<BarPos> bars;
    std::vector<float> divisions;
    if (n > 0) {
        const double span = n > 1 ? double(m_rcFigure.width() - 2) / (n - 1) : 0.0;
        bars.reserve(std::size_t(n) + 1);
        for (int i = 0; i < n; ++i)
            bars.push_back({float(int(m_rcFigure.left + 1 + i * span + 0.5)), i});
        bars.push_back({float(m_rcFigure.right), n});
        divisions.push_back(float(m_rcFigure.left));
        for (int i = kIntradayMinutesPerDivision; i < n - 1; i += kIntradayMinutesPerDivision)
            divisions.push_back(bars[std::size_t(i)].x);
        divisions.push_back(float(m_rcFigure.right));
    }
    SetBarPositions(std::move(bars));
    SetDivisionPositions(std::move(divisions));
}

int CDrawTechKLine::GetBarNumberAt(plat::Point point, bool exact) const
{
    // The page's bar, not the window slot: a scrolled K-line chart starts at m_nStartIndex.
    const int index = GetPageBarAt(point.x, point.y, exact);
    return index < 0 ? -1 : index + 1;
}

int CDrawTechKLine::GetBarXAbs(int index) const
{
    if (IsKLineFigure() && !m_bIntradayLayout) {
        const int slot = index - m_nStartIndex;
        if (index < 0 || index >= m_nDataCount || slot < 0 || slot >= m_nVisibleCount ||
            slot >= int(m_barPositions.size()) - 1)
            return -1;
        return int(m_barPositions[std::size_t(slot)].x);
    }
    for (int i = 0; i < m_nBarCount && i < int(m_barPositions.size()); ++i)
        if (m_barPositions[std::size_t(i)].index == index)
            return int(m_barPositions[std::size_t(i)].x);
    return -1;
}

plat::WindowId& FormulaWindowHandle()
{
    static plat::WindowId handle = 0;
    return handle;
}

// The bars, visible range and data source of the painter.
formula::CKtDataSource* CDrawTechKLine::GetDataSource() const
{
    static formula::CKtDataSource empty;
    return m_pDataSource ? m_pDataSource : &empty;
}

int CDrawTechKLine::GetEndIndex() const
{
    if (IsKLineFigure())
        return std::min(m_nDataCount, m_nStartIndex + m_nVisibleCount);
    // An intraday figure has no K-line data: its bars are its data positions.
    const int count = m_pKLineData ? m_pKLineData->GetCount() : (m_bIntradayLayout ? m_nDataCount : 0);
    return std::min(count, m_nStartIndex + m_nVisibleCount);
}

// --- scrolling to earlier bars ---

int CDrawTechKLine::ScrollBars(int step, int endScroll)
{
    if (endScroll) {
        if (m_nScrollBack == 0)
            return 0;
        m_nScrollBack = 0;
        return 1;
    }
    m_nScrollBack = std::clamp(m_nScrollBack - step, 0, std::max(m_nDataCount - 1, 0));
    return 0;
}

int CDrawTechKLine::SetBarWidthLevel(int level, PaneHost* view, CDrawTechKLine* linked, int visible)
{
    if (IsKLineFigure() && !m_bIntradayLayout)
        return SetKLineBarWidthLevel(level, view, linked);
    if (!m_bIntradayLayout)
        return 0;
    SetVisibleRange(0, std::max(visible, 0));
    if (view)
        view->InvalidateObject(this);
    return 0;
}
