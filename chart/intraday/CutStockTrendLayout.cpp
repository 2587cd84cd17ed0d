// The intraday page's layout: the figures of each sub-figure kind, their painters' axis and
// margin states, the splitters between them and the page's context menu.
#include "chart/drawing/SplitterDrag.h"
#include "chart/intraday/CutStockTrend.h"

#include <algorithm>

#include "chart/drawing/DrawYSplitter.h"
#include "chart/intraday/DrawNewsInfo.h"
#include "chart/intraday/DrawTBuySellPower.h"
#include "chart/intraday/DrawTStockTrend.h"
#include "chart/intraday/DrawTTotalHolding.h"
#include "chart/intraday/DrawTVolume.h"
#include "chart/intraday/DrawTVolumeRatio.h"
#include "chart/painter/KtLinear.h"
#include "common/settings/PublicData.h"
#include "common/instruments/StockUserInfo.h"
#include "host/CommandIds.h"
#include "platform/controls/Menu.h"
#include "host/PaneHost.h"

namespace {

constexpr std::int32_t kLayoutSplitterFirst = 0x10000;
constexpr std::int32_t kLayoutSplitterSecond = 0x10001;
constexpr int kLayoutSplitterHeight = 5;
constexpr int kLayoutDataWindowTop = 11;
constexpr int kLayoutDataWindowLeft = 2;
// Painter states: bottom margin, time texts, bottom axis; the top margin; values on the right.
constexpr std::uint32_t kLayoutBottom = 0x88080;
constexpr std::uint32_t kLayoutTop = 0x20000;
constexpr std::uint32_t kLayoutValuesOnly = 0x2000000;
constexpr std::uint32_t kLayoutTrendOfKind = 0x200000;
constexpr std::uint32_t kLayoutHoldingOverlay = 0x2000440;
constexpr std::uint32_t kLayoutHoldingLeft = 0x10;
constexpr std::uint32_t kLayoutEtfStates = 0x10880C0;
constexpr std::uint32_t kLayoutOptionValuesRight = 0x800;
constexpr std::uint16_t kLayoutFutures = 0x4000;
constexpr std::uint16_t kLayoutForeign = 0x5000;

void LayoutStates(CDrawTMinuteSeries* figure, std::uint32_t remove, std::uint32_t add)
{
    if (!figure)
        return;
    if (CKtLinear* painter = figure->GetLinear()) {
        painter->RemoveState(remove);
        painter->AddState(add);
    }
}

int LayoutHeight(const plat::Rect& r) { return r.bottom - r.top; }

plat::Rect LayoutRectOf(CKtBase* object)
{
    plat::Rect r{};
    if (object)
        object->GetRect(&r);
    return r;
}

plat::Rect LayoutUnion(const plat::Rect& a, const plat::Rect& b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

} // namespace

bool CCutStockTrend::IsFuturesOrForeignIndex() const
{
    const std::uint16_t category = StockMarket() & 0xF000;
    return m_pStock && (category == kLayoutFutures || category == kLayoutForeign);
}

CDrawTMinuteSeries* CCutStockTrend::ThirdFigure() const
{
    switch (m_nSubKind) {
    case kTrendSubBuySell: return m_pBuySell;
    case kTrendSubVolumeRatio: return m_pVolRatio;
    case kTrendSubHolding: return m_pHolding;
    case kTrendSubEtf: return m_pEtfTrend;
    case kTrendSubNews: return m_pNewsInfo;
    default: return nullptr;
    }
}

bool CCutStockTrend::SetPageRect(const plat::Rect* rect, PaneHost* view, int keep)
{
    if (!rect)
        return false;
    m_rect = *rect;
    if (!m_pTrend || !m_pVolume) {
        m_rectSaved = *rect;
        return true;
    }
    const int height = LayoutHeight(*rect);
    const int top = rect->top;
    const bool plain = m_nSubKind == kTrendSubNone;
    plat::Rect reference = LayoutUnion(LayoutRectOf(m_pTrend), LayoutRectOf(m_pVolume));
    if (!plain)
        for (CKtBase* figure : {static_cast<CKtBase*>(m_pVolRatio), static_cast<CKtBase*>(m_pBuySell),
                                static_cast<CKtBase*>(m_pHolding), static_cast<CKtBase*>(m_pEtfTrend),
                                static_cast<CKtBase*>(m_pNewsInfo)})
            if (figure)
                reference = LayoutUnion(reference, LayoutRectOf(figure));
    const plat::Rect trendNow = LayoutRectOf(m_pTrend);
    const plat::Rect volumeNow = LayoutRectOf(m_pVolume);
    int trendBottom = 0;
    if (trendNow.isEmpty() || !keep || LayoutHeight(reference) <= 0) {
        trendBottom = top + (plain ? (height / 3) * 2 : height / 2);
    } else {
        const float share = float(double(LayoutHeight(trendNow)) / LayoutHeight(reference));
        trendBottom = top + int(height * share);
    }
    const plat::Rect trendRect{rect->left, top, rect->right, trendBottom};
    m_pTrend->SetRect(&trendRect, view);
    plat::Rect volumeRect{};
    if (plain) {
        volumeRect = {rect->left, trendBottom + 1, rect->right, rect->bottom};
    } else {
        int volumeBottom = trendBottom + height / 4;
        if (!volumeNow.isEmpty() && keep && LayoutHeight(reference) > 0)
            volumeBottom = trendBottom + int(height * double(LayoutHeight(volumeNow)) / LayoutHeight(reference));
        volumeRect = {rect->left, trendBottom, rect->right, volumeBottom};
        if (CDrawTMinuteSeries* third = ThirdFigure()) {
            const plat::Rect thirdRect{rect->left, volumeBottom, rect->right, rect->bottom};
            third->SetRect(&thirdRect, view);
        }
    }
    m_pVolume->SetRect(&volumeRect, view);
    ApplyKindVisibility(view);
    ApplyPainterStates(view);
    // The states decide the margins of the scale texts: the plots follow them.
    for (CDrawTMinuteSeries* figure : {static_cast<CDrawTMinuteSeries*>(m_pTrend), static_cast<CDrawTMinuteSeries*>(m_pVolume),
                                       ThirdFigure(), static_cast<CDrawTMinuteSeries*>(m_pHolding)})
        if (figure)
            figure->RecalAxisScalePos(0);

    if (CKtBase* first = FindChildById(kLayoutSplitterFirst)) {
        const plat::Rect r{rect->left, trendBottom, rect->right - m_bNarrow, trendBottom + kLayoutSplitterHeight};
        first->SetRect(&r, view);
        splitter_drag::PlaceAtNeighbours(first);
        if (m_nSubKind == kTrendSubHolding)
            first->ResetLinks();
    }
    if (CKtBase* second = FindChildById(kLayoutSplitterSecond)) {
        second->ResetLinks();
        CDrawTMinuteSeries* third = ThirdFigure();
        if (!plain && m_nSubKind != kTrendSubHolding && third) {
            second->AddTopObj(m_pVolume);
            second->AddBottomObj(third);
            const plat::Rect r{rect->left, volumeRect.bottom, rect->right - m_bNarrow,
                               volumeRect.bottom + kLayoutSplitterHeight};
            second->SetRect(&r, view);
        }
    }
    plat::Rect data = *rect;
    if (m_pCurMain)
        if (CKtLinear* painter = m_pCurMain->GetLinear())
            data = {kLayoutDataWindowLeft, rect->top + kLayoutDataWindowTop, painter->GetMarginRef()->left - 1,
                    rect->bottom};
    UpdateDataWindow(false, data);
    m_rectSaved = *rect;
    if (view)
        view->InvalidateObject(this);
    return true;
}

void CCutStockTrend::ApplyKindVisibility(PaneHost* view)
{
    const bool compact = HasStyle(kTrendStyleCompact) != 0;
    auto show = [&](CKtBase* figure, bool on) {
        if (figure)
            figure->Show(on, view, true);
    };
    show(m_pTrend, true);
    show(m_pVolume, true);
    const int kind = m_nSubKind;
    show(m_pBuySell, kind == kTrendSubBuySell);
    show(m_pVolRatio, kind == kTrendSubVolumeRatio);
    show(m_pEtfTrend, kind == kTrendSubEtf);
    show(m_pNewsInfo, kind == kTrendSubNews);
    // The holding line lies over the volume sticks of futures on the plain and news kinds.
    const bool overlay = (kind == kTrendSubNone && !compact) || kind == kTrendSubNews;
    const bool holding = kind == kTrendSubHolding || (overlay && IsFuturesOrForeignIndex());
    show(m_pHolding, holding);
    if (holding && kind != kTrendSubHolding && m_pHolding) {
        const plat::Rect r = LayoutRectOf(m_pVolume);
        m_pHolding->SetRect(&r, view);
    }
    switch (kind) {
    case kTrendSubBuySell: m_pCurSecond = m_pBuySell; break;
    case kTrendSubVolumeRatio: m_pCurSecond = m_pVolRatio; break;
    case kTrendSubHolding: m_pCurSecond = m_pHolding; break;
    case kTrendSubEtf: m_pCurSecond = m_pEtfTrend; break;
    default: m_pCurSecond = m_pVolume; break;
    }
}

void CCutStockTrend::ApplyPainterStates(PaneHost* view)
{
    const bool compact = HasStyle(kTrendStyleCompact) != 0;
    const std::uint32_t t = kLayoutBottom;
    const std::uint32_t t2 = t | kLayoutTop;
    const int kind = m_nSubKind;
    const std::uint32_t s = (kind == kTrendSubBuySell || kind == kTrendSubNews) && compact ? t : t2;
    const std::uint32_t v = compact ? 0 : t;
    const bool valuesRight = GetPublicData()->HasOptions(kLayoutOptionValuesRight, 0);
    const bool holdingData = IsFuturesOrForeignIndex();
    auto holdingOverlay = [&](std::uint32_t states) {
        if (holdingData)
            LayoutStates(m_pHolding, kLayoutHoldingLeft, kLayoutHoldingOverlay | states);
        else
            LayoutStates(m_pHolding, states, 0);
    };
    switch (kind) {
    case kTrendSubNone:
        if (compact) {
            LayoutStates(m_pTrend, 0, kLayoutValuesOnly);
            LayoutStates(m_pVolume, t, kLayoutValuesOnly);
            LayoutStates(m_pHolding, t, 0);
        } else {
            if (view && view->IsSpecialState()) {
                if (valuesRight)
                    LayoutStates(m_pTrend, t, kLayoutValuesOnly);
                else
                    LayoutStates(m_pTrend, t | kLayoutValuesOnly, t);
                LayoutStates(m_pVolume, t, t);
            } else {
                LayoutStates(m_pTrend, valuesRight ? 0 : kLayoutValuesOnly, valuesRight ? kLayoutValuesOnly : 0);
                LayoutStates(m_pVolume, 0, t);
            }
            holdingOverlay(t);
        }
        for (CDrawTMinuteSeries* other : {static_cast<CDrawTMinuteSeries*>(m_pVolRatio),
                                          static_cast<CDrawTMinuteSeries*>(m_pBuySell),
                                          static_cast<CDrawTMinuteSeries*>(m_pEtfTrend)})
            LayoutStates(other, t, 0);
        return;
    case kTrendSubBuySell:
    case kTrendSubVolumeRatio:
    case kTrendSubHolding:
        LayoutStates(m_pTrend, 0, kLayoutTrendOfKind);
        LayoutStates(m_pVolume, s, kLayoutTop);
        LayoutStates(ThirdFigure(), 0, s);
        LayoutStates(m_pEtfTrend, s, 0);
        for (CDrawTMinuteSeries* other : {static_cast<CDrawTMinuteSeries*>(m_pBuySell),
                                          static_cast<CDrawTMinuteSeries*>(m_pHolding),
                                          static_cast<CDrawTMinuteSeries*>(m_pVolRatio)})
            if (other != ThirdFigure())
                LayoutStates(other, s, 0);
        return;
    case kTrendSubEtf:
        LayoutStates(m_pTrend, 0, kLayoutTrendOfKind);
        LayoutStates(m_pVolume, s, 0);
        LayoutStates(m_pEtfTrend, s, kLayoutEtfStates);
        LayoutStates(m_pBuySell, s, 0);
        LayoutStates(m_pVolRatio, s, 0);
        return;
    case kTrendSubNews:
        LayoutStates(m_pTrend, 0, kLayoutTrendOfKind);
        LayoutStates(m_pVolume, s, kLayoutTop | v);
        LayoutStates(m_pNewsInfo, 0, s);
        LayoutStates(m_pEtfTrend, s, 0);
        LayoutStates(m_pVolRatio, s, 0);
        holdingOverlay(s);
        return;
    default:
        return;
    }
}

void* CCutStockTrend::OnPrepareMenu(plat::Menu* menu)
{
    if (!menu)
        return nullptr;
    if ((StockMarket() & 0xF000) != kLayoutFutures)
        menu->deleteMenu(kMenuKindLast, plat::MF_BYCOMMAND);
    std::uint32_t command = 0;
    switch (m_nSubKind) {
    case kTrendSubNone: command = kMenuKindFirst; break;
    case kTrendSubBuySell: command = kCmdBuySellForceFigure; break;
    case kTrendSubVolumeRatio: command = kCmdVolumeRatioFigure; break;
    case kTrendSubHolding: command = kMenuKindLast; break;
    case kTrendSubNews: command = kMenuNewsKind; break;
    default: break;
    }
    if (command != 0)
        menu->checkMenuRadioItem(kMenuKindFirst, command == kMenuNewsKind ? kMenuNewsKind : kMenuKindLast, command,
                                 plat::MF_BYCOMMAND);
    if (HasStyle(kTrendStyleMultiDay))
        menu->checkMenuRadioItem(kCmdTodayIntraday, kCmdMultiDayLast, m_nDays == 0 ? kCmdTodayIntraday : kCmdOpenLaggard + m_nDays,
                                 plat::MF_BYCOMMAND);
    return nullptr;
}
