// The intraday price line with its gradient fill, the average line and the stick series.
#include "chart/painter/KtLinear.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "chart/KtBaseDC.h"
#include "chart/painter/GraphicsSupport.h"

using namespace gfx_support;

namespace {

// Alpha of both stops of the price line's fill.
constexpr int kFillAlpha = 50;
constexpr int kPeriodMarkSize = 6;
constexpr int kEventIconSize = 10;
constexpr plat::Color kFillWhite = 0xFFFFFF;
constexpr plat::Color kFillBlack = 0x000000;
constexpr const char* kWhiteTemplate = "白色经典";
constexpr const char* kBlackTemplate = "黑色经典";
constexpr const char* kAverageEntryName = "均线";

std::int32_t ReadMinutePrice(const void* records, int i)
{
    std::int32_t v = 0;
    std::memcpy(&v, static_cast<const std::uint8_t*>(records) + std::size_t(i) * kMinuteRecordSize, sizeof v);
    return v;
}

std::uint16_t ReadMinuteFlags(const void* records, int i)
{
    std::uint16_t v = 0;
    std::memcpy(&v, static_cast<const std::uint8_t*>(records) + std::size_t(i) * kMinuteRecordSize + 4, sizeof v);
    return v;
}

bool IsSeriesValue(std::int32_t v) { return v != kChartNoValue && v != kChartMissing; }

// The pen selection on the wrapper when there is one (printing substitutes apply there).
class TrendPenScope {
public:
    TrendPenScope(plat::Dc& dc, CKtBaseDC* wrapper, const plat::Pen& pen)
        : m_dc(dc), m_wrapper(wrapper), m_old(wrapper ? wrapper->SelectPen(pen) : dc.selectPen(pen))
    {
    }
    ~TrendPenScope()
    {
        if (m_wrapper)
            m_wrapper->SelectPenPlain(m_old);
        else
            m_dc.selectPen(m_old);
    }
    TrendPenScope(const TrendPenScope&) = delete;
    TrendPenScope& operator=(const TrendPenScope&) = delete;
    void Select(const plat::Pen& pen)
    {
        if (m_wrapper)
            m_wrapper->SelectPen(pen);
        else
            m_dc.selectPen(pen);
    }

private:
    plat::Dc& m_dc;
    CKtBaseDC* m_wrapper;
    plat::Pen m_old;
};

} // namespace

void CKtLinear::MoveToF(float x, float h, CKtBaseDC* dc)
{
    const plat::Point p = ValueToPointF(x, h);
    if (dc)
        dc->dc().moveTo(p);
    else if (m_pDC)
        m_pDC->moveTo(p);
}

void CKtLinear::LineToF(float x, float h, CKtBaseDC* dc)
{
    const plat::Point p = ValueToPointF(x, h);
    if (dc)
        dc->dc().lineTo(p);
    else if (m_pDC)
        m_pDC->lineTo(p);
}

void CKtLinear::DrawMarkAt(float x, float h, int kind, int size)
{
    const plat::Point p = ValueToPointF(x, h);
    DrawMark(p.x, p.y, kind, size, {});
}

bool CKtLinear::DrawPeriodMark(int x, int h, int* lastX, int minGap)
{
    if (!lastX || x - *lastX <= minGap)
        return false;
    DrawMarkAt(float(x), float(h), kMarkInvertedSquare, kPeriodMarkSize);
    *lastX = x;
    return true;
}

void CKtLinear::DrawTrendPriceLine(TrendLineArgs args) { DrawTrendLine(args, true); }

void CKtLinear::DrawAverageLine(TrendLineArgs args) { DrawTrendLine(args, false); }

void CKtLinear::DrawTrendLine(const TrendLineArgs& args, bool priceLine)
{
    if ((!m_pDC && !args.pDC) || !args.pItems || !args.pX || args.nCount <= 0 || args.nMax == args.nMin)
        return;
    plat::Dc& dc = args.pDC ? args.pDC->dc() : *m_pDC;
    TrendPenScope pen(dc, args.pDC, EntryPen(args.pLine));
    const double range = double(args.nMax) - double(args.nMin);
    const auto heightOf = [&](std::int32_t v) { return int(double(m_plot.height) * (double(v) - args.nMin) / range); };
    const auto valueAt = [&](int i) {
        return priceLine ? ReadMinutePrice(args.pItems, i) : static_cast<const std::int32_t*>(args.pItems)[i];
    };
    // Lines other than the average start at their first element above zero height.
    const bool zeroIsGap = !priceLine && !(args.pLine && args.pLine->strName == kAverageEntryName);
    if (priceLine)
        m_fillPoints.assign(std::size_t(args.nCount), plat::Point{});
    bool havePrevious = false;
    float previousX = 0.0f, lastX = 0.0f;
    int previousH = 0, lastH = 0;
    bool anyPoint = false;
    int lastMark = 0;
    int highestY = std::numeric_limits<int>::max();
    for (int i = 0; i < args.nCount; ++i) {
        const std::int32_t v = valueAt(i);
        const float* px = &args.pX[i].x;
        // Gaps are left open: the next valid element starts the line again.
        if (!IsSeriesValue(v) || v == 0 || !IsValidX(px)) {
            havePrevious = false;
            continue;
        }
        const float x = *px - float(m_plot.left);
        const int h = heightOf(v);
        if (zeroIsGap && h == 0) {
            havePrevious = false;
            continue;
        }
        if (havePrevious) {
            MoveToF(previousX, float(previousH), args.pDC);
            LineToF(x, float(h), args.pDC);
            if (priceLine && (ReadMinuteFlags(args.pItems, i - 1) & kMinuteEventIcon))
                DrawMarkAt(x, float(m_plot.top), kMarkIcon, kEventIconSize);
            if (priceLine && args.nMarkColor != 0)
                DrawPeriodMark(int(x), h, &lastMark, m_plot.width / 10);
        }
        if (priceLine) {
            const plat::Point p = ValueToPointF(x, float(h));
            m_fillPoints[std::size_t(i)] = p;
            highestY = std::min(highestY, p.y);
        }
        previousX = lastX = x;
        previousH = lastH = h;
        havePrevious = anyPoint = true;
    }
    if (anyPoint && (args.dwFlags & kTrendExtendRight)) {
        MoveToF(lastX, float(lastH), args.pDC);
        LineToF(float(m_plot.width), float(lastH), args.pDC);
    }
    if (priceLine && anyPoint && IsPriceLineOption()) {
        std::string colourTemplate, fontTemplate, hotKeyTemplate;
        GetPublicData()->GetStyleTemplates(colourTemplate, fontTemplate, hotKeyTemplate);
        const bool white = colourTemplate == kWhiteTemplate;
        if (white || colourTemplate == kBlackTemplate) {
            std::vector<plat::Point> polygon;
            polygon.reserve(m_fillPoints.size() + 2);
            std::size_t lastPositive = 0;
            bool begun = false;
            for (std::size_t i = 0; i < m_fillPoints.size(); ++i) {
                const plat::Point& p = m_fillPoints[i];
                if (p.x > 0 && p.y > 0) {
                    polygon.push_back(p);
                    lastPositive = polygon.size();
                    begun = true;
                } else if (begun) {
                    polygon.push_back({polygon.back().x + 1, polygon.back().y});
                }
            }
            polygon.resize(lastPositive);
            if (polygon.size() >= 2) {
                polygon.insert(polygon.begin(), plat::Point{polygon.front().x, m_plot.bottom});
                polygon.push_back({polygon.back().x, m_plot.bottom});
                const int y0 = std::min(highestY, m_plot.bottom - m_plot.top);
                dc.fillPolygonGradient(polygon.data(), int(polygon.size()), {m_plot.left, y0},
                                       EntryColor(NamedColor("分时图, 价格线")), kFillAlpha, {m_plot.left, m_plot.bottom},
                                       white ? kFillWhite : kFillBlack, kFillAlpha);
            }
        }
    }
    if (m_bLegendMode && args.nLegendRow > 0 && args.pszLegend)
        DrawLegendItem(args.nMarkColor, args.nLegendRow, args.pszLegend);
}

void CKtLinear::DrawVolumeBars(StickArgs args) { DrawSticks(args, true); }

void CKtLinear::DrawVolumeBarsEx(StickArgs args) { DrawSticks(args, false); }

void CKtLinear::DrawSticks(const StickArgs& args, bool minuteRecords)
{
    if ((!m_pDC && !args.pDC) || args.nMin >= args.nMax || !args.pValues || !args.pX || args.nCount <= 0)
        return;
    plat::Dc& dc = args.pDC ? args.pDC->dc() : *m_pDC;
    const plat::Pen up = EntryPen(args.pUp);
    const plat::Pen down = EntryPen(args.pDown);
    TrendPenScope pen(dc, args.pDC, up);
    bool upSelected = true;
    // The direct path scales against the rounded top of the integer scale drawn in this paint.
    const double top = minuteRecords && !args.pDC ? double(m_nIntScaleTop) : double(args.nMax);
    const double span = top - args.nMin;
    const auto priceAt = [&](int i) {
        return minuteRecords ? ReadMinutePrice(args.pPrices, i) : static_cast<const std::int32_t*>(args.pPrices)[i];
    };
    for (int i = 0; i < args.nCount; ++i) {
        const float* px = &args.pX[i].x;
        if (!IsValidX(px))
            continue;
        if (args.pPrices && i > 0) {
            const bool wantUp = !(priceAt(i) < priceAt(i - 1));
            if (wantUp != upSelected) {
                pen.Select(wantUp ? up : down);
                upSelected = wantUp;
            }
        }
        const std::int32_t volume = args.pValues[i];
        if (volume == args.nMin || !IsSeriesValue(volume) || span == 0.0)
            continue;
        const float x = *px - float(m_plot.left);
        const int h = int(std::trunc(m_plot.height * (double(volume) - args.nMin) / span + 0.5)) - 1;
        MoveToF(x, 1.0f, args.pDC);
        LineToF(x, float(h), args.pDC);
    }
}

void CKtLinear::DrawCenteredSticks(CenteredStickArgs args)
{
    if (!m_pDC || !args.pValues || !args.pX || args.nCount <= 0)
        return;
    plat::Dc& dc = *m_pDC;
    const plat::Pen up = EntryPen(args.pUp);
    const plat::Pen down = EntryPen(args.pDown);
    plat::PenSelect pen(dc, up);
    const int y0 = m_plot.top + (m_nGridRows != 0 ? m_plot.height / 2 : 0);
    for (int i = 0; i < args.nCount; ++i) {
        const std::int32_t value = args.pValues[i];
        if (!IsSeriesValue(value))
            continue;
        if (args.nMax == 0)
            break;
        const float* px = &args.pX[i].x;
        if (!IsValidX(px) || value == 0)
            continue;
        const int x = int(*px);
        dc.moveTo(x, y0);
        const int y = y0 - int(std::trunc(double(m_plot.height) * value / args.nMax + 0.5));
        if (value > 0) {
            dc.selectPen(up);
            dc.lineTo(x, y - 1);
        } else {
            dc.selectPen(down);
            dc.lineTo(x, y + 1);
        }
    }
}
