#include "chart/intraday/DrawTMajorIndexTrend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "chart/intraday/IntradayPaint.h"
#include "chart/painter/KtLinear.h"
#include "host/PaneHost.h"

namespace {

constexpr std::uint32_t kIndexPainterStyle = 0x4700;
constexpr int kLongShortScale = 200;
constexpr std::int32_t kDrawPropertyWord = 20;

} // namespace

CDrawTMajorIndexTrend::CDrawTMajorIndexTrend() { m_bEvenRows = true; }

CDrawTMajorIndexTrend::CDrawTMajorIndexTrend(const plat::Rect& rect, const plat::Rect& margin, std::uint32_t option)
    : CDrawTMinuteSeries(rect, margin, option)
{
    m_bEvenRows = true;
    if (CKtLinear* painter = GetLinear()) {
        if (SideMetrics* side = painter->GetDrawProperty(1)) {
            side->second = kDrawPropertyWord;
            side->third = kDrawPropertyWord;
        }
        painter->AddState(option | kIndexPainterStyle);
    }
    RecalAxisScalePos(0);
    SetHelpID("[大盘-分时走势]");
}

void CDrawTMajorIndexTrend::OnUpdate(const TrendDataRecord* data, PaneHost* view)
{
    if (!data)
        return;
    m_nFilled = int(data->count);
    if (m_nFilled <= 0) {
        m_nMaxDeviation = 0;
        m_dAxisStep = 0.0;
        m_minutes.clear();
        m_lead.clear();
        m_longShort.clear();
        return;
    }
    const int first = std::max(data->first, 0);
    KeepCopy(m_minutes, static_cast<const IndexMinute*>(data->arrays > 0 ? data->pArrays[0] : nullptr), first,
             m_nFilled);
    KeepCopy(m_lead, static_cast<const std::int32_t*>(data->arrays > 1 ? data->pArrays[1] : nullptr), first,
             m_nFilled);
    KeepCopy(m_longShort, static_cast<const std::int32_t*>(data->arrays > 2 ? data->pArrays[2] : nullptr), first,
             m_nFilled);
    const std::int32_t oldPrev = m_nPrevClose;
    m_nPrevClose = data->base;
    const std::int64_t prev = m_nPrevClose;
    const std::int32_t oldDev = m_nMaxDeviation;
    std::int64_t d = 0;
    for (int i = first; i < int(m_minutes.size()); ++i)
        if (m_minutes[std::size_t(i)].value != 0)
            d = std::max<std::int64_t>(d, std::llabs(m_minutes[std::size_t(i)].value - prev));
    std::int64_t dev = std::max<std::int64_t>(oldDev, d);
    if (!m_lead.empty() && first < int(m_lead.size())) {
        std::int64_t spread = 0, top = m_lead[std::size_t(first)];
        for (int i = first; i < int(m_lead.size()); ++i) {
            spread = std::max<std::int64_t>(spread, std::llabs(m_lead[std::size_t(i)] - prev));
            top = std::max<std::int64_t>(top, m_lead[std::size_t(i)]);
        }
        dev = dev != 0 ? std::max(dev, spread) : top - prev;
    }
    m_nMaxDeviation = std::int32_t(std::clamp<std::int64_t>(dev, -kChartNoValue, kChartNoValue - 1));
    m_rectSaved = {};
    if (m_nMaxDeviation == oldDev && m_nPrevClose == oldPrev) {
        if (const CKtLinear* painter = GetLinear())
            m_rectSaved = painter->GetDrawRect();
    } else {
        // Rounded up to a whole percent of the previous close, in 64 bits (index values in
        // price units reach 300,000 x 10,000).
        const std::int64_t hundredths = prev != 0 ? std::int64_t(m_nMaxDeviation) * 10000 / prev : 0;
        if (prev != 0 && hundredths % 100 != 0) {
            const std::int64_t k = std::int64_t(std::trunc(m_nMaxDeviation * 100.0 / double(prev))) + 1;
            m_dHalfRange = double(prev) * (double(k) / 100.0);
            m_nMaxDeviation = std::int32_t(std::clamp(std::trunc(m_dHalfRange), -2147483647.0, 2147483646.0));
        } else {
            m_dHalfRange = m_nMaxDeviation;
        }
        if (m_nRows > 0)
            m_dAxisStep = 2.0 * m_dHalfRange / m_nRows;
        m_rectSaved = m_rect;
        m_rectSaved.top = 0;
    }
    if (view)
        view->InvalidateObject(this);
}

void CDrawTMajorIndexTrend::RecalAxisScalePos(int mode)
{
    CDrawTMinuteSeries::RecalAxisScalePos(mode);
    if (m_nDataCount != 0 && m_nRows > 0)
        m_dAxisStep = m_dHalfRange * 2.0 / m_nRows;
}

std::int32_t CDrawTMajorIndexTrend::GetTop() const
{
    return std::int32_t(std::trunc(m_nPrevClose + (m_nRows / 2) * m_dAxisStep + 0.5));
}

std::int32_t CDrawTMajorIndexTrend::GetBottom() const
{
    return std::int32_t(std::trunc(m_nPrevClose - (m_nRows / 2) * m_dAxisStep + 0.5));
}

void CDrawTMajorIndexTrend::DrawSeries(plat::Dc* dc, int from, int n)
{
    CKtLinear* painter = GetLinear();
    const std::int32_t top = GetTop(), bottom = GetBottom();
    PrepareIntradayPainter(*painter, m_rcFigure);
    painter->BeginDraw(dc);
    painter->SetValueRange(bottom, top, m_dAxisStep, m_nPrevClose, m_nValueUnit, m_nDecimals, 0);
    // The percent scale and the prices' colours are read against the previous close.
    painter->SetTrendBase(m_nPrevClose);
    painter->DrawGrid();
    painter->DrawFrame(dc);
    n = std::min({n, int(m_minutes.size()) - from, int(m_barPositions.size()) - from});
    if (n > 0 && top != bottom) {
        m_minuteImages.assign(std::size_t(n) * kMinuteRecordSize, 0);
        for (int i = 0; i < n; ++i) {
            std::uint8_t* p = m_minuteImages.data() + std::size_t(i) * kMinuteRecordSize;
            std::memcpy(p, &m_minutes[std::size_t(from + i)].value, 4);
            std::memcpy(p + 4, &m_minutes[std::size_t(from + i)].flags, 2);
        }
        TrendLineArgs line;
        line.pX = m_barPositions.data() + from;
        line.pItems = m_minuteImages.data();
        line.nCount = n;
        line.nMax = top;
        line.nMin = bottom;
        line.pLine = Entry("分时图, 价格线");
        painter->DrawTrendPriceLine(line);
        if (int(m_longShort.size()) >= from + n) {
            CenteredStickArgs bars;
            bars.pX = m_barPositions.data() + from;
            bars.pValues = m_longShort.data() + from;
            bars.nCount = n;
            bars.nMax = kLongShortScale;
            bars.pUp = Entry("上涨");
            bars.pDown = Entry("下跌");
            painter->DrawCenteredSticks(bars);
        }
        if (int(m_lead.size()) >= from + n) {
            line.pItems = m_lead.data() + from;
            line.pLine = Entry("均线");
            painter->DrawAverageLine(line);
        }
    }
    painter->EndDraw();
    if (CKtBase* page = GetParent())
        page->DrawTitleText(dc, 0);
}

void CDrawTMajorIndexTrend::Draw(plat::Dc* dc, const plat::Rect*)
{
    if (!dc || !GetLinear() || m_nRows < 1 || m_nDataCount < 1)
        return;
    DrawSeries(dc, GetStartIndex(), VisibleMinutes(int(m_minutes.size())));
}

void CDrawTMajorIndexTrend::DrawReplay(plat::Dc* dc, int)
{
    if (!dc || !GetLinear() || m_nRows < 1 || m_nDataCount < 1)
        return;
    DrawSeries(dc, std::max(m_nReplayStart, 0), m_nReplayPos);
}
