// The intraday page's own drawing: the caption of compact pages, the button bars, the last-price
// line with its value label, and the cross layer with its axis labels and marker dots.
#include "chart/intraday/CutStockTrend.h"

#include <cstdio>

#include "chart/drawing/DrawTip.h"
#include "chart/intraday/DrawTStockTrend.h"
#include "chart/intraday/DrawTVolume.h"
#include "chart/painter/KtLinear.h"
#include "chart/painter/ToptextType.h"
#include "chart/right/DrawBox.h"
#include "common/ValueFormat.h"
#include "common/settings/PublicData.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/MarketTypes.h"
#include "host/RequestChannel.h"
#include "platform/paint/Dc.h"
#include "host/PaneHost.h"

namespace {

constexpr std::uint32_t kTrendDrawCaptionState = 0x1000000;
constexpr int kTrendDrawLabelShift = 50;
constexpr int kTrendDrawLabelShiftSplit = 30;
constexpr int kTrendDrawBitmapShift = 20;
constexpr int kTrendDrawValueLabel = 3;
constexpr int kTrendDrawTimeLabel = 1;

void TrendDrawShift(plat::Rect& r, int dx)
{
    r.left += dx;
    r.right += dx;
}

} // namespace

bool CCutStockTrend::SetRect(const plat::Rect* rect, PaneHost* view)
{
    if (!CKtDrawObj::SetRect(rect, view))
        return false;
    plat::Rect page = *rect;
    if ((m_dwDataWindowFlags & kDataWindowAlways) && m_pDataWindow && m_pDataWindow->IsVisible()) {
        plat::Rect box{};
        m_pDataWindow->GetRect(&box);
        const int height = box.height();
        const plat::Rect across{page.left, page.top, page.right, page.top + height};
        m_pDataWindow->SetRect(&across, view);
        page.top = height + 1;
    }
    return SetPageRect(&page, view, 0);
}

plat::Point CCutStockTrend::TrendPointOf(int i, std::int32_t value) const
{
    if (!m_pTrend)
        return {-1, -1};
    return m_pTrend->PointOf(i, value);
}

void CCutStockTrend::Draw(plat::Dc* dc, const plat::Rect* clip)
{
    if (!dc)
        return;
    if (m_pTrend)
        m_pTrend->Draw(dc, clip);
    if (m_pVolume)
        m_pVolume->Draw(dc, clip);
    PaneHost* view = m_pView;
    CKtLinear* painter = m_pCurMain ? m_pCurMain->GetLinear() : (m_pTrend ? m_pTrend->GetLinear() : nullptr);

    // The caption of a compact page.
    if (HasStyle(kTrendStyleCompact) && !HasStyle(kTrendStyleDated) &&
        !(view && view->TestStateEx(int(kTrendDrawCaptionState))) && !m_strCaption.empty() && painter) {
        painter->BeginDraw(dc);
        if (HasStyle(kTrendStyleCaption) && m_pStock) {
            std::string code;
            if (CPublicData* data = GetPublicData())
                data->GetCodeText(code, &m_pStock->key);
            m_strCaption = m_pStock->GetName() + "-" + code;
        }
        CToptextType item;
        item.strText = m_strCaption;
        const CToptextType* items[] = {&item};
        ::DrawTitleItems(painter, items);
        painter->EndDraw();
    }

    // The button bars.
    if (!HasStyle(kTrendStyleNoButtons) && m_pTrend && painter) {
        plat::Rect buttons = painter->GetDrawRect();
        buttons.top = m_rect.top;
        auto* owner = static_cast<PaneHost*>(GetAskOwner());
        m_upperButtons.DrawStateButtons(*dc, m_rect);
        if (owner && owner->IsInSplitFrame()) {
            if (owner->IsContainerPane()) {
                TrendDrawShift(buttons, kTrendDrawLabelShift);
                m_upperButtons.DrawLabelButtons(*dc, buttons);
            } else {
                TrendDrawShift(buttons, kTrendDrawLabelShiftSplit);
                m_upperButtons.DrawLabelButtons(*dc, buttons);
                TrendDrawShift(buttons, kTrendDrawBitmapShift);
                m_lowerButtons.DrawBitmapButtons(*dc, buttons);
            }
        } else {
            TrendDrawShift(buttons, kTrendDrawLabelShift);
            m_upperButtons.DrawLabelButtons(*dc, buttons);
        }
    }

    DrawExtra(dc);

    // The last-price line and its value label.
    if (m_pTrend && m_nFilled > 0 && std::size_t(m_nFilled) <= m_pMinutes.size()) {
        const int m = m_nFilled - 1;
        const std::int32_t price = m_pMinutes[std::size_t(m)].price;
        const plat::Point point = TrendPointOf(m, price);
        if (point.y == -1)
            return;
        DrawPriceLine(dc, point);
        if (m_pStock && m > 0 && RequestHasProvider(view ? view->GetViewWnd() : nullptr)) {
            std::string text;
            FormatLongValue(price, price, GetPriceUnit(&m_pStock->key), std::int16_t(GetPriceDecimals(&m_pStock->key)),
                            text, 0);
            RepaintFromMemDC(m_rcMarkers[0]);
            // The label's box is kept as the first marker so the cursor's value label stays apart.
            const plat::Rect cursorLabel = m_rcValueLabel;
            DrawAxisLabelAlt(dc, point, text, kTrendDrawValueLabel);
            m_rcMarkers[0] = m_rcValueLabel;
            m_rcValueLabel = cursorLabel;
        }
    }
}

void CCutStockTrend::DrawCrossLayer(plat::Dc* dc, int)
{
    if (!dc)
        return;
    if (m_bCrossShown) {
        EraseCross();
        DrawCross(dc, m_ptDrawnCross);
    }
    const plat::Point point = m_crossPoints[2];
    DrawCursorDots(dc, point);
    struct Tip {
        CDrawTip* tip;
        int kind;
        plat::Rect* last;
    };
    const Tip tips[] = {{m_pTimeTip.get(), kTrendDrawTimeLabel, &m_rcTimeLabel},
                        {m_pValueTip.get(), kTrendDrawValueLabel, &m_rcValueLabel}};
    for (const Tip& t : tips) {
        if (!t.tip)
            continue;
        plat::Rect box{};
        if (!MeasureAxisLabel(&box, dc, point, t.tip->m_strText, t.kind) || box != *t.last)
            RepaintFromMemDC(*t.last);
    }
    for (const Tip& t : tips)
        if (t.tip)
            DrawAxisLabel(dc, point, t.tip->m_strText, t.kind);
}
