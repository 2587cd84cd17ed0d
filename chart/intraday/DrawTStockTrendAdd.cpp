#include "chart/intraday/DrawTStockTrendAdd.h"

#include <cmath>

#include "chart/intraday/IntradayPaint.h"
#include "chart/painter/KtLinear.h"
#include "host/PaneHost.h"

namespace {

constexpr int kOverlaySlotHeight = 20;

std::int16_t& OverlaySelectedIndexCell()
{
    static std::int16_t index = 0;
    return index;
}

} // namespace

std::int16_t CDrawTStockTrendAdd::GetSelectedIndex() { return OverlaySelectedIndexCell(); }

void CDrawTStockTrendAdd::SetSelectedIndex(std::int16_t index) { OverlaySelectedIndexCell() = index; }

int CDrawTStockTrendAdd::HitTitle(std::uint32_t packed, int x, int y)
{
    const int left = int(std::int16_t(packed & 0xFFFF));
    const int width = int(packed >> 16);
    int top = m_rect.top;
    if (const CKtLinear* painter = GetLinear()) {
        const plat::Rect title = painter->GetTitleRect();
        if (title.bottom > title.top)
            top = title.top;
    }
    if (x < left || x >= left + width || y < top || y >= top + kOverlaySlotHeight)
        return 0;
    SetSelectedIndex(m_nIndex);
    if (PaneHost* view = GetView())
        view->InvalidateObject(this);
    return 1;
}

void CDrawTStockTrendAdd::FreeData()
{
    m_elements.clear();
    m_second.clear();
    m_third.clear();
}

void CDrawTStockTrendAdd::AllocData(int count)
{
    const std::size_t n = std::size_t(count > 0 ? count : 0);
    m_elements.assign(n, TrendMinute{});
    m_second.assign(n, 0);
    m_third.assign(n, 0);
}

void CDrawTStockTrendAdd::GetOverlayRange(std::int32_t* top, std::int32_t* bottom, double* step) const
{
    // A multi-day page shares the price figure's step per row.
    double s = m_dAxisStep;
    if (HasParentStyle(kPageStyleMultiDay) && GetPageStep())
        s = *GetPageStep();
    const double half = (m_nRows / 2) * s;
    std::int32_t t = std::int32_t(std::trunc(m_nBase + half));
    std::int32_t b = std::int32_t(std::trunc(m_nBase - half));
    if (m_bFlipped)
        std::swap(t, b);
    *top = t;
    *bottom = b;
    *step = s;
}

void CDrawTStockTrendAdd::Draw(plat::Dc* dc, const plat::Rect*)
{
    CKtLinear* painter = GetLinear();
    if (!dc || !painter || !m_bEnabled || m_nDataCount < 1)
        return;
    const int start = GetStartIndex();
    const int n = std::min(VisibleMinutes(int(m_minutes.size())), int(m_barPositions.size()) - start);
    std::int32_t top = 0, bottom = 0;
    double step = 0.0;
    GetOverlayRange(&top, &bottom, &step);
    PrepareIntradayPainter(*painter, m_rcFigure);
    painter->BeginDraw(dc);
    painter->SetValueRange(bottom, top, step, m_nBase, m_nValueUnit, m_nDecimals, 0);
    if (n > 0 && top != bottom) {
        TrendLineArgs args;
        args.pX = m_barPositions.data() + start;
        args.pItems = MinuteImages(m_minutes) + std::size_t(start) * kMinuteRecordSize;
        args.nCount = n;
        args.nMax = top;
        args.nMin = bottom;
        args.pLine = m_pColor;
        // The selected overlay's line carries the painter's period marks.
        args.nMarkColor = IsSelected() && m_pColor ? m_pColor->crColor | 0x1000000u : 0;
        painter->DrawTrendPriceLine(args);
    }
    painter->EndDraw();
}
