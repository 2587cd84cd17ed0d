#include "chart/intraday/DrawTStockTrend.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "chart/figures/FigurePoints.h"
#include "chart/intraday/IntradayPaint.h"
#include "chart/painter/GraphicsSupport.h"
#include "view/core/KtView.h"

void CDrawTStockTrend::SetTrendData(const TrendDataRecord& record, double* range, CKtView* view, int)
{
    const int count = int(record.count);
    m_minutes.clear();
    m_averages.clear();
    m_pLineSets = nullptr;
    m_bIndexRatio = false;
    m_nFilled = count;
    if (record.base != 0)
        m_nBase = record.base;
    const auto* minutes = static_cast<const TrendMinute*>(record.arrays > 0 ? record.pArrays[0] : nullptr);
    const auto* averages = static_cast<const std::int32_t*>(record.arrays > 1 ? record.pArrays[1] : nullptr);
    if (record.arrays > 2)
        m_pLineSets = static_cast<const LineSetMap*>(record.pArrays[2]);
    if (record.arrays > 3 && record.pArrays[3])
        m_bIndexRatio = *static_cast<const std::uint8_t*>(record.pArrays[3]) != 0;
    if (count <= 0 || !minutes) {
        m_nTop = m_nBottom = m_nBase;
        if (range)
            *range = 0.0;
        if (view)
            view->InvalidateObject(this);
        return;
    }
    m_minutes.assign(minutes, minutes + count);
    if (averages)
        m_averages.assign(averages, averages + count);
    // The scale is symmetric around the base: the largest distance of any price from it.
    std::int64_t spread = 0;
    const auto widen = [&](std::int32_t v) {
        if (v > 0 && v != kChartNoValue)
            spread = std::max<std::int64_t>(spread, std::llabs(std::int64_t(v) - m_nBase));
    };
    for (const TrendMinute& m : m_minutes)
        widen(m.price);
    for (std::int32_t v : m_averages)
        widen(v);
    widen(record.highest);
    widen(record.lowest);
    spread = std::max<std::int64_t>(spread, 1);
    m_nTop = std::int32_t(m_nBase + spread);
    m_nBottom = std::int32_t(m_nBase - spread);
    if (range) {
        const bool fixed = m_pScaleMode && *m_pScaleMode != 0 && *m_pScaleMode != 1;
        *range = fixed ? 0.1 : (m_nBase > 0 ? double(spread) / m_nBase : 0.0);
    }
    if (view)
        view->InvalidateObject(this);
}

const TrendMinute* CDrawTStockTrend::MinuteAt(int i) const
{
    return i >= 0 && i < int(m_minutes.size()) ? &m_minutes[std::size_t(i)] : nullptr;
}

std::int32_t CDrawTStockTrend::AverageAt(int i) const
{
    return i >= 0 && i < int(m_averages.size()) ? m_averages[std::size_t(i)] : 0;
}

plat::Point CDrawTStockTrend::PointOf(int i, std::int32_t value) const
{
    if (i < 0 || i >= int(m_barPositions.size()) || m_nTop == m_nBottom)
        return {-1, -1};
    const int height = m_rcFigure.bottom - m_rcFigure.top;
    const int h = int(double(height) * (double(value) - m_nBottom) / (double(m_nTop) - m_nBottom));
    int y = m_rcFigure.bottom - h;
    y = std::clamp(y, m_rcFigure.top + 1, m_rcFigure.bottom - 1);
    return {int(m_barPositions[std::size_t(i)].x), y};
}

void CDrawTStockTrend::Draw(plat::Dc* dc, const plat::Rect* clip)
{
    CKtLinear* painter = GetLinear();
    if (!dc || !painter || m_minutes.empty() || m_barPositions.empty() || m_nTop == m_nBottom)
        return;
    const int count = std::min({int(m_minutes.size()), int(m_barPositions.size()), m_nDataCount});
    // The painter reads the price line from 10-byte minute images.
    m_minuteImages.assign(std::size_t(count) * kMinuteRecordSize, 0);
    for (int i = 0; i < count; ++i) {
        std::uint8_t* p = m_minuteImages.data() + std::size_t(i) * kMinuteRecordSize;
        std::memcpy(p, &m_minutes[std::size_t(i)].price, 4);
        std::memcpy(p + 4, &m_minutes[std::size_t(i)].flags, 2);
    }
    PrepareIntradayPainter(*painter, m_rcFigure);
    painter->BeginDraw(dc);
    TrendLineArgs price;
    price.pX = m_barPositions.data();
    price.pItems = m_minuteImages.data();
    price.nCount = count;
    price.nMax = m_nTop;
    price.nMin = m_nBottom;
    price.pLine = gfx_support::NamedColor("分时图, 价格线");
    painter->DrawTrendPriceLine(price);
    if (int(m_averages.size()) >= count) {
        TrendLineArgs average = price;
        average.pItems = m_averages.data();
        average.pLine = gfx_support::NamedColor("均线");
        painter->DrawAverageLine(average);
    }
    painter->EndDraw();
}
