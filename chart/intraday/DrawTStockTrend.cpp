#include "chart/intraday/DrawTStockTrend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "chart/figures/FigurePoints.h"
#include "chart/intraday/CutStockTrend.h"
#include "chart/intraday/IntervalStatRange.h"
#include "chart/intraday/IntradayPaint.h"
#include "chart/intraday/LineSetMap.h"
#include "chart/painter/GraphicsSupport.h"
#include "common/instruments/StockUserInfo.h"
#include "host/PaneHost.h"

namespace {

constexpr std::uint32_t kTrendPainterStyle = 0x4700;
constexpr double kFixedStep = 0.1;
constexpr double kNoValueStep = 2147483647.0;

std::int64_t LargestSpread(const std::vector<TrendMinute>& minutes, int from, int to, std::int32_t base)
{
    std::int64_t d = 0;
    for (int i = std::max(from, 0); i < to && i < int(minutes.size()); ++i)
        if (minutes[std::size_t(i)].price != 0)
            d = std::max<std::int64_t>(d, std::llabs(std::int64_t(minutes[std::size_t(i)].price) - base));
    return d;
}

} // namespace

CDrawTStockTrend::CDrawTStockTrend() { m_bEvenRows = true; }

CDrawTStockTrend::CDrawTStockTrend(const plat::Rect& rect, const plat::Rect& margin, std::uint32_t option)
    : CDrawTMinuteSeries(rect, margin, option)
{
    m_bEvenRows = true;
    if (CKtLinear* painter = GetLinear())
        painter->AddState(option | kTrendPainterStyle);
    RecalAxisScalePos(0);
    SetHelpID("[分时走势]");
}

void CDrawTStockTrend::SetTrendData(const TrendDataRecord& record, double* sharedStep, PaneHost* view, int)
{
    if (sharedStep)
        m_pSharedStep = sharedStep;
    const int count = int(record.count);
    m_nFilled = count;
    if (count <= 0) {
        m_nMaxDeviation = 0;
        m_nBase = 0;
        m_minutes.clear();
        m_averages.clear();
        m_pLineSets = nullptr;
        m_dAxisStep = 0.0;
        if (sharedStep)
            *sharedStep = 0.0;
        return;
    }
    const int first = std::max(record.first, 0);
    KeepCopy(m_minutes, static_cast<const TrendMinute*>(record.arrays > 0 ? record.pArrays[0] : nullptr), first,
             count);
    if (record.arrays >= 2)
        KeepCopy(m_averages, static_cast<const std::int32_t*>(record.pArrays[1]), first, count);
    if (record.arrays >= 3)
        m_pLineSets = static_cast<const LineSetMap*>(record.pArrays[2]);
    const bool includeAverage = record.arrays >= 4 && record.pArrays[3];
    const std::int32_t oldPrev = m_nBase;
    m_nBase = record.base;
    const std::int32_t prev = m_nBase;

    std::int64_t minDeviation = 0;
    if (m_nDecimals > 0) {
        const double tick = double(m_nValueUnit) / std::pow(10.0, m_nDecimals);
        minDeviation = std::int64_t(std::trunc(prev + (m_nRows / 2) * tick + 0.5)) - prev;
    }
    const int to = int(m_minutes.size());
    const std::int64_t old = m_nMaxDeviation;
    std::int64_t dev = 0;
    if (HasDrawableLines()) {
        if (record.highest > 0 && record.lowest > 0)
            dev = std::max<std::int64_t>(std::int64_t(record.highest) - prev, std::int64_t(prev) - record.lowest);
        for (std::int16_t id : m_pLineSets->Ids()) {
            const TrendLineSet* line = const_cast<LineSetMap*>(m_pLineSets)->FindSet(id);
            if (!line || line->values.empty() || !line->style)
                continue;
            std::int64_t top = std::numeric_limits<std::int64_t>::min();
            for (int i = first; i < count && i < int(line->values.size()); ++i)
                top = std::max<std::int64_t>(top, line->values[std::size_t(i)]);
            if (top != std::numeric_limits<std::int64_t>::min())
                dev = std::max(dev, top - prev);
        }
    } else {
        const std::int64_t spread = LargestSpread(m_minutes, first, to, prev);
        if (record.highest == record.lowest && record.highest != 0)
            dev = spread;
        else if (record.highest == 0 || record.lowest == 0)
            dev = std::max(old, spread);
        else
            dev = std::max({old, std::int64_t(record.highest) - prev, std::int64_t(prev) - record.lowest, spread});
        if (includeAverage && !m_averages.empty()) {
            std::int64_t avgSpread = 0, avgTop = std::numeric_limits<std::int64_t>::min();
            for (int i = first; i < count && i < int(m_averages.size()); ++i) {
                avgSpread = std::max<std::int64_t>(avgSpread, std::llabs(std::int64_t(m_averages[std::size_t(i)]) - prev));
                avgTop = std::max<std::int64_t>(avgTop, m_averages[std::size_t(i)]);
            }
            if (dev == 0 && avgTop != std::numeric_limits<std::int64_t>::min())
                dev = avgTop - prev;
            else
                dev = std::max(dev, avgSpread);
        }
    }
    m_rectSaved = {};
    dev = std::max(dev, minDeviation);
    m_nMaxDeviation = std::int32_t(std::clamp<std::int64_t>(dev, 0, kChartNoValue - 1));
    CalcAxisStep(2.0 * m_nMaxDeviation, &m_dAxisStep);
    if (const CKtLinear* painter = GetLinear())
        m_rectSaved = painter->GetDrawRect();
    if (prev != oldPrev)
        m_rectSaved.top = 0;
    if (sharedStep)
        *sharedStep = m_pScaleMode && *m_pScaleMode == 2 ? kFixedStep : m_dAxisStep;
    if (view)
        view->InvalidateObject(this);
}

void CDrawTStockTrend::RecalAxisScalePos(int mode)
{
    CDrawTMinuteSeries::RecalAxisScalePos(mode);
    if (m_nRows > 0)
        m_dAxisStep = 2.0 * m_nMaxDeviation / m_nRows;
    if (m_pSharedStep)
        *m_pSharedStep = m_pScaleMode && *m_pScaleMode == 2 ? kFixedStep : m_dAxisStep;
}

void CDrawTStockTrend::SetReferencePrice(const std::int32_t* cell)
{
    if (cell)
        m_reference = *cell;
}

void CDrawTStockTrend::MoveTo(plat::Rect rect)
{
    CKtBase::MoveTo(rect);
    // The overlays always cover the price figure exactly.
    auto* page = dynamic_cast<CCutStockTrend*>(GetParent());
    if (!page)
        return;
    plat::Rect own{};
    GetRect(&own);
    page->SetOverlayRects(own.left, own.top, own.right, own.bottom);
}

int CDrawTStockTrend::ExchangeParams(void* block, int write)
{
    auto* p = static_cast<TrendScaleParams*>(block);
    if (!p)
        return 0;
    if (!write) {
        p->step = m_dAxisStep;
        p->maxDeviation = m_nMaxDeviation;
        p->prevClose = m_nBase;
        return 1;
    }
    if (p->step != kNoValueStep)
        m_dAxisStep = p->step;
    if (p->maxDeviation != kChartNoValue)
        m_nMaxDeviation = p->maxDeviation;
    if (p->prevClose != kChartNoValue)
        m_nBase = p->prevClose;
    if (PaneHost* view = GetView())
        view->InvalidateObject(this);
    return 1;
}

int CDrawTStockTrend::GetBarIndexAt(int x, int y, bool exact) const
{
    if (m_barPositions.empty())
        return -1;
    return CDrawTMinuteSeries::GetBarIndexAt(x, y, exact);
}

std::string CDrawTStockTrend::GetHelpID(plat::Point point) const
{
    return HasParentStyle(kPageStyleTick) ? std::string("[TICK图]") : CDrawTMinuteSeries::GetHelpID(point);
}

double CDrawTStockTrend::DrawStep(bool fallback) const
{
    return m_dAxisStep == 0.0 && fallback ? m_nBase * 0.001 : m_dAxisStep;
}

std::int32_t CDrawTStockTrend::AxisEdge(bool top, bool withFlip, bool fallback) const
{
    // Before the figure is laid out (no rows) the axis spans the deviation itself.
    double half = m_nRows > 0 ? (m_nRows / 2) * DrawStep(fallback) : double(m_nMaxDeviation);
    if (m_nRows <= 0 && half == 0.0 && fallback)
        half = m_nBase * 0.001;
    const bool upper = withFlip && m_bFlipped ? !top : top;
    return std::int32_t(std::trunc(upper ? m_nBase + half : m_nBase - half));
}

CDoublePoint* CDrawTStockTrend::PointToPrice(CDoublePoint* out, int x, int y)
{
    const double half = (m_nRows / 2) * m_dAxisStep;
    m_valueMax = formula::DoubleValue(std::trunc(m_nBase + half + 0.5));
    m_valueMin = formula::DoubleValue(std::trunc(m_nBase - half + 0.5));
    return PointToData2(out, x, y, 0);
}

plat::Point* CDrawTStockTrend::PriceToPoint(const CDoublePoint& data, plat::Point* out)
{
    const double half = (m_nRows / 2) * m_dAxisStep;
    m_valueMax = formula::DoubleValue(std::trunc(m_nBase + half + 0.5));
    m_valueMin = formula::DoubleValue(std::trunc(m_nBase - half + 0.5));
    return DataToPoint2(out, data);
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
    const std::int32_t top = GetTop(), bottom = GetBottom();
    if (i < 0 || i >= int(m_barPositions.size()) || top == bottom)
        return {-1, -1};
    const int height = m_rcFigure.bottom - m_rcFigure.top;
    const int h = int(double(height) * (double(value) - bottom) / (double(top) - bottom));
    int y = m_rcFigure.bottom - h;
    y = std::clamp(y, m_rcFigure.top + 1, m_rcFigure.bottom - 1);
    return {int(m_barPositions[std::size_t(i)].x), y};
}

bool CDrawTStockTrend::HasDrawableLines() const
{
    if (!m_pLineSets)
        return false;
    const int n = std::min(m_nFilled, m_nDataCount);
    for (std::int16_t id : m_pLineSets->Ids()) {
        const TrendLineSet* line = const_cast<LineSetMap*>(m_pLineSets)->FindSet(id);
        if (!line || !line->style)
            continue;
        for (int i = 0; i < n && i < int(line->values.size()); ++i)
            if (line->values[std::size_t(i)] != 0)
                return true;
    }
    return false;
}

const std::uint8_t* CDrawTStockTrend::MinuteImages(const std::vector<TrendMinute>& minutes)
{
    m_minuteImages.assign(minutes.size() * kMinuteRecordSize, 0);
    for (std::size_t i = 0; i < minutes.size(); ++i) {
        std::uint8_t* p = m_minuteImages.data() + i * kMinuteRecordSize;
        std::memcpy(p, &minutes[i].price, 4);
        std::memcpy(p + 4, &minutes[i].flags, 2);
    }
    return m_minuteImages.data();
}

void CDrawTStockTrend::SetPainterRange(std::int32_t top, std::int32_t bottom, double step)
{
    CKtLinear* painter = GetLinear();
    painter->SetValueRange(bottom, top, step, m_nBase, m_nValueUnit, m_nDecimals, 0);
    const std::int32_t reference = m_reference && *m_reference > 0 ? *m_reference
                                   : m_pStock                      ? m_pStock->preClose
                                                                   : 0;
    painter->SetTrendBase(reference);
}

void CDrawTStockTrend::DrawLineMap(int n, std::int32_t top, std::int32_t bottom)
{
    CKtLinear* painter = GetLinear();
    const int start = GetStartIndex();
    for (std::int16_t id : m_pLineSets->Ids()) {
        const TrendLineSet* line = const_cast<LineSetMap*>(m_pLineSets)->FindSet(id);
        if (!line || !line->style || int(line->values.size()) < start + n || n <= 0)
            continue;
        TrendLineArgs args;
        args.pX = m_barPositions.data() + start;
        args.pItems = line->values.data() + start;
        args.nCount = n;
        args.nMax = top;
        args.nMin = bottom;
        args.pLine = line->style;
        painter->DrawAverageLine(args);
    }
}

void CDrawTStockTrend::Draw(plat::Dc* dc, const plat::Rect* clip)
{
    CKtLinear* painter = GetLinear();
    if (!dc || !painter || !IsVisible() || !m_bEnabled || m_nDataCount <= 0 ||
        (HasStyle(kIntradayHiddenStyleA) && HasStyle(kIntradayHiddenStyleB)))
        return;
    const int start = GetStartIndex();
    const int minuteCount = int(m_minutes.size());
    const int n = std::min(VisibleMinutes(minuteCount), int(m_barPositions.size()) - start);
    std::int32_t top = AxisEdge(true), bottom = AxisEdge(false);
    CTechAnalysisObj* object = GetTechAnalysisObj();
    const auto* page = dynamic_cast<const CCutStockTrend*>(GetParent());
    if (object) {
        // The formula's own range widens the price axis (in price units, merged by the unit).
        int unit = 1, decimals = 0;
        if (page)
            page->GetPriceFormat(&unit, &decimals);
        unit = unit != 0 ? unit : 1;
        object->CalcVisibleRange(this, 0, std::min(minuteCount, object->GetValueLength()), 1);
        double maximum = object->GetMax().value, minimum = object->GetMin().value;
        if (top != -1)
            maximum = std::max(maximum, double(top / unit));
        if (bottom != -1)
            minimum = std::min(minimum, double(bottom / unit));
        top = std::int32_t(std::trunc(unit * maximum));
        bottom = std::int32_t(std::trunc(unit * minimum));
    }
    PrepareIntradayPainter(*painter, m_rcFigure);
    painter->BeginDraw(dc);
    SetPainterRange(top, bottom, DrawStep(true));
    if (!object) {
        painter->DrawGrid();
        painter->DrawFrame(dc);
    }
    if (n > 0 && top != bottom) {
        if (HasDrawableLines()) {
            DrawLineMap(n, top, bottom);
        } else if (!object) {
            TrendLineArgs args;
            args.pX = m_barPositions.data() + start;
            args.nCount = n + GetRightBlank();
            args.nMax = top;
            args.nMin = bottom;
            if (int(m_averages.size()) >= start + n) {
                args.pItems = m_averages.data() + start;
                args.pLine = Entry("均线");
                painter->DrawAverageLine(args);
            }
            args.pItems = MinuteImages(m_minutes) + std::size_t(start) * kMinuteRecordSize;
            args.pLine = Entry("分时图, 价格线");
            painter->DrawTrendPriceLine(args);
        }
    }
    painter->EndDraw();
    m_nTitleShift = 0;
    if (CanDraw() && !object) {
        if (CKtBase* parent = GetParent())
            m_nTitleShift = parent->DrawTitleText(dc, 0) - kIntradayTitleShift;
    }
    if (object)
        CalcAxisRange(dc, 0, page, false, minuteCount + GetRightBlank(), float(top), float(bottom), float(m_nBase));
}

void CDrawTStockTrend::DrawReplay(plat::Dc* dc, int)
{
    CKtLinear* painter = GetLinear();
    if (!dc || !painter || !IsVisible() || !m_bEnabled || m_nRows <= 0 || m_nDataCount <= 0 ||
        (HasStyle(kIntradayHiddenStyleA) && HasStyle(kIntradayHiddenStyleB)))
        return;
    const std::int32_t top = AxisEdge(true, false, false), bottom = AxisEdge(false, false, false);
    const int windowFirst = std::max(m_nReplayStart, 0);
    const int shown = std::min({m_nReplayPos - (windowFirst - m_nReplayStart), int(m_minutes.size()) - windowFirst,
                                int(m_barPositions.size()) - windowFirst});
    PrepareIntradayPainter(*painter, m_rcFigure);
    painter->BeginDraw(dc);
    SetPainterRange(top, bottom, m_dAxisStep);
    painter->DrawGrid();
    painter->DrawFrame(dc);
    if (HasDrawableLines()) {
        DrawLineMap(VisibleMinutes(int(m_minutes.size())), top, bottom);
    } else if (shown > 0 && top != bottom) {
        TrendLineArgs args;
        args.pX = m_barPositions.data() + windowFirst;
        args.nCount = shown;
        args.nMax = top;
        args.nMin = bottom;
        if (int(m_averages.size()) >= windowFirst + shown) {
            args.pItems = m_averages.data() + windowFirst;
            args.pLine = Entry("均线");
            painter->DrawAverageLine(args);
        }
        args.pItems = MinuteImages(m_minutes) + std::size_t(windowFirst) * kMinuteRecordSize;
        args.pLine = Entry("分时图, 价格线");
        painter->DrawTrendPriceLine(args);
    }
    painter->EndDraw();
    if (CanDraw())
        if (CKtBase* page = GetParent())
            m_nTitleShift = page->DrawTitleText(dc, 0);
}

int CDrawTStockTrend::FillIntervalStatRange(IntervalStatRange* range)
{
    if (!range)
        return 0;
    const int limit = std::min({m_nDataCount, GetStartIndex() + GetVisibleCount(), int(m_minutes.size())});
    int start = 0, end = 0, count = 0;
    if (range->startDate == -1 && range->endDate == -1) {
        end = int(std::trunc(m_fSelEnd + 2.0));
        start = int(std::trunc(end - m_fSelBars));
        if (start >= limit)
            return 0;
        start = std::max(start, 0);
        if (end >= limit)
            end = limit - 1;
        count = int(std::trunc(m_fSelBars));
        if (count > end - start + 1)
            count = std::min(end - start + 1, m_nDataCount);
    } else {
        if (range->startDate > range->endDate)
            return 0;
        if (!FindBarByDate(range->endDate, &end) || !FindBarByDate(range->startDate, &start)) {
            end = limit;
            start = 0;
        }
        if (start >= limit)
            return 0;
        // The ends are limited to the last minute before the count is taken.
        start = std::max(start, 0);
        end = std::min(end, limit - 1);
        count = end - start + 1;
    }
    if (end < start || count < 1 || start + count > int(m_minutes.size()))
        return 0;
    range->summary = {};
    range->totalAmount = range->totalVolume = range->closeSum = range->shares = 0.0;
    IntervalStatSummary& s = range->summary;
    if (m_pStock)
        s.code = m_pStock->key;
    s.count = count;
    s.open = m_minutes[std::size_t(start)].price;
    s.high = s.low = s.open;
    for (int i = start; i < start + count; ++i) {
        s.high = std::max(s.high, m_minutes[std::size_t(i)].price);
        s.low = std::min(s.low, m_minutes[std::size_t(i)].price);
    }
    s.close = m_minutes[std::size_t(start + count - 1)].price;
    s.reference = start > 0 ? m_minutes[std::size_t(start - 1)].price : (m_pStock ? m_pStock->preClose : s.open);
    return 1;
}
