// The K-line bars loop, the bar and curve hit tests, the mark icons and the small shapes.
#include "chart/painter/KtLinear.h"

#include <vector>

#include "formula/engine/DoubleValue.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "chart/DispMaxMinValue.h"
#include "chart/KLineData.h"
#include "chart/KLineStyleRecord.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/figures/StarFieldItem.h"
#include "chart/kline/CutTechAnalysis.h"
#include "chart/objects/DragObjManager.h"
#include "chart/painter/GraphicsSupport.h"
#include "common/DrawHelpers.h"
#include "host/CommandIds.h"

using namespace gfx_support;

namespace {

// The gap between two period marks of the selected K-line series: a tenth of the plot.
constexpr int kKLinePeriodMarkParts = 10;
// Mark icons are 16 pixels square, placed by their centre.
constexpr int kMarkIconSize = 16;

bool KLineListed(const std::vector<CDispMaxMinValue>& list, int index, const CDispMaxMinValue** found)
{
    for (const CDispMaxMinValue& v : list)
        if (v.nIndex == index) {
            *found = &v;
            return true;
        }
    return false;
}

// A range between -0.000005 and 0.00005 counts as 1.
double MarkIconRange(double range) { return range > -0.000005 && range < 0.00005 ? 1.0 : range; }

} // namespace

int CompareCloses(const StockDay* previous, const StockDay* current)
{
    if (!current || current->close == 0)
        return 0;
    const std::int32_t before = previous && previous->close != 0 ? previous->close : current->close;
    if (current->close == before)
        return 0;
    return current->close > before ? 1 : -1;
}

bool IsAbove(const CurveValue* record, double v) { return record && v > record->dValue; }

bool IsAtMost(const std::int32_t* record, int v) { return record && v <= *record; }

bool IsStyleId(const KLineStyleRecord* style, int id) { return style && style->nFormId == id; }

CDrawTechKLine* CKtLinear::GetKLineOwner() const { return dynamic_cast<CDrawTechKLine*>(m_pOwner); }

CTechAnalysisObj* CKtLinear::GetCurrentIndicator() const
{
    if (!m_pOwner)
        return nullptr;
    // A group's first member carries the indicator the group shows.
    if (CDragObjManager* group = GetFigureList(m_pOwner))
        if (auto* first = dynamic_cast<CKtMinuteFigure*>(group->GetFirst()))
            if (CTechAnalysisObj* object = first->GetTechAnalysisObj())
                return object;
    return m_pOwner->GetTechAnalysisObj();
}

void CKtLinear::DrawKLines(KLineArgs args)
{
    if (!m_pDC || !args.pBars || !args.pX || args.nFirst < 0 || args.nCount <= 0)
        return;
    plat::Dc& dc = *m_pDC;
    const plat::Pen upPen = EntryPen(args.pRiseLine);
    const plat::Pen downPen = EntryPen(args.pFallLine);
    const plat::Brush upBrush(EntryColor(args.pRiseFill));
    const plat::Brush downBrush(EntryColor(args.pFallFill));
    plat::PenSelect penScope(dc, upPen);
    plat::BrushSelect brushScope(dc, upBrush);

    CDrawTechKLine* kline = GetKLineOwner();
    const AnalisysObjData* data = kline ? kline->GetKLineData() : nullptr;
    CDragObjManager* group = m_pOwner ? GetFigureList(m_pOwner) : nullptr;
    // Without link groups handed in, the pane is the one of the owner's page that holds it: its
    // members' trade and signal marks are drawn on the bars.
    if (!group && m_pOwner && data && data->GetPage())
        group = data->GetPage()->Lookup().FindPaneOf(m_pOwner->GetObjectId());
    std::vector<CDispMaxMinValue> maxima, minima;
    int visibleFirst = 0, visibleLast = 0;
    const bool extremes = !(args.pStyle && (args.pStyle->dwFlags & kKLineNoExtremes));
    if (extremes && kline) {
        visibleFirst = kline->GetStartIndex();
        visibleLast = kline->GetEndIndex() - 1;
        maxima = kline->DisplayedMaxima();
        minima = kline->DisplayedMinima();
    }
    const int formId = args.pStyle ? args.pStyle->nFormId : kCmdKLine;
    if (args.pStyle) {
        // A paint starts the line and tower forms afresh; the volume-width forms scale by the
        // largest volume of the data (of the drawn bars without K-line data).
        args.pStyle->ResetFormState();
        if (formId == kCmdLastForm || formId == kCmdToggleLines) {
            double most = 0.0;
            if (data && data->GetCount() > 0)
                for (const StockDay& b : data->Bars())
                    most = std::max(most, double(b.volume));
            else
                for (int i = args.nFirst; i < args.nFirst + args.nCount; ++i)
                    most = std::max(most, double(args.pBars[i].volume));
            args.pStyle->dMaxVolume = most;
        }
    }
    const int half = args.nBarWidth / 2;
    int lastMark = 0;
    plat::Rect previousBody{-1, -1, -1, -1};
    for (int i = args.nFirst; i < args.nFirst + args.nCount; ++i) {
        const int j = i - args.nFirst;
        const StockDay& bar = args.pBars[i];
        if (!CKtLinear::IsValidValue(reinterpret_cast<const int*>(&bar.date)) || !IsValidValue(&bar.close))
            continue;
        const int hHigh = ValueToY(bar.high), hLow = ValueToY(bar.low);
        const int hOpen = ValueToY(bar.open), hClose = ValueToY(bar.close);
        const float x = args.pX[j].x - float(m_plot.left);
        if (IsSelectedId(kKLineSeriesId))
            DrawPeriodMark(int(x), hHigh, &lastMark, m_plot.width / kKLinePeriodMarkParts);
        plat::Point pHigh = ValueToPointF(x, float(hHigh));
        plat::Point pLow = ValueToPointF(x, float(hLow));
        const plat::Point pOpen = ValueToPointF(x - float(half), float(hOpen));
        const plat::Point pClose = ValueToPointF(x + float(half), float(hClose));
        plat::Rect body{pOpen.x, pOpen.y, pClose.x, pClose.y};
        body.normalize();
        if (body == previousBody)
            continue;
        previousBody = body;
        bool up;
        if (data && data->GetBar(i))
            up = data->IsUpBar(i);
        else
            up = bar.close > bar.open || (bar.close == bar.open && i > 0 && bar.close >= args.pBars[i - 1].close) ||
                 (bar.close == bar.open && i == 0);
        if (formId == kCmdXO) {
            // High and low on a grid of squares of the body width from the range top.
            const int w = std::max(1, body.width());
            const int gridTop = m_plot.bottom - ValueToY(m_dMax);
            const int first = gridTop + ((pHigh.y - gridTop + w - 1) / w) * w;
            const int squares = std::max(1, (pLow.y - pHigh.y + w - 1) / w);
            pHigh.y = first - w / 2;
            pLow.y = pHigh.y + squares * w;
            up = CompareCloses(i > 0 ? &args.pBars[i - 1] : nullptr, &bar) >= 0;
        }
        KLineBarRequest request;
        request.pStyle = args.pStyle;
        request.pBar = &bar;
        request.pGroup = group;
        request.nVisibleFirst = visibleFirst;
        request.nVisibleLast = visibleLast;
        request.bUp = up ? 1 : 0;
        request.nIndex = i;
        request.x = pHigh.x;
        request.yHigh = pHigh.y;
        request.yLow = pLow.y;
        request.rcBody = body;
        request.pUpPen = &upPen;
        request.pUpBrush = &upBrush;
        request.pDownPen = &downPen;
        request.pDownBrush = &downBrush;
        DrawKLineBar(request);
        const CDispMaxMinValue* found = nullptr;
        if (args.pStyle && KLineListed(minima, i, &found)) {
            args.pStyle->pExtremePen = up ? args.pRiseLine : args.pFallLine;
            DrawExtremeLabel(args.pStyle, pHigh.x, pHigh.y, pLow.y, body, found, nullptr);
        }
        if (args.pStyle && KLineListed(maxima, i, &found)) {
            args.pStyle->pExtremePen = up ? args.pRiseLine : args.pFallLine;
            DrawExtremeLabel(args.pStyle, pHigh.x, pHigh.y, pLow.y, body, nullptr, found);
        }
    }
}

int CKtLinear::HitTestKLine(HitArgs args)
{
    // The x positions must cover the bars tested; a window not yet full holds more slots.
    if (!args.pValues || !args.pX || args.nFirst < 0 || args.nXCount < args.nEnd)
        return -1;
    const auto* bars = static_cast<const StockDay*>(args.pValues);
    // The body only, as a rectangle; the stop flags still end the test.
    const unsigned flags = (args.dwFlags & (kHitStop1 | kHitStop2 | kHitStop3)) | kHitRectA;
    bool havePrevious = false;
    int previousLeft = 0;
    for (int i = args.nFirst; i < args.nEnd; ++i) {
        if (!IsValidValue(reinterpret_cast<const int*>(&bars[i].date)))
            continue;
        const int left = int(args.pX[i].x - float(m_plot.left) - float(args.nBarWidth / 2));
        if (havePrevious && left == previousLeft)
            continue;
        havePrevious = true;
        previousLeft = left;
        const plat::Rect rc{left, ValueToY(bars[i].open), left + args.nBarWidth, ValueToY(bars[i].close)};
        const int hit = HitTest(flags, &args.pt, &rc, args.nId, args.nRectArg, 0);
        if (hit == 2)
            return -1;
        if (hit == 1) {
            if (!(args.dwFlags & kHitNoSelect))
                SetSelectedId(kKLineSeriesId);
            return i;
        }
    }
    return -1;
}

int CKtLinear::HitTestCurve(HitArgs args, const formula::DoubleValue* values)
{
    if (!values || args.nEnd <= 0)
        return -1;
    std::vector<CurveValue> curve(std::size_t(args.nEnd));
    for (int i = 0; i < args.nEnd; ++i)
        curve[std::size_t(i)].dValue = values[i].value;
    args.pValues = curve.data();
    return HitTestCurve(args);
}

int CKtLinear::HitTestCurve(HitArgs args)
{
    if ((args.dwFlags & kHitNotTested) || !args.pValues || !args.pX || args.nFirst < 0)
        return -1;
    const auto* values = static_cast<const CurveValue*>(args.pValues);
    const unsigned stops = args.dwFlags & (kHitStop1 | kHitStop2 | kHitStop3);
    const unsigned f = args.dwFlags;
    bool haveHeight = false, haveLeft = false;
    int previousH = 0, previousLeft = 0;
    float previousX = 0.0f;
    const int zeroH = ValueToY(0.0);
    for (int i = args.nFirst; i < args.nEnd && i < args.nXCount; ++i) {
        const double v = values[i].dValue;
        if (v == double(kChartNoValue) || v == double(kChartMissing)) {
            haveHeight = false;
            continue;
        }
        if (!IsValidX(&args.pX[i].x))
            continue;
        const float x = args.pX[i].x - float(m_plot.left);
        const int left = int(x - float(args.nBarWidth / 2));
        if (haveLeft && left == previousLeft)
            continue;
        haveLeft = true;
        previousLeft = left;
        int hit = 0;
        const int h = ValueToY(v);
        if (f & kHitRangeBars) {
            if (v == 0.0 || !args.pRanges)
                continue;
            const plat::Rect rc{left, ValueToY(args.pRanges[i].nLow), left + args.nBarWidth,
                                ValueToY(args.pRanges[i].nHigh)};
            hit = HitTest(stops | kHitRectA, &args.pt, &rc, args.nId, args.nRectArg, 0);
        } else if (f & (kHitRectA | kHitRectB)) {
            plat::Rect rc{left, h, left + args.nBarWidth, std::max(zeroH, 0)};
            if ((f & kHitRectB) && args.pGroup && args.nId != 0) {
                const int shift = args.pGroup->nMemberOffset * args.nId;
                rc.left += shift;
                rc.right += shift;
            }
            hit = HitTest(stops | (f & (kHitRectA | kHitRectB)), &args.pt, &rc, args.nId, args.nRectArg, 0);
        } else if ((f & kHitStick) || ((f & kHitStickConnected) && !(f & kHitStickAndLine))) {
            const plat::Rect rc{int(x), h, int(x), zeroH};
            hit = HitTest(stops, &args.pt, &rc, args.nId, args.nRectArg, 0);
        } else if (f & kHitStickAndLine) {
            const plat::Rect stick{int(x), h, int(x), zeroH};
            hit = HitTest(stops, &args.pt, &stick, args.nId, args.nRectArg, 0);
            if (hit == 0 && haveHeight) {
                const plat::Rect segment{int(previousX), previousH, int(x), h};
                hit = HitTest(stops, &args.pt, &segment, args.nId, args.nRectArg, 0);
            }
        } else if (haveHeight) {
            const plat::Rect segment{int(previousX), previousH, stops ? -1 : int(x), stops ? -1 : h};
            hit = HitTest(stops, &args.pt, &segment, args.nId, args.nRectArg, 0);
        }
        previousX = x;
        previousH = h;
        haveHeight = true;
        if (hit == 2)
            return -1;
        if (hit == 1) {
            if (!(f & kHitNoSelect))
                SetSelectedId(args.nId);
            return i;
        }
    }
    return -1;
}

void CKtLinear::DrawMarkIcons(const StarFieldItem* marks, int first, int count, const ColorProperty* pen)
{
    if (!m_pDC || !marks || count <= 0 || first < 0)
        return;
    plat::Dc& dc = *m_pDC;
    plat::PenSelect penScope(dc, EntryPen(pen));
    const plat::ImageList* images = ChartImages();
    const double xRange = MarkIconRange(m_dXTo - m_dXFrom);
    const double yRange = MarkIconRange(m_dMax - m_dMin);
    for (int i = first; i < first + count; ++i) {
        const StarFieldItem& mark = marks[i];
        const double xv = mark.x.value, yv = mark.y.value;
        if (xv == double(kChartNoValue) || xv == double(kChartMissing) || yv == double(kChartNoValue) ||
            yv == double(kChartMissing))
            continue;
        int y = m_plot.bottom - int((m_plot.height - kMarkIconSize) * (yv - m_dMin) / yRange) - kMarkIconSize / 2;
        int x = m_plot.left + int((m_plot.width - kMarkIconSize) * (xv - m_dXFrom) / xRange) + kMarkIconSize / 2;
        x = std::clamp(x, m_plot.left, std::max(m_plot.left, m_plot.right));
        y = std::clamp(y, m_plot.top, std::max(m_plot.top, m_plot.bottom));
        if (images)
            images->draw(dc, mark.GetImageIndex(), x - kMarkIconSize / 2, y - kMarkIconSize / 2, plat::ILD_TRANSPARENT);
    }
}

void CKtLinear::DrawCross(plat::Point pt, int a)
{
    if (!m_pDC)
        return;
    m_pDC->moveTo(pt.x - a, pt.y - a);
    m_pDC->lineTo(pt.x + a, pt.y + a);
    m_pDC->moveTo(pt.x + a, pt.y - a);
    m_pDC->lineTo(pt.x - a, pt.y + a);
}

void CKtLinear::DrawCircle(int x, int y, int r)
{
    if (m_pDC)
        m_pDC->ellipse(x - r, y - r, x + r, y + r);
}

void CKtLinear::DrawRing(int x, int y, int r)
{
    if (m_pDC)
        m_pDC->arc({x - r, y - r, x + r, y + r}, {x, y + r}, {x, y + r});
}

void CKtLinear::DrawShadedRect(int left, int top, int right, int bottom, const ColorProperty* entry, unsigned flags)
{
    if (!m_pDC || !entry)
        return;
    constexpr unsigned kShadedCandle = 0x8;
    DrawGradientShape(*m_pDC, {left, top, right, bottom}, (flags & kShadedCandle) ? 2 : 1, float(entry->crColor), 0);
}
