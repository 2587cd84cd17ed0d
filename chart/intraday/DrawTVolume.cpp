#include "chart/intraday/DrawTVolume.h"

#include <algorithm>

#include "controls/DrawBitBut.h"
#include "chart/intraday/IntradayPaint.h"
#include "chart/painter/KtLinear.h"
#include "chart/painter/GraphicsSupport.h"
#include "view/core/KtView.h"

void CDrawTVolume::UpdateData(const TrendDataRecord& record, CKtView* view)
{
    m_nFilled = int(record.count);
    const auto* volumes = static_cast<const std::int32_t*>(record.arrays > 0 ? record.pArrays[0] : nullptr);
    const auto* minutes = static_cast<const TrendMinute*>(record.arrays > 1 ? record.pArrays[1] : nullptr);
    m_series[0].clear();
    m_series[1].clear();
    if (volumes && m_nFilled > 0)
        m_series[0].assign(volumes, volumes + m_nFilled);
    if (minutes)
        for (int i = 0; i < m_nFilled; ++i)
            m_series[1].push_back(minutes[i].price);
    if (view)
        view->InvalidateObject(this);
}

void CDrawTVolume::Draw(plat::Dc* dc, const plat::Rect* clip)
{
    CKtLinear* painter = GetLinear();
    if (!dc || !painter || m_series[0].empty() || m_barPositions.empty())
        return;
    const int count = std::min({int(m_series[0].size()), int(m_barPositions.size()), m_nDataCount});
    std::int32_t top = 0;
    for (int i = 0; i < count; ++i)
        top = std::max(top, m_series[0][std::size_t(i)]);
    if (top <= 0)
        return;
    PrepareIntradayPainter(*painter, m_rcFigure);
    painter->BeginDraw(dc);
    StickArgs args;
    args.pX = m_barPositions.data();
    args.pPrices = m_series[1].size() >= std::size_t(count) ? m_series[1].data() : nullptr;
    args.pValues = m_series[0].data();
    args.nCount = count;
    args.nMax = top;
    args.nMin = 0;
    args.pUp = gfx_support::NamedColor("成交量涨");
    args.pDown = gfx_support::NamedColor("成交量跌");
    painter->DrawVolumeBarsEx(args);
    painter->EndDraw();
}
