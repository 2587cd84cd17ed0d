// One K-line bar in the form of the main-chart style, the trading-system marks on it and the
// event marks and program-trading signals of the bar record.
#include "chart/painter/KtLinear.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "chart/KLineStyleRecord.h"
#include "common/instruments/StockDay.h"
#include "chart/figures/KtMinuteFigure.h"
#include "chart/figures/TechAnalysisObj.h"
#include "chart/objects/DragObjManager.h"
#include "chart/painter/BitmapFiles.h"
#include "chart/painter/GraphicsSupport.h"
#include "common/DataRecordHelpers.h"
#include "common/DrawHelpers.h"
#include "common/FolderBuilder.h"
#include "host/CommandIds.h"
#include "platform/base/Text.h"

using namespace gfx_support;

namespace {

// Images of the chart image list on and under the bars.
constexpr int kBarImageTradeMarker = 22;
constexpr int kBarImageBuy = 24;
constexpr int kBarImageSell = 84;
constexpr int kBarImageTop = 56;
constexpr int kBarImagePick = 22;
constexpr int kBarImage1000 = 33;
constexpr int kBarImage400 = 42;
constexpr int kBarImageExRightsRight = 97;
constexpr int kBarImageExRightsLeft = 98;
constexpr int kBarImageExRights = 11;

// Bar flags read here.
constexpr std::int32_t kBarTopIcon = 0x1;
constexpr std::int32_t kBarPick = 0x100;
constexpr std::int32_t kBarIcon42 = 0x400;
constexpr std::int32_t kBarIcon33 = 0x1000;
constexpr std::int32_t kBarOpenLong = 0x4000;
constexpr std::int32_t kBarOpenShort = 0x8000;
constexpr std::int32_t kBarCloseLong = 0x10000;
constexpr std::int32_t kBarCloseShort = 0x20000;

// Global options of the ex-rights icon.
constexpr std::uint32_t kOptExRightsLeft = 0x40000;
constexpr std::uint32_t kOptExRightsRight = 0x80000;

// The sell line of a buy/sell signal indicator.
constexpr const char* kSellLineName = "EXITLONG";

// A box drawn clockwise from its top-left with the pen.
void BarFormBox(plat::Dc& dc, int l, int t, int r, int b, const plat::Pen* pen)
{
    plat::PenSelect scope(dc, pen ? *pen : plat::Pen());
    dc.moveTo(l, t);
    dc.lineTo(r, t);
    dc.lineTo(r, b);
    dc.lineTo(l, b);
    dc.lineTo(l, t);
}

void BarFormLine(plat::Dc& dc, int x1, int y1, int x2, int y2)
{
    dc.moveTo(x1, y1);
    dc.lineTo(x2, y2);
}

// The value of a line at the bar, truncated; the no-value mark counts as 0.
int BarLineValueAt(const formula::CLineProperty* line, int index)
{
    if (!line || !line->series || index < 0 || index >= line->count)
        return 0;
    const double v = line->series[index].value;
    if (v == kNoLineValue)
        return 0;
    return int(v);
}

// The sequence number of the trade a signal belongs to: the second value of the mark record.
bool BarSignalSequence(const StockDay* bar, std::int32_t* sequence)
{
    if (!bar || !bar->marks || !bar->marks->next)
        return false;
    *sequence = std::int32_t(bar->marks->next->value);
    return true;
}

} // namespace

void CKtLinear::DrawCandle(const int* bUp, plat::Point x, const int* yHigh, const int* yLow, const plat::Rect* body,
                           const plat::Pen* upPen, const plat::Brush* upBrush, const plat::Pen* downPen,
                           const plat::Brush* downBrush, int style)
{
    if (!m_pDC || !bUp || !yHigh || !yLow || !body)
        return;
    plat::Dc& dc = *m_pDC;
    const bool up = *bUp != 0;
    const plat::Pen* pen = up ? upPen : downPen;
    const plat::Brush* brush = up ? upBrush : downBrush;
    plat::PenSelect penScope(dc, pen ? *pen : plat::Pen());
    if (!(style & kCandleStyleShaded)) {
        BarFormLine(dc, x.x, *yHigh, x.x, *yLow);
        if (brush)
            dc.fillRect({body->left + 1, body->top + 1, body->right, body->bottom}, *brush);
        dc.moveTo(body->left, body->top);
        dc.lineTo(body->right, body->top);
        dc.lineTo(body->right, body->bottom);
        dc.lineTo(body->left, body->bottom);
        dc.lineTo(body->left, body->top);
        return;
    }
    plat::Rect shaded = *body;
    shaded.offset(2, 1);
    shaded.top -= 1;
    if (shaded.top < shaded.bottom)
        shaded.bottom += 1;
    else
        shaded.top += 1;
    DrawGradientShape(dc, shaded, 2, float(pen ? pen->color() : 0), 0);
    BarFormLine(dc, x.x, *yHigh, x.x, *yLow);
}

void CKtLinear::DrawBarTicks(const KLineBarRequest& r, bool up, const plat::Pen* pen)
{
    plat::Dc& dc = *m_pDC;
    plat::PenSelect scope(dc, pen ? *pen : plat::Pen());
    const plat::Rect& b = r.rcBody;
    BarFormLine(dc, r.x, r.yHigh, r.x, r.yLow);
    if (up) {
        BarFormLine(dc, r.x, b.top, b.right, b.top);
        BarFormLine(dc, b.left, b.bottom, r.x, b.bottom);
    } else {
        BarFormLine(dc, b.left, b.top, r.x, b.top);
        BarFormLine(dc, r.x, b.bottom, b.right, b.bottom);
    }
}

void CKtLinear::DrawCloseForm(const KLineBarRequest& r, bool up, const plat::Pen* pen)
{
    plat::Dc& dc = *m_pDC;
    KLineStyleRecord* s = r.pStyle;
    const int y = up ? r.rcBody.top : r.rcBody.bottom;
    if (!s)
        return;
    if (s->nCloseX == -1 && s->nCloseY == -1) {
        s->nCloseX = r.x;
        s->nCloseY = y;
        dc.moveTo(r.x, y);
        return;
    }
    if (s->nCloseX != r.x) {
        plat::PenSelect scope(dc, pen ? *pen : plat::Pen());
        dc.lineTo(r.x, y);
        s->nCloseX = r.x;
        s->nCloseY = y;
    } else {
        dc.moveTo(s->nCloseX, s->nCloseY);
    }
}

void CKtLinear::DrawTowerForm(const KLineBarRequest& r, bool up, const plat::Pen* upPen, const plat::Pen* downPen)
{
    plat::Dc& dc = *m_pDC;
    KLineStyleRecord* s = r.pStyle;
    if (!s)
        return;
    const int l = r.rcBody.left, t = r.rcBody.top, rr = r.rcBody.right, b = r.rcBody.bottom;
    int& d = s->nTowerDir;
    int& T = s->nTowerTop;
    int& B = s->nTowerBottom;
    const auto span = [&](int a, int c) {
        T = std::min(a, c);
        B = std::max(a, c);
    };
    if (d == -1) {
        d = up ? 1 : 0;
        T = t;
        B = b;
    } else if (d == 1 && up) {
        BarFormBox(dc, l, t, rr, b, upPen);
        T = t;
        B = b;
    } else if (d == 1 && b < B) {
        BarFormBox(dc, l, T, rr, b, upPen);
        span(T, b);
    } else if (d == 1 && b > B) {
        BarFormBox(dc, l, T, rr, B, upPen);
        BarFormBox(dc, l, B + 1, rr, b, downPen);
        d = 0;
        span(T, b);
    } else if (d == 0 && !up) {
        BarFormBox(dc, l, t, rr, b, downPen);
        T = t;
        B = b;
    } else if (d == 0 && T < t) {
        BarFormBox(dc, l, t, rr, B, downPen);
        span(t, B);
    } else if (d == 0 && t < T) {
        BarFormBox(dc, l, T, rr, B, downPen);
        BarFormBox(dc, l, T - 1, rr, t, upPen);
        d = 1;
        span(t, B);
    }
}

void CKtLinear::DrawCrossCircleForm(const KLineBarRequest& r, bool up, const plat::Pen* pen)
{
    plat::Dc& dc = *m_pDC;
    plat::PenSelect scope(dc, pen ? *pen : plat::Pen());
    const int w = r.rcBody.width();
    const int h = w / 2;
    if (h < 1) {
        BarFormLine(dc, r.x, r.yHigh, r.x, r.yLow);
        return;
    }
    const int n = std::abs(r.yLow - r.yHigh) / w + 1;
    plat::BrushSelect hollow(dc, plat::Brush::null());
    for (int k = 0; k < n; ++k) {
        const int cy = r.yHigh + h + k * w;
        if (up)
            DrawCross({r.x, cy}, h);
        else
            DrawRing(r.x, cy, h);
    }
}

void CKtLinear::DrawVolumeWidthForm(const KLineBarRequest& r, const plat::Pen* pen)
{
    plat::Dc& dc = *m_pDC;
    plat::PenSelect scope(dc, pen ? *pen : plat::Pen());
    const double W = GetDrawRect().width();
    const double most = r.pStyle ? r.pStyle->dMaxVolume : 0.0;
    const double f = most > 0.0 && r.pBar ? double(r.pBar->volume) / most : 0.0;
    plat::Rect b = r.rcBody;
    b.left = int(r.x - W * f / 2);
    b.right = int(W * f / 2 + r.x);
    BarFormLine(dc, r.x, r.yHigh, r.x, b.top);
    BarFormLine(dc, r.x, r.yLow, r.x, b.bottom);
    dc.moveTo(b.left, b.top);
    dc.lineTo(b.right, b.top);
    dc.lineTo(b.right, b.bottom);
    dc.lineTo(b.left, b.bottom);
    dc.lineTo(b.left, b.top);
}

void CKtLinear::DrawBarForm(int formId, const KLineBarRequest& r, bool up, const plat::Pen* upPen,
                            const plat::Brush* upBrush, const plat::Pen* downPen, const plat::Brush* downBrush)
{
    const plat::Pen* pen = up ? upPen : downPen;
    switch (formId) {
    case kCmdKLine: {
        const int bUp = up ? 1 : 0;
        DrawCandle(&bUp, {r.x, r.yHigh}, &r.yHigh, &r.yLow, &r.rcBody, upPen, upBrush, downPen, downBrush, 0);
        break;
    }
    case kStyleCommandBar:
        DrawBarTicks(r, up, pen);
        break;
    case kFormClose:
        DrawCloseForm(r, up, pen);
        break;
    case kFormTower:
        DrawTowerForm(r, up, upPen, downPen);
        break;
    case kCmdXO:
        DrawCrossCircleForm(r, up, pen);
        break;
    case kCmdLastForm:
    case kCmdToggleLines:
        DrawVolumeWidthForm(r, pen);
        break;
    default:
        break;
    }
}

void CKtLinear::DrawIndicatorMarks(const KLineBarRequest& r, bool* isDefault, bool* recoloured)
{
    if (!r.pGroup || r.pGroup->GetObjCount() <= 1)
        return;
    plat::Dc& dc = *m_pDC;
    const plat::ImageList* images = ChartImages();
    for (int m = 0; m < r.pGroup->GetObjCount(); ++m) {
        auto* member = dynamic_cast<CKtMinuteFigure*>(r.pGroup->GetObjectAt(m));
        CTechAnalysisObj* object = member ? member->GetTechAnalysisObj() : nullptr;
        if (!object || object->TestStyle(kTechStyleHidden) || object->IsMainChartStyle())
            continue;
        if (object->TestStyle(kTechStyleRecolour))
            *isDefault = false;
        for (int i = 0; i < object->GetLineCount(); ++i) {
            const formula::CLineProperty* line = object->GetLine(i);
            if (!line || !line->series || !(line->lineFlags & kLineInTitle) || BarLineValueAt(line, r.nIndex) == 0)
                continue;
            if (object->TestStyle(kTechStyleTradeMarker)) {
                const unsigned style =
                    plat::ILD_TRANSPARENT | (object->TestStyle(kTechStyleBandBelowMark) ? plat::ILD_FOCUS : 0u);
                DrawImageListItem(images, dc, kBarImageTradeMarker, r.x - 1, r.yLow + 1, style,
                                  {r.x - 2, r.yLow, r.x + 9, r.yLow + 13});
            } else if (object->TestStyle(kTechStyleSignals)) {
                plat::FontSelect font(dc, FontOfKind(kFontExtreme));
                plat::TextColorSelect colour(dc, line->colour);
                const bool sell = plat::equalsNoCase(line->name, kSellLineName);
                const char* text = sell ? "卖" : "买";
                const int tx = sell ? r.x - 7 : r.x - 6;
                const int ty = sell ? r.yHigh - 34 : r.yLow + 17;
                dc.textOut(tx, ty, text);
                ReportText(tx, ty, text, line->colour);
                const int ix = sell ? r.x - 9 : r.x - 6;
                const int iy = sell ? r.yHigh - 17 : r.yLow + 2;
                const unsigned style =
                    plat::ILD_TRANSPARENT | (object->TestStyle(kTechStyleBandAboveMark) ? plat::ILD_FOCUS : 0u);
                DrawImageListItem(images, dc, sell ? kBarImageSell : kBarImageBuy, ix, iy, style,
                                  {r.x - 6, iy, r.x + 5, iy + 13});
            } else if (object->TestStyle(kTechStyleRecolour)) {
                const plat::Pen linePen(line->style < 0 ? plat::PS_SOLID : line->style, 1, line->colour);
                const plat::Brush lineBrush(line->colour);
                const int id = r.pStyle ? r.pStyle->nFormId : kCmdKLine;
                if (id == kCmdKLine || id == kStyleCommandBar || id == kFormClose || id == kCmdToggleLines || id == kFormTower)
                    DrawBarForm(id, r, r.bUp != 0, &linePen, r.pUpBrush, &linePen, &lineBrush);
                *recoloured = true;
            }
        }
    }
}

int CKtLinear::DrawKLineBar(KLineBarRequest request)
{
    if (!m_pDC)
        return 0;
    bool isDefault = true, recoloured = false;
    DrawIndicatorMarks(request, &isDefault, &recoloured);
    const int id = request.pStyle ? request.pStyle->nFormId : kCmdKLine;
    const bool up = request.bUp != 0;
    const bool defaultForm = id == kCmdKLine || id == kStyleCommandBar || id == kCmdLastForm || id == kFormClose ||
                             id == kCmdXO || id == kFormTower;
    if (isDefault) {
        if (defaultForm)
            DrawBarForm(id, request, up, request.pUpPen, request.pUpBrush, request.pDownPen, request.pDownBrush);
    } else if (!recoloured && defaultForm) {
        // A recolouring indicator without a value here: the bar keeps the down pen.
        const plat::Pen* upPen = id == kCmdXO ? request.pUpPen : request.pDownPen;
        DrawBarForm(id, request, up, upPen, request.pUpBrush, request.pDownPen, request.pDownBrush);
    }
    if (request.pStyle && (request.pStyle->dwFlags & kKLineNoEventMarks))
        return 0;
    plat::Rect area{request.rcBody.left, request.yHigh, request.rcBody.right, request.yLow};
    DrawSignalMarks(request.x, m_plot.bottom, &area, request.pBar);
    return 0;
}

void CKtLinear::DrawSignalMarks(int x, int yb, plat::Rect* area, const StockDay* bar)
{
    if (!m_pDC || !area || !bar)
        return;
    plat::Dc& dc = *m_pDC;
    const plat::ImageList* images = ChartImages();
    const auto image = [&](int index, int ix, int iy) {
        if (images)
            images->draw(dc, index, ix, iy, plat::ILD_TRANSPARENT);
    };
    if (bar->flags & kBarTopIcon)
        image(kBarImageTop, x - 8, m_plot.top + 1);

    const std::string folder = GetUserDataPath(kFolderExchange) + kSignalBitmapFolder;
    std::int32_t sequence = 0;
    const bool chained = BarSignalSequence(bar, &sequence);
    // Joins the signal to the previous one of an earlier trade, then remembers it.
    const auto chain = [&](plat::Point end) {
        if (!chained)
            return;
        if (m_mark.third != -1 && m_mark.third < sequence) {
            dc.moveTo(m_mark.first, m_mark.second);
            dc.lineTo(end.x, end.y);
        }
        m_mark = {end.x, end.y, sequence};
    };
    if (bar->flags & kBarOpenLong) {
        area->bottom += 4;
        const plat::Point e = DrawBitmapFile(dc, x, area->bottom, folder + kSignalOpenLong, 0, kBitmapBelow);
        chain({x, e.y - 8});
    }
    if (bar->flags & kBarOpenShort) {
        area->bottom += 4;
        DrawBitmapFile(dc, x, area->bottom, folder + kSignalOpenShort, 0, kBitmapBelow);
        chain({x, area->bottom});
    }
    if (bar->flags & kBarCloseLong) {
        area->top -= 4;
        DrawBitmapFile(dc, x, area->top, folder + kSignalCloseLong, 0, kBitmapAbove);
        chain({x, area->top - 8});
    }
    if (bar->flags & kBarCloseShort) {
        area->top -= 4;
        const plat::Point e = DrawBitmapFile(dc, x, area->top, folder + kSignalCloseShort, 0, kBitmapAbove);
        chain({x, e.y});
    }
    const int l = yb - 17, m = x - 4;
    if (bar->flags & kBarIcon33)
        image(kBarImage1000, m, l);
    if (bar->flags & kBarPick)
        image(kBarImagePick, m, l);
    if (bar->flags & kBarIcon42)
        image(kBarImage400, x - 8, yb - 33);
    if (bar->flags & kBarExRightsMark) {
        // The mark under the bar first: the side mark beside it stays whole where they meet.
        image(kBarImageExRights, x - 8, l);
        CPublicData* pd = GetPublicData();
        if (pd->HasOptions(kOptExRightsRight, 0))
            image(kBarImageExRightsRight, x + 3, yb - 16);
        else if (pd->HasOptions(kOptExRightsLeft, 0))
            image(kBarImageExRightsLeft, x - 18, yb - 16);
    }
}
