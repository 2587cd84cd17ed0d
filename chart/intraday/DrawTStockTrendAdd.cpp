#include "chart/intraday/DrawTStockTrendAdd.h"

#include "chart/painter/KtLinear.h"
#include "view/core/KtView.h"

namespace {

constexpr int kOverlaySlotHeight = 20;

std::int16_t& OverlaySelectedIndexCell()
{
    static std::int16_t index = -1;
    return index;
}

} // namespace

std::int16_t CDrawTStockTrendAdd::GetSelectedIndex() { return OverlaySelectedIndexCell(); }

void CDrawTStockTrendAdd::SetSelectedIndex(std::int16_t index) { OverlaySelectedIndexCell() = index; }

int CDrawTStockTrendAdd::HitTitle(std::uint32_t packed, int x, int y)
{
    const int left = int(packed & 0xFFFF);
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
    if (CKtView* view = GetView())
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
