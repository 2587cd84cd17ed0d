#include "chart/intraday/DrawTMinuteSeries.h"

#include "chart/intraday/CutStockTrend.h"
#include "chart/figures/TechAnalysisObj.h"
#include "formula/engine/Expression.h"
#include "chart/painter/KtLinear.h"
#include "chart/painter/Graphics.h"
#include "chart/painter/GraphicsSupport.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

#include <memory>

namespace {

constexpr int kTickPageRows = 6;
constexpr int kMinutesPerColumn = 5;

} // namespace

CDrawTMinuteSeries::CDrawTMinuteSeries(const plat::Rect& rect, const plat::Rect& margin, std::uint32_t option)
    : CDrawTechKLine(rect, margin, kDrawStyleTimeAxis), m_dwOption(option)
{
    SetIntradayLayout(true);
}

std::uint32_t CDrawTMinuteSeries::GetFigureKindFlags() const { return kFigureIntraday; }

void CDrawTMinuteSeries::SetCursorIndex(int index, PaneHost* view, plat::Dc* dc)
{
    m_nCursor = index;
    if (!m_pTechObj)
        return;
    CDrawTechKLine::SetCursorIndex(index, view, nullptr);
    if (dc)
        DrawCursorBar(dc, 0);
}

int CDrawTMinuteSeries::TitleDecimals() const
{
    const auto* page = dynamic_cast<const CCutStockTrend*>(GetParent());
    const formula::CExpression* expression = m_pTechObj ? m_pTechObj->GetExpression() : nullptr;
    if (!page || !expression)
        return m_nDecimals;
    if (IsVolumeFormulaName(expression->GetName()))
        return 0;
    int decimals = m_nDecimals;
    page->GetPriceFormat(nullptr, &decimals);
    return decimals;
}

void CDrawTMinuteSeries::UpdateData(const TrendDataRecord& record, PaneHost* view)
{
    m_nFilled = int(record.count);
    for (int s = 0; s < kSeries; ++s) {
        const auto* values = static_cast<const std::int32_t*>(s < record.arrays ? record.pArrays[s] : nullptr);
        KeepCopy(m_series[s], values, record.first, m_nFilled);
    }
    if (view)
        view->InvalidateObject(this);
}

std::int32_t CDrawTMinuteSeries::ValueAt(int series, int i) const
{
    if (series < 0 || series >= kSeries || i < 0 || i >= int(m_series[series].size()))
        return 0;
    return m_series[series][std::size_t(i)];
}

void CDrawTMinuteSeries::RecalAxisScalePos(int mode)
{
    ApplyAxisMargins();
    CDrawTechKLine::RecalAxisScalePos(mode);
    TakeRows();
}

void CDrawTMinuteSeries::ApplyAxisMargins()
{
    CKtLinear* painter = GetLinear();
    if (!painter || m_rect.isEmpty())
        return;
    // Measured on the view's window as the K-line figures do; the side records otherwise.
    plat::Window* window = m_pView ? m_pView->GetViewWnd() : nullptr;
    if (std::unique_ptr<plat::ClientDc> client = window ? window->getDc() : nullptr) {
        painter->CalcMarginsForDC(&client->dc());
    } else {
        MarginQuery query;
        painter->CalcMargins(&query, kFigureIntraday, nullptr);
    }
    const plat::Rect& m = *painter->GetMarginRef();
    m_rcFigure = ClampedFigureRect({m_rect.left + m.left, m_rect.top + m.top, m_rect.right - m.right,
                                    m_rect.bottom - m.bottom});
    // The time axis of a day's minutes: a column every five minutes of the market's day, so each
    // line falls on the minute it names and the last one on the close; the painter keeps the
    // half-hour labels that fit. The tick page lays its own.
    if (HasParentStyle(kPageStyleMultiDay)) {
        // A column a day: the earlier days' shading and separators, each day's date at its start.
        const auto* page = dynamic_cast<const CCutStockTrend*>(GetParent());
        const int column = page ? page->GetDayMinutes() : 0;
        if (column > 0 && m_nDataCount >= column) {
            painter->SetXDivisions(m_nDataCount / column);
            painter->SetXAxis(-1.0, -1.0, 0.0, double(GetStartIndex()), column, -1, 0);
        }
    } else if (const int minutes = DayMinutes(); minutes > 0 && !HasParentStyle(kPageStyleTick)) {
        painter->SetXDivisions((minutes + kMinutesPerColumn - 1) / kMinutesPerColumn);
        painter->SetXAxis(-1.0, -1.0, 0.0, double(GetStartIndex()), kMinutesPerColumn, -1, 0);
    }
}

int CDrawTMinuteSeries::DayMinutes() const
{
    // The page's instrument names the market; the view's when the page has none.
    auto* parent = const_cast<CKtBase*>(GetParent());
    const StockUserInfo* stock = parent ? parent->GetStock() : nullptr;
    if (!stock && m_pView)
        stock = m_pView->GetCurrentStock(0);
    const MarketTypeEntry* entry = stock ? GetMarketTypeEntry(stock->key.market) : nullptr;
    return entry ? entry->minutes : 0;
}

void CDrawTMinuteSeries::TakeRows()
{
    const int height = m_rcFigure.bottom - m_rcFigure.top;
    if (height <= 0 || m_nRowHeight <= 0)
        return;
    int rows = std::max(height / m_nRowHeight, 1);
    if (m_bEvenRows) {
        rows = HasParentStyle(kPageStyleTick) ? kTickPageRows : std::max(2, rows - rows % 2);
    }
    m_nRows = rows;
}

bool CDrawTMinuteSeries::HasParentStyle(std::uint32_t bits) const
{
    const CKtBase* parent = GetParent();
    return parent && parent->HasStyle(bits);
}

int CDrawTMinuteSeries::VisibleMinutes(int own) const
{
    const int start = GetStartIndex();
    const int m = std::min(m_nDataCount - start, GetVisibleCount());
    return std::min(own - start, m);
}

const ColorProperty* CDrawTMinuteSeries::Entry(const char* name) { return gfx_support::NamedColor(name); }

void CDrawTMinuteSeries::InvalidateAfter(bool unchanged, PaneHost* view)
{
    m_rectSaved = {};
    if (unchanged) {
        if (const CKtLinear* painter = GetLinear())
            m_rectSaved = painter->GetDrawRect();
    } else {
        m_rectSaved = m_rect;
    }
    if (view)
        view->InvalidateObject(this);
}

void CDrawTMinuteSeries::ApplyRangeRule()
{
    const double range = m_valueMax.value - m_valueMin.value;
    CalcAxisStep(range, &m_dAxisStep);
    m_valueMax = formula::DoubleValue(m_valueMin.value + range);
}
