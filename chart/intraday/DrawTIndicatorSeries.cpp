#include "chart/intraday/DrawTIndicatorSeries.h"

#include <algorithm>

#include "chart/intraday/CutStockTrend.h"
#include "chart/intraday/IntradayPaint.h"
#include "chart/painter/GraphicsSupport.h"
#include "chart/painter/KtLinear.h"
#include "platform/paint/Dc.h"
#include "host/PaneHost.h"

CDrawTIndicatorSeries::CDrawTIndicatorSeries(const plat::Rect& rect, const plat::Rect& margin, const Traits& traits)
    : CDrawTMinuteSeries(rect, margin, 0), m_traits(traits)
{
    m_rcFigure.top += m_traits.titleStrip;
    if (CKtLinear* painter = GetLinear()) {
        painter->AddState(m_traits.painterState);
        painter->SetScaleTextColor(Entry(m_traits.scaleEntry));
    }
    RecalAxisScalePos(0);
    SetHelpID(m_traits.help);
}

bool CDrawTIndicatorSeries::SetRect(const plat::Rect* rect, PaneHost* view)
{
    const bool done = CDrawTMinuteSeries::SetRect(rect, view);
    if (done && rect) {
        m_rcFigure.top = std::min(m_rcFigure.top + m_traits.titleStrip, m_rcFigure.bottom);
        RecalAxisScalePos(0);
    }
    return done;
}

void CDrawTIndicatorSeries::RecalAxisScalePos(int mode)
{
    CDrawTMinuteSeries::RecalAxisScalePos(mode);
    if (m_nRows > 0 && m_nFilled > 0)
        ApplyRangeRule();
}

void CDrawTIndicatorSeries::SetSeries(const TrendDataRecord& record, PaneHost* view)
{
    m_nFilled = int(record.count);
    if (m_nFilled <= 0) {
        m_valueMax = formula::DoubleValue(0.0);
        m_valueMin = formula::DoubleValue(0.0);
        m_series[0].clear();
        m_series[1].clear();
        m_dAxisStep = 0.0;
        m_nCursor = -1;
        return;
    }
    m_nCursor = m_nFilled - 1;
    const int first = std::max(record.first, 0);
    for (int s = 0; s < m_nSeriesUsed; ++s)
        KeepCopy(m_series[s], static_cast<const std::int32_t*>(s < record.arrays ? record.pArrays[s] : nullptr),
                 first, m_nFilled);
    const std::int32_t oldMax = GetMaxInt(), oldMin = GetMinInt();
    std::int32_t top = oldMax, low = oldMin;
    for (int s = 0; s < m_nSeriesUsed; ++s)
        for (int i = first; i < int(m_series[s].size()); ++i) {
            const std::int32_t v = m_series[s][std::size_t(i)];
            if (v == kChartNoValue)
                continue;
            top = std::max(top, v);
            low = std::min(low, v);
        }
    m_valueMax = formula::DoubleValue(top);
    m_valueMin = formula::DoubleValue(low);
    const bool unchanged = top == oldMax && low == oldMin;
    if (!unchanged)
        ApplyRangeRule();
    if (unchanged && m_traits.rangeRectOfMinutes) {
        m_rectSaved = {};
        const int n = VisibleMinutes(m_nFilled);
        if (n >= 0)
            GetIndexRangeRect(0, n, &m_rectSaved);
        if (view)
            view->InvalidateObject(this);
        return;
    }
    InvalidateAfter(unchanged, view);
}

void CDrawTIndicatorSeries::SetCursor(int index, PaneHost* view, plat::Dc* dc)
{
    CDrawTechKLine::SetCursorIndex(index, view, nullptr);
    m_nCursor = index < 0 && m_traits.lastOnNegativeCursor ? m_nFilled - 1 : index;
    if (dc && (m_traits.titleMinHeight < 0 || m_rect.height() > m_traits.titleMinHeight))
        DrawTitleValues(dc);
}

bool CDrawTIndicatorSeries::DrawFormulaLines(plat::Dc* dc, int count)
{
    if (!GetTechAnalysisObj())
        return false;
    const auto* page = dynamic_cast<const CCutStockTrend*>(GetParent());
    if (page && GetLinear()) {
        PrepareIntradayPainter(*GetLinear(), m_rcFigure);
        CalcAxisRange(dc, 0, page, false, count + GetRightBlank(), -1.0f, -1.0f, 0.0f);
    }
    return true;
}

void CDrawTIndicatorSeries::DrawTitleValues(plat::Dc* dc)
{
    // A formula on the figure shows its own title at the cursor.
    if (GetTechAnalysisObj()) {
        SetTitleOffset(m_nTitleShift);
        DrawCursorBar(dc, 0);
        return;
    }
    CKtLinear* painter = GetLinear();
    if (!dc || !painter || m_nCursor < 0 || !HasSeries())
        return;
    if (m_nCursor >= int(m_series[0].size()))
        return;
    if (m_nCursor != m_nPrevCursor) {
        plat::Rect title = painter->GetTitleRect();
        title.left += 1;
        title.top += 1;
        title.right -= 1;
        title.bottom -= 1;
        if (!title.isEmpty())
            dc->fillSolidRect(title, gfx_support::EntryColor(Entry("背景")));
    }
    m_lastTitle = TitleItems(m_nCursor);
    std::vector<const CToptextType*> list;
    for (const CToptextType& item : m_lastTitle)
        list.push_back(&item);
    painter->BeginDraw(dc);
    ::DrawTitleItems(painter, list);
    painter->EndDraw();
    m_nPrevCursor = m_nCursor;
}

int CDrawTIndicatorSeries::UnitOf() const
{
    return m_traits.unitMode == 0 ? m_nValueUnit : m_traits.unitMode == 1 ? 100 : 1;
}

int CDrawTIndicatorSeries::DecimalsOf() const { return m_traits.unitMode == 2 ? 0 : m_nDecimals; }

void CDrawTIndicatorSeries::BeginPlot(plat::Dc* dc, bool secondFrameFlag)
{
    CKtLinear* painter = GetLinear();
    PrepareIntradayPainter(*painter, m_rcFigure);
    painter->BeginDraw(dc);
    painter->SetValueRange(m_valueMin.value, m_valueMax.value, m_dAxisStep, 0, UnitOf(), DecimalsOf(), 0);
    painter->DrawGrid();
    painter->DrawFrame(dc);
}

void CDrawTIndicatorSeries::DrawSeriesLine(const std::vector<std::int32_t>& values, int n, const char* entry)
{
    const int start = GetStartIndex();
    const int count = n + (m_traits.pointsWithBlank ? GetRightBlank() : 0);
    if (count <= 0 || int(values.size()) < start + count || int(m_barPositions.size()) < start + count)
        return;
    TrendLineArgs args;
    args.pX = m_barPositions.data() + start;
    args.pItems = values.data() + start;
    args.nCount = count;
    args.nMax = GetMaxInt();
    args.nMin = GetMinInt();
    args.pLine = Entry(entry);
    GetLinear()->DrawAverageLine(args);
}

CToptextType CDrawTIndicatorSeries::Item(const std::string& text, double value, const char* entry, int decimals)
{
    CToptextType item;
    item.strText = text;
    item.dValue = value;
    const ColorProperty* colour = Entry(entry);
    item.clrText = colour ? colour->crColor : 0xFFFFFF;
    item.nDecimals = std::int16_t(decimals);
    return item;
}
