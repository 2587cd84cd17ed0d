// The K-line figure's data model: zoom levels, bar slots, rows and window, the value range,
// bar dates and the kept position.
#include "chart/figures/DrawTechKLine.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "chart/CutTechAnalysis.h"
#include "chart/KLineData.h"
#include "chart/KLineDates.h"
#include "chart/objects/DragObjManager.h"
#include "chart/painter/KtLinear.h"
#include "chart/painter/TechDrawRequest.h"
#include "formula/engine/LineProperty.h"
#include "common/DateHelpers.h"
#include "common/settings/PublicData.h"
#include "platform/base/Time.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

namespace {

constexpr float kNormalSteps[kNormalZoomLevels] = {0.01f, 0.1f, 0.5f, 0.8f, 1,  2,  3,  4,  5,  6,  7,  8,
                                                    9,     10,   12,   15,   20, 25, 30, 35, 40, 45, 50, 55};
// 123, not 130, at level 11.
constexpr float kWideSteps[kWideZoomLevels] = {20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 123, 140, 150, 160, 170, 180};
constexpr float kWholeHistoryStep = 0.01f;
// Above this many bars the whole-history level spreads 10000 bars over the width.
constexpr int kWholeHistoryBars = 10000;
// Above this many visible bars the step is stretched so the bars fill the width.
constexpr int kFillWidthBars = 299;
constexpr int kIndicatorRowHeight = 54;
constexpr int kTitleGrowth = 14;
constexpr std::uint64_t kThrottleMs = 3000;
// A push recomputes only the newest bars.
constexpr int kPushRecomputeBars = 120;
constexpr int kWantedParamLimit = 359;
// The K-line painter state bits.
constexpr std::uint32_t kKLinePainterState = 0x50050;
constexpr int kDrawStyleOwnScale = 0x2000;

} // namespace

CDrawTechKLine::CDrawTechKLine(const plat::Rect& rect, const plat::Rect& margin, const std::string& name,
                               int zoomLevel, CDrawTechKLine* linked, formula::CExpression* expression)
    : CKtMinuteFigure(rect, margin)
{
    m_nDrawStyle = kDrawStyleKLine;
    Init(name, zoomLevel, linked, expression);
}

void CDrawTechKLine::Init(const std::string& name, int zoomLevel, CDrawTechKLine* linked,
                          formula::CExpression* expression)
{
    m_pBars = nullptr;
    m_nDataCount = 0;
    m_valueMax = formula::DoubleValue(kEmptyRangeMax);
    m_valueMin = formula::DoubleValue(kEmptyRangeMin);
    m_dValueStep = 0.0;
    m_pKLineData = nullptr;
    m_bComputedOnce = false;
    m_lastComputeTime = 0;
    m_nMultiDayColumns = 0;
    m_nRows = 0;
    m_bRowsFixed = false;
    if (!IsTimeAxisFigure()) {
        m_nRowHeight = kIndicatorRowHeight;
        // The main chart forms (candles, bars, close line, ...) are drawn by the chart itself, also when
        // a formula of the same name is installed.
        m_pTechObj = CTechAnalysisObj::Create(name, true);
        if (m_pTechObj)
            expression = nullptr;
        else
            m_pTechObj = CTechAnalysisObj::Create(expression ? std::string() : name, false);
        if (m_pTechObj) {
            m_pTechObj->SetOwner(this);
            if (expression)
                m_pTechObj->SetExpression(expression);
            else if (!m_pTechObj->IsMainChartStyle() && !name.empty())
                m_pTechObj->LoadFormula(name, 1);
            m_valueMax = formula::DoubleValue(m_pTechObj->GetMax().value);
            m_valueMin = formula::DoubleValue(m_pTechObj->GetMin().value);
            m_nRows = m_pTechObj->GetPreferredRows();
            m_technique.strName = name;
            m_nTitleHeight += kTitleGrowth;
        }
    }
    if (linked) {
        m_nCursorIndex = linked->m_nCursorIndex;
        m_nPrevCursorIndex = linked->m_nPrevCursorIndex;
        m_nPendingStart = linked->m_nStartIndex;
    } else {
        m_nStartIndex = 0;
        m_nPendingStart = -1;
    }
    m_nTitleOffset = 0;
    m_nRightBlank = 0;
    m_bFixedMargins = 0;
    m_nGotoMode = -1;
    m_nGotoDate = 0;
    m_userMin = formula::DoubleValue(0.0);
    m_userMax = formula::DoubleValue(0.0);
    m_nCentreDate = 0;
    m_nPendingCentre = 0;
    m_nPendingCentreIndex = -1;
    m_nKeepRightEdge = 0;
    SetBarWidthLevel(zoomLevel, nullptr, linked, -1);
}

int CDrawTechKLine::SetKLineBarWidthLevel(int level, PaneHost* view, CDrawTechKLine* linked)
{
    if (linked) {
        m_fBarStep = linked->m_fBarStep;
        m_fBarWidth = linked->m_fBarWidth;
        m_bWholeHistory = linked->m_bWholeHistory;
    } else if (IsPageMode1()) {
        level = std::clamp(level, 0, kWideZoomLevels - 1);
        m_fBarStep = kWideSteps[level];
        m_fBarWidth = std::max(m_fBarStep - m_fBarStep / 4, 1.0f);
        m_bWholeHistory = false;
    } else {
        level = std::clamp(level, 0, kNormalZoomLevels - 1);
        m_fBarStep = kNormalSteps[level];
        if (m_fBarWidth > 3)
            m_fBarWidth = std::max(m_fBarStep - m_fBarStep / 8, 1.0f);
        else
            m_fBarWidth = level == 0 ? m_fBarStep : m_fBarStep - 1;
        m_bWholeHistory = level == 0;
    }
    RecalAxisScalePos(0);
    if (view)
        view->InvalidateObject(this);
    const int maxParam = m_pTechObj ? m_pTechObj->GetMaxParam() : 0;
    return maxParam + m_nVisibleCount - m_nDataCount;
}

int CDrawTechKLine::GetBarsWanted() const
{
    int m = m_pTechObj ? m_pTechObj->GetMaxParam() : 0;
    if (m > kWantedParamLimit)
        m = 0;
    const int v = m_nVisibleCount, c = m_nDataCount;
    if (m + v - c >= 0 && v > c)
        return m + v - c;
    return c + v;
}

int CDrawTechKLine::CanZoomTo(int level, int direction)
{
    if (direction < 0 && m_nVisibleCount >= m_nDataCount)
        return 0;
    if (level > 0)
        return 1;
    // The whole-history level: the window it would give must be full.
    const int width = m_rcLayout.width();
    const int block = LayoutCountOfBlock();
    double step = block > kWholeHistoryBars && width <= 9999 ? double(width - 2) / kWholeHistoryBars
                                                              : (block > 0 ? double(width - 2) / block : 1.0);
    if (step <= 0)
        return 0;
    const int margin = GetPublicData() ? GetPublicData()->GetOptionInt(kSettingKLineRightMargin) : 0;
    int visible = std::max(int((width - margin) / step + 0.001), 1);
    if (block > 0 && block < visible)
        visible = block;
    return m_nDataCount >= visible ? 1 : 0;
}

int CDrawTechKLine::LayoutCountOfBlock() const { return m_pKLineData ? m_pKLineData->GetCount() : m_nDataCount; }

int CDrawTechKLine::SetDataCount(int count)
{
    CKtMinuteFigure::SetDataCount(count);
    if (count == 0)
        m_nCursorIndex = -1;
    if (m_pTechObj) {
        m_pTechObj->SetValueLength(count);
        if (count == 0)
            m_pTechObj->ResetRange();
    }
    return 0;
}

void CDrawTechKLine::RecalcKLineLayout(int keep)
{
    const int previousEnd = keep == 1 ? 0 : GetEndIndex();
    m_barPositions.clear();
    m_divisionPositions.clear();
    CKtLinear* painter = GetLinear();
    if (painter) {
        if ((m_nDrawStyle & kDrawStyleKLine) && !(m_nDrawStyle & kDrawStyleOwnScale))
            painter->AddState(kKLinePainterState);
        else if (!IsTimeAxisFigure())
            painter->RemoveState(kKLinePainterState);
    }
    // The layout rectangle: the inner rectangle less the painter's axis margins, measured on
    // the view's window unless the margins are fixed.
    m_rcLayout = m_rcFigure;
    plat::Window* window = painter && !m_bFixedMargins && m_pView ? m_pView->GetViewWnd() : nullptr;
    if (std::unique_ptr<plat::ClientDc> client = window ? window->getDc() : nullptr) {
        painter->CalcMarginsForDC(&client->dc());
        // A row holds one scale text with the line spacing the margins measured, so that the
        // texts of neighbouring rows never touch.
        if ((!m_pTechObj || !m_pTechObj->IsPriceScale()) && painter->GetScaleTextHeight() > 0)
            m_nRowHeight = painter->GetScaleTextHeight() * 4 / 3 + 3;
    }
    if (painter) {
        const plat::Rect& margin = *painter->GetMarginRef();
        m_rcLayout.left += margin.left;
        m_rcLayout.top += margin.top;
        m_rcLayout.right -= margin.right;
        m_rcLayout.bottom -= margin.bottom;
    }
    const int width = std::max(m_rcLayout.width(), 0);
    const int block = LayoutCountOfBlock();
    const int rightMargin = GetPublicData() ? GetPublicData()->GetOptionInt(kSettingKLineRightMargin) : 0;

    if (m_bWholeHistory && m_pKLineData) {
        if (block <= kWholeHistoryBars || width > 9999)
            m_fBarStep = block > 0 ? float(double(width - 2) / block) : 1.0f;
        else
            m_fBarStep = float(double(width - 2) / kWholeHistoryBars);
        m_fBarWidth = m_fBarStep - 1;
    }
    m_nVisibleCount = m_fBarStep > 0 ? int((width - rightMargin) / double(m_fBarStep) + 0.001) : 0;
    if (block > 0 && block < m_nVisibleCount) {
        m_nVisibleCount = block;
        if (block > kFillWidthBars)
            m_fBarStep = float(double(width - rightMargin) / block);
    }
    m_nVisibleCount = std::max(m_nVisibleCount, 1);
    // A body of more than a pixel gets a centre pixel: an even whole part loses one.
    if (m_fBarWidth > 1 && int(m_fBarWidth) % 2 == 0)
        m_fBarWidth -= 1;
    std::vector<BarPos> slots;
    slots.reserve(std::size_t(m_nVisibleCount) + 1);
    float x = float(m_rcLayout.left + int(m_fBarWidth) / 2 + 2);
    for (int j = 0; j < m_nVisibleCount; ++j) {
        slots.push_back({x, j});
        x += m_fBarStep;
    }
    slots.push_back({float(m_rcLayout.right), m_rcLayout.right});
    SetBarPositions(std::move(slots));

    RebuildRowGrid(1);

    // The window.
    if (!m_bFixedMargins) {
        int start = m_nStartIndex;
        if (keep == 1) {
            if (m_nCursorIndex < m_nStartIndex + m_nVisibleCount) {
                if (m_nStartIndex + m_nVisibleCount > m_nDataCount)
                    start = m_nDataCount - m_nVisibleCount;
            } else {
                start = m_nCursorIndex - m_nVisibleCount + 1;
            }
        } else {
            const int remembered = GetRememberedStart();
            const int centred = remembered >= 0 ? -1 : TakePendingCentre();
            if (remembered >= 0)
                start = remembered;
            else if (centred >= 0)
                start = centred;
            else if (m_nKeepRightEdge)
                start = m_nDataCount - std::max(m_nLayoutCount - previousEnd, 0) - m_nVisibleCount;
            else
                start = previousEnd - m_nVisibleCount;
        }
        ApplyStart(m_pView, start);
    }
    m_nLayoutCount = m_nDataCount;
    PassLayoutToPainter();
}

void CDrawTechKLine::RebuildRowGrid(int fallbackRows)
{
    const int height = std::max(m_rcLayout.height(), 0);
    if (m_bRowsFixed && m_nRows > 0)
        m_nRowHeight = height / m_nRows;
    else if (m_nRowHeight > 0)
        m_nRows = height / m_nRowHeight;
    else
        m_nRows = fallbackRows;
    // The layout keeps the bottom and top lines even without rows; a zoom step draws none.
    std::vector<std::int32_t> rows;
    if (m_nRows > 0 || fallbackRows > 0) {
        rows.push_back(m_rcLayout.bottom);
        for (int k = 1; k < m_nRows; ++k)
            rows.push_back(m_rcLayout.bottom - int(std::lround(double(k) * height / m_nRows)));
        rows.push_back(m_rcLayout.top);
    }
    SetRowPositions(std::move(rows));
}

void CDrawTechKLine::PassLayoutToPainter()
{
    CKtLinear* painter = GetLinear();
    if (!painter)
        return;
    painter->SetMapRange(0, 0, std::max(m_rcLayout.width(), 0), std::max(m_rcLayout.height(), 0));
    painter->SetDrawRect(m_rcFigure);
    painter->SetGridColumns(m_nDivisions);
    // The scale labels one per grid row, as many as the rows the height holds.
    if (m_nRows > 0 && !m_bIntradayLayout)
        painter->SetYDivisions(m_nRows);
    else
        painter->SetGridRows(m_nRows);
}

void CDrawTechKLine::ApplyStart(PaneHost* view, int index)
{
    const int before = m_nStartIndex;
    m_nStartIndex = std::clamp(index, 0, std::max(m_nDataCount - 1, 0));
    if (m_nStartIndex == before && (m_userMin.value != 0.0 || m_userMax.value != 0.0)) {
        // The user range stays only while it encloses the visible data.
        double low = 0.0;
        const double high = GetHighLow(m_nStartIndex, GetEndIndex(), &low);
        if (high >= m_userMax.value || low <= m_userMin.value) {
            m_userMin = formula::DoubleValue(0.0);
            m_userMax = formula::DoubleValue(0.0);
        }
    }
    if (view && view->TestFigureStyle(kFigureStylePan))
        return;
    if (m_pTechObj) {
        m_pTechObj->CalcVisibleRange(this, m_nStartIndex, GetEndIndex(), 1);
        TakeObjectRange();
    }
}

void CDrawTechKLine::SetStartIndex(PaneHost* view, int index, bool force)
{
    if (!view)
        return;
    if (!force && index == m_nStartIndex)
        return;
    ApplyStart(view, index);
    m_rectSaved = m_rect;
    view->InvalidateObject(this);
}

void CDrawTechKLine::SetCursorIndex(int index, PaneHost* view, plat::Dc*)
{
    m_nCursorIndex = index;
    if (index >= 0 && index < m_nStartIndex)
        SetStartIndex(view, index, false);
    else if (index >= m_nStartIndex + m_nVisibleCount)
        SetStartIndex(view, index - m_nVisibleCount + 1, false);
    // Lines the figure draws itself learn the new cursor.
    if (m_pTechObj && m_pTechObj->Compute(this, 0, m_nDataCount, 1) == -1 && view)
        view->InvalidateObject(this);
}

void CDrawTechKLine::TakeObjectRange()
{
    if (!m_pTechObj)
        return;
    const double minimum = m_pTechObj->GetMin().value;
    const double maximum = m_pTechObj->GetMax().value;
    m_valueMin = formula::DoubleValue(minimum);
    // The width in whole units of the values (prices in price units).
    const double w = std::trunc(maximum - minimum);
    if (m_nRows != 0)
        m_dValueStep = w / m_nRows;
    m_valueMax = formula::DoubleValue(minimum + w);
}

double CDrawTechKLine::GetHighLow(int first, int count, double* low) const
{
    double high = 0.0, lowest = 0.0;
    bool any = false;
    const int end = std::min(count, m_nDataCount);
    for (int i = std::max(first, 0); m_pBars && i < end; ++i) {
        const StockDay& bar = m_pBars[i];
        if (bar.open == 0 && bar.high == 0 && bar.low == 0 && bar.close == 0)
            continue;
        if (!any || bar.high > high)
            high = bar.high;
        if (!any || bar.low < lowest)
            lowest = bar.low;
        any = true;
    }
    if (low)
        *low = lowest;
    return high;
}

int CDrawTechKLine::ValueToY(double value) const
{
    const plat::Rect& r = m_rcLayout;
    const double range = m_valueMax.value - m_valueMin.value;
    int y = r.bottom;
    // Clamped before the cast: a scale left at its markers or a marker value is far out of range.
    if (std::abs(range) >= 1.0 && std::isfinite(range) && std::isfinite(value))
        y = r.bottom - int(std::clamp((value - m_valueMin.value) * r.height() / range + 0.5, -1e7, 1e7));
    if (y <= r.top)
        y = r.top;
    else if (y >= r.bottom)
        y = r.bottom;
    return y;
}

void CDrawTechKLine::SetKLineData(const KLineDataNotice& record, PaneHost* view, bool keepCursor, int cursor)
{
    m_pBars = record.bars;
    if (m_nCursorIndex >= record.count)
        m_nCursorIndex = -1;
    if (keepCursor && cursor != -1)
        m_nCursorIndex = cursor;
    const bool push = record.kind == kPushedBarNotice;
    const bool countChanged = record.count != m_nDataCount;
    if (countChanged) {
        SetDataCount(record.count);
        if (push && m_pTechObj)
            m_pTechObj->Compute(this, 0, m_nDataCount, 0);
    } else if (push) {
        // At most one recomputation of the newest bars every 3 seconds, then the push outputs.
        if (IsThrottleElapsed() && m_pTechObj) {
            const int first = std::max(record.count - kPushRecomputeBars, 0);
            m_pTechObj->Compute(this, first, record.count, 0);
            m_pTechObj->Compute(this, first, record.count, 1);
        }
    }
    if (!push && m_pTechObj)
        m_pTechObj->Compute(this, std::max(record.firstChanged, 0), m_nDataCount, 0);
    const int block = LayoutCountOfBlock();
    const bool reachesEnd =
        m_nStartIndex + std::min(m_nDataCount - m_nStartIndex, m_nVisibleCount) + m_nRightBlank >= block;
    if (push && reachesEnd) {
        if (m_pTechObj && !(view && view->TestFigureStyle(kFigureStylePan))) {
            const double oldMax = m_valueMax.value, oldMin = m_valueMin.value;
            m_pTechObj->CalcVisibleRange(this, m_nStartIndex, GetEndIndex(), 1);
            if (m_pTechObj->GetMax().value > oldMax || m_pTechObj->GetMin().value < oldMin) {
                TakeObjectRange();
                if (view)
                    view->InvalidateObject(this);
            }
        }
    }
    const bool moveToNewest = push ? reachesEnd : record.firstChanged == 0;
    if (moveToNewest) {
        int start = m_nDataCount - m_nVisibleCount;
        if (m_nPendingStart >= 0 && m_nPendingStart < m_nDataCount) {
            start = m_nPendingStart;
            m_nPendingStart = -1;
        }
        ApplyStart(view, start);
    }
}

// --- bar dates ---

int CDrawTechKLine::GetBarDate(int bar, double* date)
{
    if (!IsKLineFigure())
        return CKtMinuteFigure::GetBarDate(bar, date);
    if (!m_pBars || m_nDataCount <= 0)
        return 0;
    if (bar <= 0) {
        if (date)
            *date = m_pBars[0].date;
        return 1;
    }
    if (bar >= m_nDataCount) {
        if (date)
            *date = m_pBars[m_nDataCount - 1].date;
        return 3;
    }
    if (date)
        *date = m_pBars[bar].date;
    return 2;
}

int CDrawTechKLine::GetBarDateEx(int bar, double* date, std::int32_t* beyond)
{
    const int result = GetBarDate(bar, date);
    if (result != 3 || !IsKLineFigure())
        return result;
    if (beyond)
        *beyond = bar - m_nDataCount + 1;
    if (date)
        *date = ExtrapolateDate(m_pBars[m_nDataCount - 1].date, bar);
    return result;
}

int CDrawTechKLine::ExactBarOfDate(std::uint32_t date) const
{
    if (!m_pBars || m_nDataCount <= 0)
        return -1;
    const StockDay* end = m_pBars + m_nDataCount;
    const StockDay* it =
        std::lower_bound(m_pBars, end, date, [](const StockDay& b, std::uint32_t d) { return b.date < d; });
    return it != end && it->date == date ? int(it - m_pBars) : -1;
}

int CDrawTechKLine::FindBarByDate(double date, int* index)
{
    if (!IsKLineFigure())
        return CKtMinuteFigure::FindBarByDate(date, index);
    if (!m_pBars || m_nDataCount <= 0)
        return 1;
    const std::uint32_t d = std::uint32_t(date);
    if (d > m_pBars[m_nDataCount - 1].date) {
        if (index)
            *index = m_nDataCount - 1;
        return -2;
    }
    if (d < m_pBars[0].date)
        return 0;
    const StockDay* end = m_pBars + m_nDataCount;
    const StockDay* it = std::lower_bound(m_pBars, end, d, [](const StockDay& b, std::uint32_t v) { return b.date < v; });
    if (index)
        *index = int(it - m_pBars);
    return 1;
}

plat::Point* CDrawTechKLine::DataToPoint(plat::Point* out, const CDoublePoint& point, std::int32_t* extra)
{
    if (!IsKLineFigure())
        return CKtMinuteFigure::DataToPoint(out, point, extra);
    if (!out)
        return out;
    *out = {-1, -1};
    const double range = m_valueMax.value - m_valueMin.value;
    out->y = range == 0.0 ? 0
                          : m_rcLayout.bottom - int(std::lround(m_rcLayout.height() * (point.y - m_valueMin.value) / range));
    if (m_barPositions.empty())
        return out;
    int index = 0;
    const int found = FindBarByDate(point.x, &index);
    if (found == 0) {
        out->x = INT_MAX;
        return out;
    }
    if (found == -2) {
        int further = 0;
        CountBarsAfterLast(std::uint32_t(point.x), &further);
        index += further;
    }
    out->x = int(m_barPositions[0].x + double(index - m_nStartIndex) * m_fBarStep);
    return out;
}

// The data index of the bar under x in the K-line layout: the shown window starts at the start
// index, one bar pitch a bar.
int CDrawTechKLine::KLineBarAt(int x) const
{
    if (m_barPositions.empty() || m_fBarStep <= 0.0f)
        return m_nStartIndex;
    return m_nStartIndex + int(std::floor((x - m_barPositions[0].x) / m_fBarStep + 0.5));
}

bool CDrawTechKLine::UsesKLineLayout() const { return IsKLineFigure() && !m_bIntradayLayout; }

CDoublePoint* CDrawTechKLine::PointToData2(CDoublePoint* out, int x, int y, int extra)
{
    if (!UsesKLineLayout() || !out)
        return CKtMinuteFigure::PointToData2(out, x, y, extra);
    CKtMinuteFigure::PointToData2(out, x, y, extra);  // the value
    double date = 0.0;
    if (GetBarDate(KLineBarAt(x), &date))
        out->x = date;
    return out;
}

CDoublePoint* CDrawTechKLine::PointToData(CDoublePoint* out, int x, int y, std::int32_t* beyond, int extra)
{
    if (!UsesKLineLayout() || !out)
        return CKtMinuteFigure::PointToData(out, x, y, beyond, extra);
    CKtMinuteFigure::PointToData(out, x, y, nullptr, extra);
    if (beyond)
        *beyond = 0;  // inside the data
    double date = 0.0;
    if (GetBarDateEx(std::max(KLineBarAt(x), 0), &date, beyond))
        out->x = date;
    return out;
}

plat::Point* CDrawTechKLine::DataToPoint2(plat::Point* out, const CDoublePoint& point)
{
    if (!UsesKLineLayout() || !out)
        return CKtMinuteFigure::DataToPoint2(out, point);
    CKtMinuteFigure::DataToPoint2(out, point);
    // The value's y on the plot under the title strip, where the scale and the candles put it
    // and where PointToData2 reads a pointer's value: a placed end stays where it was clicked.
    const CKtLinear* painter = GetLinear();
    if (painter && painter->GetPlot().height >= 1)
        ValueToScaleY(point.y, painter->GetPlot().bottom, painter->GetPlot().height, &out->y, true);
    int index = 0;
    const int found = m_barPositions.empty() ? 0 : FindBarByDate(point.x, &index);
    out->x = found == 1 ? int(m_barPositions[0].x + double(index - m_nStartIndex) * m_fBarStep) : INT_MAX;
    return out;
}

bool CDrawTechKLine::GetPeriodContext(BarPeriodContext* out) const
{
    const CCutTechAnalysis* page = m_pKLineData ? m_pKLineData->GetPage() : nullptr;
    if (!page || !out)
        return false;
    out->period = page->Period().code;
    out->market = m_pKLineData->GetCode().market;
    out->multiType = 0;
    out->multiLength = 0;
    if (out->period == kPeriodMultiple) {
        std::int16_t length = 0;
        std::uint16_t unit = 0;
        int type = 0;
        GetMultiPeriodInfo(kPeriodMultiple, &length, &unit, nullptr, &type);
        out->multiType = type;
        out->multiLength = length;
    }
    return true;
}

std::uint32_t CDrawTechKLine::ExtrapolateDate(std::uint32_t last, int index)
{
    BarPeriodContext context;
    if (!GetPeriodContext(&context))
        return last;
    return ExtrapolateBarDate(last, index - m_nDataCount + 1, context);
}

int CDrawTechKLine::CountBarsAfterLast(std::uint32_t date, int* count)
{
    BarPeriodContext context;
    if (!GetPeriodContext(&context))
        return 1;
    if (!m_pBars || m_nDataCount <= 0 || m_pBars[m_nDataCount - 1].date == 0) {
        if (count)
            *count = 0;
        return 0;
    }
    return CountBarPeriodsAfter(m_pBars[m_nDataCount - 1].date, date, count, context);
}

// --- kept position ---

int CDrawTechKLine::GetRememberedStart()
{
    if (m_nGotoDate == 0)
        return -1;
    const int i = ExactBarOfDate(m_nGotoDate);
    if (m_nGotoMode > 0) {
        if (i < 0)
            return -1;
        const int half = m_nVisibleCount / 2;
        return m_nDataCount < i + half ? m_nDataCount - m_nVisibleCount : std::max(i - half, 0);
    }
    m_nGotoDate = 0;
    return i;
}

void CDrawTechKLine::RememberCentreDate()
{
    if (m_pBars && m_nStartIndex + m_nVisibleCount < m_nDataCount)
        m_nCentreDate = m_pBars[m_nStartIndex + m_nVisibleCount / 2].date;
    else
        m_nCentreDate = 0;
}

int CDrawTechKLine::FindRememberedDate() const
{
    if (m_nCentreDate == 0 || !m_pBars || m_nDataCount <= 0 || m_pBars[0].date == 0)
        return -2;
    const int exact = ExactBarOfDate(m_nCentreDate);
    if (exact >= 0)
        return exact;
    const bool minuteCentre = m_nCentreDate >= kMinuteDateFloor;
    const bool minuteBars = m_pBars[0].date >= kMinuteDateFloor;
    const std::uint32_t c = m_nCentreDate;
    const auto dayOf = [](std::uint32_t d) { return d >= kMinuteDateFloor ? MinuteDateToDayDate(d) : int(d); };
    if (minuteCentre && minuteBars) {
        if (c < m_pBars[0].date)
            return -1;
        // Same year, month, day and hour: the date less its minutes.
        for (int i = 0; i < m_nDataCount; ++i)
            if (m_pBars[i].date / 100 == c / 100)
                return i;
        return -2;
    }
    if (!minuteCentre && minuteBars) {
        if (PackDayMinuteDate(int(c), 0) < m_pBars[0].date)
            return -1;
    } else if (!minuteCentre && !minuteBars) {
        if (c < m_pBars[0].date)
            return -1;
    }
    // Same year and month.
    const int month = dayOf(c) / 100;
    for (int i = 0; i < m_nDataCount; ++i)
        if (dayOf(m_pBars[i].date) / 100 == month)
            return i;
    return -2;
}

int CDrawTechKLine::TakePendingCentre()
{
    if (m_nPendingCentre == 0 || m_nPendingCentreIndex == -1)
        return -1;
    const int index = m_nPendingCentreIndex;
    m_nPendingCentre = 0;
    m_nPendingCentreIndex = -1;
    const int half = m_nVisibleCount / 2;
    return m_nDataCount < index + half ? m_nDataCount - m_nVisibleCount : std::max(index - half, 0);
}

bool CDrawTechKLine::IsThrottleElapsed()
{
    const std::uint64_t now = plat::tickCount();
    if (!m_bComputedOnce || now - m_lastComputeTime >= kThrottleMs) {
        m_bComputedOnce = true;
        m_lastComputeTime = now;
        return true;
    }
    return false;
}

// --- high and low marks, hit test and scrolling ---

void CDrawTechKLine::FindHighLowMarks(int first, int last, CDispMaxMinValue* lowOut, CDispMaxMinValue* highOut,
                                      double* volumeSum)
{
    m_maxima.clear();
    m_minima.clear();
    first = std::max(first, 0);
    last = std::min(last, m_nDataCount);
    if (volumeSum)
        *volumeSum = 0.0;
    if (!m_pBars || first >= last)
        return;
    // Filler and empty bars take no part.
    const auto accepted = [this](int i) {
        const StockDay& b = m_pBars[i];
        return !(b.open == 0 && b.high == 0 && b.low == 0 && b.close == 0);
    };
    bool any = false;
    for (int i = first; i < last; ++i) {
        if (!accepted(i))
            continue;
        const StockDay& b = m_pBars[i];
        if (lowOut && (!any || b.low < lowOut->dValue)) {
            lowOut->nIndex = i;
            lowOut->dValue = b.low;
        }
        if (highOut && (!any || b.high > highOut->dValue)) {
            highOut->nIndex = i;
            highOut->dValue = b.high;
        }
        if (volumeSum)
            *volumeSum += b.volume;
        any = true;
    }
    const int setting = GetPublicData() ? GetPublicData()->GetOptionInt(kSettingHighLowWindow) : 0;
    const int p = std::clamp(setting, 1, 100);
    const int w = std::max((last - first) * p / 100, 5);
    for (int i = first; i < last; ++i) {
        if (!accepted(i))
            continue;
        bool highest = true, lowest = true;
        for (int j = std::max(i - w, first); j <= std::min(i + w, last - 1); ++j) {
            if (!accepted(j))
                continue;
            // An equal value earlier in the window takes the mark: two labels of one value a bar
            // or two apart were drawn over each other.
            highest = highest && (j < i ? m_pBars[j].high < m_pBars[i].high : m_pBars[j].high <= m_pBars[i].high);
            lowest = lowest && (j < i ? m_pBars[j].low > m_pBars[i].low : m_pBars[j].low >= m_pBars[i].low);
        }
        if (highest)
            m_maxima.push_back({i, double(m_pBars[i].high)});
        if (lowest)
            m_minima.push_back({i, double(m_pBars[i].low)});
    }
}

int CDrawTechKLine::FindBarAtPoint(int x, int y, bool wholeHeight) const
{
    if (!m_pBars || m_barPositions.empty() || m_valueMax.value == m_valueMin.value)
        return -1;
    const int end = GetEndIndex();
    for (int i = m_nStartIndex; i < end; ++i) {
        const double centre = m_barPositions[std::size_t(i - m_nStartIndex)].x;
        if (x < centre - m_fBarWidth / 2 || x > centre + m_fBarWidth / 2)
            continue;
        if (wholeHeight) {
            if (y >= m_rcLayout.top && y <= m_rcLayout.bottom)
                return i;
            continue;
        }
        int top = ValueToY(m_pBars[i].open), bottom = ValueToY(m_pBars[i].close);
        if (top > bottom)
            std::swap(top, bottom);
        if (y >= top && y <= bottom + 1)
            return i;
    }
    return -1;
}

void CDrawTechKLine::RecalcVisibleRange()
{
    if (!m_pTechObj)
        return;
    m_pTechObj->CalcVisibleRange(this, m_nStartIndex, GetEndIndex(), 1);
    TakeObjectRange();
}

void CDrawTechKLine::ScrollTo(PaneHost* view, int position, std::uint8_t code)
{
    CKtLinear* painter = GetLinear();
    if (code == kScrollPlain || code == kScrollWithRange) {
        m_nStartIndex = std::clamp(position, 0, std::max(m_nDataCount - 1, 0));
        if (code == kScrollWithRange)
            RecalcVisibleRange();
    } else if (code == kScrollRangeOnly) {
        RecalcVisibleRange();
    } else if (code == kScrollKeepAxis && m_pTechObj) {
        const formula::DoubleValue low = m_pTechObj->GetSharedMin(), high = m_pTechObj->GetSharedMax();
        RecalcVisibleRange();
        BeginAxisDrag(low, high, code);
    } else if (code == kScrollAxisFromRange && m_pTechObj) {
        RecalcVisibleRange();
        BeginAxisDrag(m_pTechObj->GetSharedMin(), m_pTechObj->GetSharedMax(), code);
    } else if (code == kScrollShiftRange && m_bAxisManual) {
        ShiftValueRange(position);
        const std::vector<CKtBase*>* linked = painter ? painter->GetLinkedFigures() : nullptr;
        for (CKtBase* base : linked ? *linked : std::vector<CKtBase*>{})
            if (auto* figure = dynamic_cast<CDrawTechKLine*>(base); figure && figure != this)
                figure->ShiftValueRange(position);
    } else if (code == kScrollAxisOffset && m_bAxisManual && painter) {
        const bool low = GetPublicData() && GetPublicData()->HasOptions(64, 0);
        painter->ShiftAxisOffset(low ? 0 : 1, position);
    } else if ((code == kScrollStretch || code == kScrollStretchReset || code == kScrollStretchLinked) &&
               position != 0) {
        SelectInterval(position, plat::Point{}, plat::Point{}, code);
        if (code == kScrollStretchLinked) {
            const std::vector<CKtBase*>* linked = painter ? painter->GetLinkedFigures() : nullptr;
            for (CKtBase* base : linked ? *linked : std::vector<CKtBase*>{})
                if (auto* figure = dynamic_cast<CDrawTechKLine*>(base); figure && figure != this)
                    figure->ScrollTo(view, m_nStartIndex, kScrollPlain);
        }
    }
    if (code < 5 || code > 11) {
        m_rectSaved = m_rect;
        if (view)
            view->InvalidateObject(this);
    }
}

int CDrawTechKLine::ScrollPastEnd(int step, bool reset)
{
    const int visible = m_nVisibleCount;
    if (reset) {
        if (m_nRightBlank == 0)
            return 0;
        m_nRightBlank = 0;
        ScrollTo(m_pView, m_nDataCount - visible, kScrollWithRange);
        return 1;
    }
    if (step > 0 && m_nRightBlank >= 0) {
        if (m_nStartIndex + visible == m_nDataCount) {
            m_nRightBlank = 0;
            return 0;
        }
        if (m_nStartIndex + visible > m_nDataCount) {
            ScrollTo(m_pView, m_nDataCount - visible, kScrollWithRange);
            return 0;
        }
        ScrollTo(m_pView, m_nStartIndex + visible + 1, kScrollWithRange);
        m_nRightBlank = -visible;
    } else if (step < 1 && std::abs(m_nRightBlank) == visible) {
        const int back = m_nStartIndex - visible + 1;
        if (back < 0) {
            ScrollTo(m_pView, 1, kScrollWithRange);
            m_nRightBlank = 0;
            return 0;
        }
        ScrollTo(m_pView, back, kScrollWithRange);
        m_nRightBlank = 0;
    }
    m_nRightBlank += step;
    if (m_pView)
        m_pView->InvalidateObject(this);
    return 0;
}

void CDrawTechKLine::ReplaceTechObj(PaneHost* view, std::unique_ptr<CTechAnalysisObj> object)
{
    m_pTechObj = std::move(object);
    if (m_pTechObj) {
        m_pTechObj->SetOwner(this);
        // A sub-chart is named by the indicator it shows, so its drawings are that indicator's;
        // the main chart keeps its name (its drawings file and the alert line go by it).
        const formula::CExpression* formula = m_pTechObj->GetExpression();
        if (formula && !formula->GetName().empty() && m_nObjectId != kMainKLineObjectId)
            SetFigureName(formula->GetName());
        m_nRows = m_pTechObj->GetPreferredRows();
        if (m_bTechTitle)
            SetTechTitle(m_strTechTitle, m_strTechTitle2);
    }
    SetDataCount(m_nDataCount);
    if (m_pTechObj)
        m_pTechObj->Compute(this, 0, m_nDataCount, 0);
    RecalcVisibleRange();
    if (view)
        view->InvalidateObject(this);
}

// --- parameters, the external sink, the displayed range and the value-axis drag ---

namespace {

// The painter state of coordinates other than the normal ones.
constexpr std::uint32_t kPainterSpecialCoordinates = 0x2000000;
// The global option that anchors the axis drag at its low end.
constexpr std::uint32_t kOptionAxisDragLow = 64;

bool AxisDragFromLow()
{
    CPublicData* data = GetPublicData();
    return data && data->HasOptions(kOptionAxisDragLow, 0);
}

} // namespace

void CDrawTechKLine::ApplyParams(const std::string& text, PaneHost* view)
{
    if (!m_pTechObj)
        return;
    m_pTechObj->SetParams(text);
    RecomputeAndRedraw(view);
}

void CDrawTechKLine::RecomputeAndRedraw(PaneHost* view)
{
    if (!m_pTechObj)
        return;
    m_pTechObj->Compute(this, 0, m_nDataCount, 0);
    m_pTechObj->CalcVisibleRange(this, m_nStartIndex, m_nDataCount, 1);
    TakeObjectRange();
    m_rectSaved = m_rect;
    if (view)
        view->InvalidateObject(this);
}

void CDrawTechKLine::SetTechParams(const std::string& text)
{
    if (m_pTechObj)
        m_pTechObj->SetParams(text);
}

void CDrawTechKLine::ForwardToTechObj(int flag)
{
    COutDrawDisp* sink = m_pTechObj ? m_pTechObj->GetOutSink() : nullptr;
    if (sink)
        sink->Show(flag == 0, nullptr, false);
}

bool CDrawTechKLine::SetRect(const plat::Rect* rect, PaneHost* view)
{
    const bool result = CKtMinuteFigure::SetRect(rect, view);
    OnRectChanged(m_rect);
    if (COutDrawDisp* sink = m_pTechObj ? m_pTechObj->GetOutSink() : nullptr)
        sink->SetRect(&m_rect, view);
    return result;
}

CDrawTechKLine* FindMainKLineFigure(const CKtLinear* painter)
{
    const std::vector<CKtBase*>* figures = painter ? painter->GetLinkedFigures() : nullptr;
    if (!figures)
        return nullptr;
    for (CKtBase* figure : *figures)
        if (figure && figure->GetObjectId() == kMainKLineObjectId)
            return dynamic_cast<CDrawTechKLine*>(figure);
    return nullptr;
}

namespace {

// Whether the painter's first overlay group holds the figure.
bool InFirstLinkGroup(const CKtLinear* painter, const CKtBase* figure)
{
    const std::vector<CDragObjManager*>* groups = painter ? painter->GetDragManagers() : nullptr;
    return groups && !groups->empty() && groups->front() && groups->front()->Contains(figure->GetObjectId());
}

} // namespace

namespace {

// The displayed bound: a main-chart formula follows the main K-line figure; the first link group
// shares its range stretched by the page's ratio.
void DisplayBound(CDrawTechKLine* self, CTechAnalysisObj* obj, CKtLinear* painter, bool upper, formula::DoubleValue* out)
{
    if (!obj) {
        *out = formula::DoubleValue(0.0);
        return;
    }
    // A main-chart formula, and an indicator laid over the main chart (the moving averages), are
    // drawn on the main K-line figure's scale.
    const auto* tech = dynamic_cast<const CCutTechAnalysis*>(self->GetParent());
    CDrawTechKLine* pageMain = tech ? tech->GetMainFigure() : nullptr;
    // In percentage coordinates each price series of the main pane, the main instrument's and
    // every overlaid one's, spans the page's ratios from its own first open, so all of them
    // start at one height whatever their price level.
    const CDragObjManager* firstPane = tech ? tech->Lookup().GetFirstPane() : nullptr;
    if (painter && !painter->TestState(kPainterSpecialCoordinates) && obj->IsPriceScale() &&
        !obj->TestStyle(kMainChartFormulaTypes) && firstPane && firstPane->Contains(self->GetObjectId())) {
        const long double base = self->GetBaseOpenPrice();
        if (base != INT_MAX && base > 0) {
            const double ratio = upper ? tech->GetUpperRatio() : tech->GetLowerRatio();
            *out = formula::DoubleValue(double(base) * (1.0 + ratio / 100.0));
            return;
        }
    }
    const bool sharesMainPane = self->IsOverMainChart();
    if (obj->TestStyle(kMainChartFormulaTypes) || sharesMainPane) {
        CDrawTechKLine* main = sharesMainPane ? pageMain : FindMainKLineFigure(painter);
        if (main && main != self) {
            double v = (upper ? main->GetMaxValue() : main->GetMinValue()).value;
            // The main chart's range is in price units; an indicator's values are in yuan.
            if (sharesMainPane && !obj->IsPriceScale() && main->GetValueUnit() > 1)
                v /= main->GetValueUnit();
            *out = formula::DoubleValue(v);
            return;
        }
    }
    CKtBase* page = painter ? painter->GetOwnerPage() : nullptr;
    if (painter && !painter->TestState(kPainterSpecialCoordinates) && page && InFirstLinkGroup(painter, self)) {
        *out = upper ? obj->GetSharedMax(self, page->GetUpperRatio()) : obj->GetSharedMin(self, page->GetLowerRatio());
        return;
    }
    *out = upper ? obj->GetSharedMax() : obj->GetSharedMin();
}

} // namespace

bool CDrawTechKLine::IsOverMainChart() const
{
    const auto* tech = dynamic_cast<const CCutTechAnalysis*>(GetParent());
    const CDrawTechKLine* main = tech ? tech->GetMainFigure() : nullptr;
    const CDragObjManager* pane = tech && main && main != this ? tech->Lookup().FindPaneOfFigure(this) : nullptr;
    return pane && pane == tech->Lookup().FindPaneOfFigure(main);
}

int CDrawTechKLine::PaneTitleShift() const
{
    const auto* tech = dynamic_cast<const CCutTechAnalysis*>(GetParent());
    const CDragObjManager* pane = tech ? tech->Lookup().FindPaneOfFigure(this) : nullptr;
    const CKtLinear* painter = GetLinear();
    if (!pane || !painter)
        return 0;
    int end = 0;
    for (int i = 0; i < pane->GetObjCount(); ++i) {
        const CKtBase* member = pane->GetObjectAt(i);
        if (member == this)
            break;
        if (const auto* figure = dynamic_cast<const CKtMinuteFigure*>(member); figure && figure->IsVisible())
            end = std::max(end, int(figure->GetTechniqueResult()));
    }
    // The painter starts a title one pixel inside its plot; a gap separates it from the one before.
    constexpr int kTitleGap = 8;
    return end > 0 ? std::max(0, end + kTitleGap - painter->GetPlot().left - 1) : 0;
}

void CDrawTechKLine::GetDisplayMin(formula::DoubleValue* out)
{
    if (out)
        DisplayBound(this, m_pTechObj.get(), GetLinear(), false, out);
}

void CDrawTechKLine::GetDisplayMax(formula::DoubleValue* out)
{
    if (out)
        DisplayBound(this, m_pTechObj.get(), GetLinear(), true, out);
}

int CDrawTechKLine::BeginAxisDrag(const formula::DoubleValue& low, const formula::DoubleValue& high, std::uint8_t hit)
{
    const int height = m_rcLayout.height();
    if (!m_pTechObj || height == 0)
        return 0;
    if (hit == kScrollAxisOffset)
        return 1;
    m_bAxisManual = false;
    m_dAxisValuePerPixel = m_dAxisLowPixel = m_dAxisHighPixel = m_dAxisAnchor = 0.0;
    m_nAxisFullPixels = 0;
    const double perPixel = (high.value - low.value) / height;
    if (perPixel == 0.0)
        return 0;
    const int full = int(std::trunc((m_pTechObj->GetSharedMax().value - m_pTechObj->GetSharedMin().value) / perPixel));
    if (full == 0)
        return 0;
    m_dAxisValuePerPixel = perPixel;
    m_nAxisFullPixels = full;
    m_dAxisLowPixel = low.value / perPixel;
    m_dAxisHighPixel = height + m_dAxisLowPixel;
    m_dAxisAnchor = (AxisDragFromLow() ? GetLowPixel() : GetHighPixel()) * perPixel;
    m_bAxisManual = true;
    return 1;
}

void CDrawTechKLine::ShiftValueRange(int pixels)
{
    const int height = m_rcLayout.height();
    if (!m_pTechObj || height == 0)
        return;
    const double sharedMin = m_pTechObj->GetSharedMin().value, sharedMax = m_pTechObj->GetSharedMax().value;
    const double objectMin = m_pTechObj->GetMin().value, objectMax = m_pTechObj->GetMax().value;
    // Only a real range moves.
    if (objectMax < objectMin || sharedMax < sharedMin)
        return;
    const double shift = pixels * (sharedMax - sharedMin) / height;
    // A price figure's range is in price units; the range shared by linked figures is divided
    // by them, so the shift goes back into price units.
    const double unit = m_pTechObj->IsPriceScale() && GetValueUnit() != 0 ? double(GetValueUnit()) : 1.0;
    const std::vector<CKtBase*>* linked = GetLinear() ? GetLinear()->GetLinkedFigures() : nullptr;
    const double scale = linked && linked->size() > 1 ? unit : 1.0;
    m_pTechObj->SetRange(objectMin - shift * scale, objectMax - shift * scale);
    m_valueMin = formula::DoubleValue(m_valueMin.value - shift * scale);
    m_valueMax = formula::DoubleValue(m_valueMax.value - shift * scale);
}

// --- displayed range services ---

long double CDrawTechKLine::GetBaseOpenPrice() const
{
    if (m_pBars && m_nStartIndex >= 0 && m_nStartIndex < m_nDataCount)
        return m_pBars[m_nStartIndex].open;
    return INT_MAX;
}

int CDrawTechKLine::GetVisibleRangePercent(double* up, double* down)
{
    double lowest = 0.0;
    const double highest = GetHighLow(m_nStartIndex, GetEndIndex(), &lowest);
    const long double base = GetBaseOpenPrice();
    if (base == INT_MAX || std::fabs(double(base)) <= 0.001) {
        if (up)
            *up = 0.0;
        if (down)
            *down = 0.0;
        return 0;
    }
    if (up)
        *up = double((highest - base) * 100 / base);
    if (down)
        *down = double((lowest - base) * 100 / base);
    return 1;
}

void CDrawTechKLine::StepUserRange(bool narrow)
{
    formula::DoubleValue low, high;
    GetDisplayMin(&low);
    GetDisplayMax(&high);
    if (m_userMin.value == 0.0)
        m_userMin = formula::DoubleValue(low.value);
    if (m_userMax.value == 0.0)
        m_userMax = formula::DoubleValue(high.value);
    const double step = (high.value - low.value) / 100.0;
    if (narrow) {
        m_userMin = formula::DoubleValue(m_userMin.value + step);
        m_userMax = formula::DoubleValue(m_userMax.value - step);
    } else {
        m_userMin = formula::DoubleValue(m_userMin.value - step);
        m_userMax = formula::DoubleValue(m_userMax.value + step);
    }
    // The user range must enclose the data.
    if (high.value >= m_userMax.value || low.value <= m_userMin.value) {
        m_userMin = formula::DoubleValue(0.0);
        m_userMax = formula::DoubleValue(0.0);
    }
}

void CDrawTechKLine::GetUserMinPrice(formula::DoubleValue* out) const
{
    if (out)
        *out = formula::DoubleValue(m_userMin.value == 0.0 || GetValueUnit() == 0 ? 0.0 : m_userMin.value / GetValueUnit());
}

void CDrawTechKLine::GetUserMaxPrice(formula::DoubleValue* out) const
{
    if (out)
        *out = formula::DoubleValue(m_userMax.value == 0.0 || GetValueUnit() == 0 ? 0.0 : m_userMax.value / GetValueUnit());
}

bool CDrawTechKLine::IsUserRangeClipping()
{
    if (m_userMin.value == 0.0 && m_userMax.value == 0.0)
        return false;
    formula::DoubleValue low, high;
    GetDisplayMin(&low);
    GetDisplayMax(&high);
    if (high.value > low.value)
        return m_userMin.value > low.value || high.value > m_userMax.value;
    if (high.value < low.value)
        return m_userMin.value < low.value || high.value < m_userMax.value;
    return false;
}

int CDrawTechKLine::RecalcIndicator(PaneHost* view)
{
    if (!m_pTechObj || !m_pBars || !view)
        return 0;
    m_pTechObj->Compute(this, 0, m_nDataCount, 0);
    m_pTechObj->CalcVisibleRange(this, m_nStartIndex, GetEndIndex(), 1);
    view->InvalidateObject(this);
    return 0;
}

bool CDrawTechKLine::IsKLineStyle() const { return m_pTechObj && m_pTechObj->IsMainChartStyle(); }

CDrawTechKLine* CDrawTechKLine::SetIndicatorFlag(std::int8_t flag)
{
    if (m_pTechObj)
        m_pTechObj->SetMainStyle(flag);
    return this;
}

int CDrawTechKLine::TestIndicatorFlag(std::int8_t flag) const
{
    return m_pTechObj ? m_pTechObj->GetMainStyle() & flag : 0;
}

int CDrawTechKLine::TestKLineDataFlag(std::uint32_t mask) const
{
    return m_pKLineData ? int(std::uint32_t(m_pKLineData->GetState()) & mask) : 0;
}

int CDrawTechKLine::TestViewFigureStyle(std::uint32_t mask) const
{
    return m_pView && m_pView->TestFigureStyle(int(mask)) ? 1 : 0;
}

void CDrawTechKLine::DrawIndicatorCurves(const formula::CLineProperty* line, const ColorProperty* pen, int count)
{
    CKtLinear* painter = GetLinear();
    if (!painter || !line || !line->series || m_nStartIndex < 0 || m_nStartIndex >= line->count ||
        m_barPositions.empty())
        return;
    TechDrawRequest request;
    request.dwStyle = line->lineFlags;
    request.pX = m_barPositions.data();
    request.nBarBase = m_nStartIndex;
    request.nXCount = m_nVisibleCount;
    request.pValues = line->series + m_nStartIndex;
    request.nStart = 0;
    request.nCount = std::min(m_nVisibleCount, line->count - m_nStartIndex);
    if (count >= 0)
        request.nCount = std::min(request.nCount, count);
    request.fBarWidth = m_fBarWidth;
    request.fBarSpace = m_fBarStep;
    request.pLine = pen;
    // Coloured sticks and volume bars take the candles' four colours (an up bar's body hollow by
    // default); a colour missing from the table falls back to the line's own.
    CPublicData* data = GetPublicData();
    const auto shared = [data, pen](const char* name) {
        const ColorProperty* entry = data ? data->FindColorEntry(name) : nullptr;
        return entry ? entry : pen;
    };
    request.pRiseLine = shared("上涨线(阳线)");
    request.pFallLine = shared("下跌线(阴线)");
    request.pRiseFill = shared("上涨填充(阳线)");
    request.pFallFill = shared("下跌填充(阴线)");
    // The auxiliary elements are the line's own over all the bars: a bar without a mark of its
    // own goes on to the next (without them the first such bar ended the drawing), and the
    // whole-plot graphics find their record on the last bar.
    const TechAuxArray aux{line->series, line->count};
    request.pAux = &aux;
    painter->DrawTechnique(request);
}

void CDrawTechKLine::SetIndicatorByExpression(const std::string& name, formula::CExpression* expression)
{
    if (m_pTechObj && expression && m_pTechObj->GetExpression() == expression) {
        m_pTechObj.reset();
        if (m_pView)
            m_pView->InvalidateObject(this);
        return;
    }
    std::unique_ptr<CTechAnalysisObj> object = CTechAnalysisObj::Create(expression ? std::string() : name, false);
    object->SetOwner(this);
    object->SetValueLength(m_nDataCount);
    if (expression)
        object->SetExpression(expression);
    else
        object->LoadFormula(name, 1);
    ReplaceTechObj(m_pView, std::move(object));
}

// The reply kind of a pushed bar update.
inline constexpr std::int16_t kReplyPushedBar = 2561;

void CDrawTechKLine::OnBarsReplaced(const KLineDataNotice& reply, void*, PaneHost* view, int mode)
{
    if (!m_pTechObj)
        return;
    if (reply.count <= 0 || !reply.bars) {
        m_pTechObj->SetValid(false);
        return;
    }
    m_pBars = reply.bars;
    const bool pushed = std::int16_t(reply.kind) == kReplyPushedBar;
    if (m_pTechObj->GetValueLength() != m_nDataCount) {
        m_pTechObj->SetValueLength(m_nDataCount);
    } else if (reply.count != m_nDataCount || mode == 2) {
        m_pTechObj->SetValueLength(m_nDataCount);
        if (pushed)
            m_pTechObj->Compute(this, m_nStartIndex, GetEndIndex(), 1);
        else
            m_pTechObj->Compute(this, reply.firstChanged, reply.count, 0);
    }
    m_pTechObj->Compute(this, std::max(reply.firstChanged, 0), std::min(reply.count, m_nDataCount), 0);
    if (pushed)
        m_pTechObj->CalcVisibleRange(this, m_nStartIndex, GetEndIndex(), 1);
    m_pTechObj->SetValid(true);
    if (view)
        view->InvalidateObject(this);
}

int CDrawTechKLine::HitTestIndicatorCurves(const formula::CLineProperty* line, plat::Point point, std::uint32_t flags)
{
    CKtLinear* painter = GetLinear();
    if (!painter || !line || !line->series || m_nStartIndex < 0 || m_nStartIndex >= line->count ||
        m_barPositions.empty())
        return -1;
    HitArgs args;
    args.dwFlags = flags;
    args.pt = point;
    args.pX = m_barPositions.data();
    args.nXCount = m_nVisibleCount;
    args.nFirst = 0;
    args.nEnd = std::min(m_nVisibleCount, line->count - m_nStartIndex);
    args.nBarWidth = int(m_fBarWidth);
    return painter->HitTestCurve(args, line->series + m_nStartIndex);
}

int CDrawTechKLine::HitTestBars(plat::Point point, std::uint32_t flags)
{
    CKtLinear* painter = GetLinear();
    if (!painter || !m_pBars || m_nStartIndex < 0 || m_barPositions.empty())
        return -1;
    HitArgs args;
    args.dwFlags = flags | 0x80;
    args.pt = point;
    args.pX = m_barPositions.data();
    args.nXCount = m_nVisibleCount;
    args.pValues = m_pBars + m_nStartIndex;
    args.nFirst = 0;
    args.nEnd = std::min(m_nVisibleCount, m_nDataCount - m_nStartIndex);
    args.nBarWidth = int(m_fBarWidth);
    return painter->HitTestKLine(args);
}

namespace {

// FNV-1a over each value added, eight bytes a step (a step a byte made the digest of a few
// hundred bars and lines the state picture's dearest part). Each step is one to one for the
// value taken, so a digest moves with any one value that changed.
class HitDigest {
public:
    // By value: the records' fields are packed, and a reference to one may be misaligned.
    template <class T>
    void Add(T value)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (std::size_t at = 0; at < sizeof value; at += sizeof(std::uint64_t)) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + at, std::min(sizeof value - at, sizeof word));
            m_nHash = (m_nHash ^ word) * 0x100000001b3ull;
            // The high bits fold into the low ones, which a product alone never reaches.
            m_nHash ^= m_nHash >> 32;
        }
    }
    std::uint64_t Value() const { return m_nHash; }

private:
    std::uint64_t m_nHash = 0xcbf29ce484222325ull;
};

} // namespace

std::uint64_t CDrawTechKLine::HitTestDigest()
{
    HitDigest digest;
    plat::Rect rect;
    GetRect(&rect);
    digest.Add(IsVisible());
    digest.Add(rect);
    digest.Add(m_nStartIndex);
    digest.Add(m_nVisibleCount);
    digest.Add(m_nDataCount);
    digest.Add(m_nBarCount);
    digest.Add(m_fBarWidth);
    digest.Add(m_bWholeHistory);
    digest.Add(m_bIntradayLayout);
    digest.Add(m_nDrawStyle);
    for (const BarPos& slot : m_barPositions) {
        digest.Add(slot.x);
        digest.Add(slot.index);
    }
    if (CKtLinear* painter = GetLinear())
        for (const double fact : painter->MappingFacts())
            digest.Add(fact);
    const int first = std::max(m_nStartIndex, 0);
    const int end = m_nStartIndex + m_nVisibleCount;
    digest.Add(m_pBars != nullptr);
    for (int i = first; m_pBars && i < end && i < m_nDataCount; ++i) {
        digest.Add(m_pBars[i].date);
        digest.Add(m_pBars[i].open);
        digest.Add(m_pBars[i].close);
    }
    const CTechAnalysisObj* object = m_pTechObj.get();
    digest.Add(object);
    if (object) {
        digest.Add(object->GetStyle());
        digest.Add(object->GetMin().value);
        digest.Add(object->GetMax().value);
        for (int n = 0; n < object->GetLineCount(); ++n) {
            const formula::CLineProperty* line = object->GetLine(n);
            digest.Add(line->lineFlags);
            digest.Add(line->count);
            digest.Add(line->series != nullptr);
            for (int i = first; line->series && i < end && i < line->count; ++i)
                digest.Add(line->series[i].value);
        }
    }
    return digest.Value();
}
