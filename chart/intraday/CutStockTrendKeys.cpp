// The intraday page's keyboard: the cross-cursor keys, stepping through the view's instruments
// with the one-shot request timer, the third figure, the day and tick counts, the dragged code
// (F9) and the detail reports.
#include "chart/intraday/CutStockTrend.h"

#include <algorithm>
#include <cctype>

#include "chart/figures/TipTextInfo.h"
#include "chart/drawing/DrawTip.h"
#include "chart/intraday/DrawTBuySellPower.h"
#include "chart/intraday/DrawTStockTrend.h"
#include "chart/intraday/DrawTVolumeRatio.h"
#include "chart/intraday/IntradayMarkets.h"
#include "chart/intraday/TrendDetailReport.h"
#include "common/settings/PublicData.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "host/StockProvider.h"
#include "host/CommandIds.h"
#include "host/InfoBrowserRequest.h"
#include "info/InfoIndexSubList.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

namespace {

constexpr std::uint32_t kKeyTab = 9;
constexpr std::uint32_t kKeyEnter = 13;
constexpr std::uint32_t kKeyAlt = 18;
constexpr std::uint32_t kKeyEsc = 27;
constexpr std::uint32_t kKeyPageUp = 33;
constexpr std::uint32_t kKeyPageDown = 34;
constexpr std::uint32_t kKeyEnd = 35;
constexpr std::uint32_t kKeyHome = 36;
constexpr std::uint32_t kKeyLeft = 37;
constexpr std::uint32_t kKeyUp = 38;
constexpr std::uint32_t kKeyRight = 39;
constexpr std::uint32_t kKeyDown = 40;
constexpr std::uint32_t kKeyDelete = 46;
constexpr std::uint32_t kKeyMultiply = 106;
constexpr std::uint32_t kKeyDivide = 111;
constexpr std::uint32_t kKeyF1 = 112;
constexpr std::uint32_t kKeyF2 = 113;
constexpr std::uint32_t kKeyF9 = 120;
constexpr std::uint32_t kKeyPeriod = 190;
constexpr std::uint32_t kKeySlash = 191;
constexpr std::uint32_t kKeyShift = 0x10;
constexpr std::uint32_t kKeyControl = 0x11;
constexpr std::uint32_t kKeyStyleNoTips = 0x84000;
constexpr std::uint32_t kRequestDelayMs = 150;
constexpr int kMaxTickSetting = 9;
constexpr int kMaxEarlierDays = 9;
constexpr std::int32_t kDetailReportF1 = 97;
constexpr std::int32_t kDetailReportF2 = 98;
constexpr std::uint16_t kKeyFutures = 0x4000;
constexpr std::uint16_t kKeyForeign = 0x5000;
constexpr std::uint16_t kKeyForex = 0x8000;
constexpr const char* kInfoPathKey = "%s分时资讯路径";
constexpr const char* kInfoPathFile = "infopath.ini";
constexpr int kInfoBrowserMode = 2;

bool KeyHeld(std::uint32_t vk) { return plat::getKeyState(vk) < 0; }

// The code characters of a code record, when all are letters and digits.
bool IsPlainCode(const CodeInfo& code)
{
    const std::string text = code.codeText();
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c); });
}

} // namespace

int CCutStockTrend::OnToolKey(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags, PaneHost* view)
{
    if (m_pActiveChild)
        if (const int r = m_pActiveChild->OnToolKey(key, repeat, flags, view))
            return r;
    int idx = m_nCrossBarIndex;
    const int s0 = m_pTrend ? m_pTrend->GetStartIndex() : 0;
    const int start = s0;
    const int end = m_pTrend ? m_pTrend->GetEndIndex() : 0;
    const int visible = m_pTrend ? m_pTrend->GetVisibleCount() : 0;
    const int count = m_nFilled;
    const bool on = m_nCrossMode != 0;
    const bool ctrl = KeyHeld(kKeyControl);
    const auto activate = [this]() {
        GetPublicData()->SetOptions(kOptionCrossActive, 0);
        m_nCrossMode = 1;
    };
    switch (key) {
    case kKeyEnter:
        break;
    case kKeyEsc:
        if (ScrollFigures(0, 1) != 0) {
            CKtDrawObj::OnToolKey(key, repeat, flags, view);
            break;
        }
        m_nCrossMode = 0;
        if (plat::Window* window = view ? view->GetViewWnd() : nullptr) {
            plat::ClientDc client(*window);
            view->PrepareDC(&client.dc(), 0);
            client->setBkMode(plat::TRANSPARENT);
            UpdateCursorDataWindow(view, &client.dc());
        }
        OnFormulaChanged(view, nullptr, 0);
        break;
    case kKeyEnd:
        if (on)
            idx = ctrl ? count - 1 : std::min(end - 1, count - 1);
        else {
            if (count > 0)
                idx = std::min(end - 1, count - 1);
            activate();
        }
        break;
    case kKeyHome:
        if (on)
            idx = ctrl ? 0 : start;
        else {
            activate();
            if (count > 0)
                idx = start;
        }
        break;
    case kKeyLeft:
        if (on) {
            idx -= ctrl ? visible / 4 : 1;
            if (idx < 0) {
                idx = 0;
                if (s0 == 0)
                    return 0;
            }
        } else {
            if (count > 0) {
                idx = std::min(end - 1, count - 1);
                m_nCrossBarIndex = -1;
            }
            activate();
        }
        break;
    case kKeyRight:
        if (on) {
            idx += ctrl ? visible / 4 : 1;
            idx = std::min(idx, count - 1);
        } else {
            activate();
            if (count > 0)
                idx = start;
        }
        break;
    case kKeyDelete:
        RemoveOverlays(-1, 1);
        if (view)
            view->InvalidateObject(this);
        return 1;
    case kKeyF9:
        return OnF9Key(flags, view);
    default:
        return CKtDrawObj::OnToolKey(key, repeat, flags, view);
    }
    if (idx >= 0 && idx < count && m_pTrend && idx < int(m_pMinutes.size())) {
        const std::int32_t price = m_pMinutes[std::size_t(idx)].price;
        const plat::Point at = m_pTrend->PointOf(idx, price);
        MoveCrossCursor(idx, at.y, view);
        if (!HasStyle(kKeyStyleNoTips)) {
            std::string valueText;
            TipTextInfo tip;
            if (m_pTrend->GetTipText(&tip, idx, at)) {
                PaneHost* owner = GetView();
                if (m_pStock && ProviderOf(owner ? owner->GetViewWnd() : nullptr))
                    FormatIntValue(price, price, std::int32_t(m_fPriceUnit), std::int16_t(m_nDecimals), valueText, 0);
                else if (m_pValueTip)
                    valueText = m_pValueTip->GetText();
            }
            if (m_pValueTip)
                m_pValueTip->SetText(valueText);
            if (m_pTimeTip)
                m_pTimeTip->SetText(FormatTime(nullptr, idx, {}, 1));
        }
        OnMouseMove(0, at.x, at.y, view);
    }
    if (view) {
        if (m_pTimeTip)
            view->InvalidateObject(m_pTimeTip.get());
        if (m_pValueTip)
            view->InvalidateObject(m_pValueTip.get());
        if (m_pTrend && m_pTrend->GetStartIndex() != s0) {
            m_rectSaved = m_rect;
            view->InvalidateObject(this);
        }
    }
    return 1;
}

int CCutStockTrend::OnF9Key(std::uint32_t flags, PaneHost* view)
{
    CKtBaseMainFrame* manager = ProviderOf(view ? view->GetViewWnd() : nullptr);
    if (KeyHeld(kKeyShift)) {
        if (manager && ProviderFrameWindow(manager))
            plat::sendMessage(ProviderFrameWindow(manager), plat::WM_COMMAND, kCmdShowInfoBar, 0);
        return 1;
    }
    if (KeyHeld(kKeyControl)) {
        if (!m_pInfoList)
            return 2;
        const InfoIndexSubList::Item* item = nullptr;
        if (m_pTrend && !m_pMinutes.empty() && m_nCrossBarIndex >= 0 && m_nCrossBarIndex < m_nFilled &&
            m_nCrossBarIndex < int(m_pMinutes.size())) {
            const TrendMinute& minute = m_pMinutes[std::size_t(m_nCrossBarIndex)];
            const auto* entry = static_cast<const InfoIndexSubList::DayEntry*>(minute.dayEntry);
            if (entry && (minute.flags & kTrendMinuteInfoMine) && !entry->items.empty())
                item = &entry->items.front();
        }
        plat::Window* window = view ? view->GetViewWnd() : nullptr;
        OpenInfoBrowser(window ? window->id() : 0, kInfoPathKey, item, m_pStock ? &m_pStock->key : nullptr,
                        m_pInfoList.get(), {}, {}, {}, kInfoPathFile, kInfoBrowserMode);
        return 2;
    }
    if (!manager)
        return 1;
    DragDataInfo& dragged = GetLastDragData();
    const CodeInfo code = CodeInfo::fromBytes(dragged.code);
    StockUserInfo* stock = IsPlainCode(code) ? FindStockByCodeInfo(&code, false) : nullptr;
    const std::string text = dragged.GetText();
    if (!stock && !text.empty()) {
        stock = FindStockByCodeText(text, 0, kFindByPinyin, false);
        if (!stock)
            stock = FindStockByCodeText(text, 0, kFindByName, true);
    }
    if (!stock) {
        if (view)
            view->InvalidateObject(nullptr);
        return 1;
    }
    if (m_pStock && IsUnitVolumeMarket(m_pStock->key.market) != IsUnitVolumeMarket(stock->key.market))
        return 0;
    if (view)
        view->FreeCodeList();
    LoadStock(stock);
    AskData();
    dragged.Clear();
    return 1;
}

bool CCutStockTrend::OnKeyDown(std::uint32_t key, std::uint32_t argument, std::uint32_t)
{
    PaneHost* view = GetView();
    if (!ProviderOf(view ? view->GetViewWnd() : nullptr))
        return false;
    StockUserInfo* stepped = nullptr;
    switch (key) {
    case kKeyTab:
        return true;
    case kKeyAlt:
        if (argument != kCmdTodayIntraday && (argument < kCmdMultiDayFirst || argument > kCmdMultiDayLast))
            return false;
        if (argument != kCmdTodayIntraday) {
            AddStyle(kTrendStyleMultiDay);
            m_nRangeStep = -1;
            ResetVisibleRange(0, view);
        }
        OnCommand(argument, 0);
        RemoveStyle(kTrendStyleTick);
        m_bReloadDays = 1;
        AskData();
        return false;
    case kKeyPageUp:
    case kKeyPageDown: {
        if (HasStyle(kTrendStyleDated))
            return true;
        if (view)
            stepped = view->StepCode(m_pStock.get(), key == kKeyPageDown ? 1 : 0);
        if (HasStyle(kTrendStyleMultiDay)) {
            const int days = m_nDays;
            LoadStock(stepped);
            AddStyle(kTrendStyleMultiDay);
            OnCommand(kCmdOpenLaggard + std::uint32_t(days), 0);
            m_bReloadDays = 1;
            AskData();
            return true;
        }
        break;
    }
    case kKeyEnd:
    case kKeyMultiply:
    case kKeyPeriod:
        return CycleSubKind(true, view) != 0;
    case kKeyHome:
    case kKeyDivide:
    case kKeySlash:
        return CycleSubKind(false, view) != 0;
    case kKeyUp:
        if (HasStyle(kTrendStyleTick)) {
            if (m_nTickCount != 0) {
                --m_nTickCount;
                AskData();
            }
            return false;
        }
        if (const std::uint32_t c = kCmdOpenLeader + std::uint32_t(m_nDays);
            c >= kCmdMultiDayFirst && c <= kCmdMultiDayLast) {
            AddStyle(kTrendStyleMultiDay);
            OnCommand(c, 0);
        } else if (HasStyle(kTrendStyleMultiDay)) {
            RemoveStyle(kTrendStyleMultiDay);
            m_nDays = 0;
            if (view)
                view->RecalcPageLayout(plat::Rect{}, -1);
            OnCommand(kCmdTodayIntraday, 0);
            AskData();
        }
        return false;
    case kKeyDown:
        if (HasStyle(kTrendStyleTick)) {
            if (m_nTickCount < kMaxTickSetting) {
                ++m_nTickCount;
                AskData();
            }
            return false;
        }
        if (HasStyle(kCmdIntraday) && !HasStyle(kTrendStyleMultiDay))
            m_nDays = 0;
        if (m_nDays >= kMaxEarlierDays)
            return false;
        AddStyle(kTrendStyleMultiDay);
        OnCommand(kCmdMultiDayFirst + std::uint32_t(m_nDays), 0);
        AskData();
        return false;
    case kKeyF1:
    case kKeyF2: {
        if (!view)
            return true;
        TrendDetailReportRequest request;
        request.kind = key == kKeyF1 ? kDetailReportF1 : kDetailReportF2;
        request.code = *view->GetCurrentCode();
        request.stock = GetStock();
        view->DispatchPageMessage(int(TrendDetailReportMessage()), &request);
        return true;
    }
    default:
        break;
    }
    if (!stepped)
        return false;
    LoadStock(stepped);
    if (m_pDataWindow && view) {
        plat::Rect area;
        view->GetViewRect(&area);
        if (!area.isEmpty())
            SetRect(&area, view);
    }
    if (view && !view->IsSpecialState())
        ArmRequestTimer(view);
    return true;
}

void CCutStockTrend::ArmRequestTimer(PaneHost* view)
{
    plat::Window* window = view ? view->GetViewWnd() : nullptr;
    if (window && m_nRequestTimer)
        window->killTimer(m_nRequestTimer);
    m_nRequestTimer = SetPageTimer(kRequestDelayMs) ? GetHandle() : 0;
}

int CCutStockTrend::CycleSubKind(bool next, PaneHost* view)
{
    if (!view)
        return 0;
    const std::uint16_t category = StockMarket() & 0xF000;
    if (HasStyle(kTrendStyleTick) || category == kKeyForex || category == kKeyForeign)
        return 1;
    const bool futures = category == kKeyFutures;
    int kind = m_nSubKind;
    switch (m_nSubKind) {
    case kTrendSubNone:
        kind = next ? (futures ? kTrendSubHolding : kTrendSubBuySell) : kTrendSubVolumeRatio;
        break;
    case kTrendSubBuySell:
        kind = kTrendSubNews;
        break;
    case kTrendSubVolumeRatio:
        kind = next ? kTrendSubNone : kTrendSubBuySell;
        break;
    case kTrendSubHolding:
        kind = next ? kTrendSubBuySell : kTrendSubNone;
        break;
    case kTrendSubNews:
        kind = next ? kTrendSubVolumeRatio : (futures ? kTrendSubHolding : kTrendSubNone);
        break;
    default:
        break;
    }
    m_nSubKind = kind;
    plat::Rect area;
    view->GetViewRect(&area);
    SetRect(&area, view);
    SetRect(&area, view);
    if (kind == kTrendSubVolumeRatio && m_pVolRatio)
        m_pVolRatio->SetCursorIndex(m_nCrossBarIndex, view, nullptr);
    if (kind == kTrendSubBuySell) {
        m_bWantBuySell = 1;
        AskData();
    } else if (kind == kTrendSubHolding) {
        m_bWantHolding = 1;
        AskData();
    } else {
        m_bWantBuySell = 0;
        m_bWantHolding = 0;
    }
    return 1;
}

void CCutStockTrend::SetSubKind(int kind, bool request)
{
    PaneHost* view = GetView();
    if (!view)
        return;
    m_nSubKind = CanShowInfoMines() ? kind : kTrendSubNone;
    if (m_nSubKind == kTrendSubEtf)
        m_nSubKind = kTrendSubNone;
    view->GetCurrentCode()->second = kind;
    plat::Rect area;
    view->GetViewRect(&area);
    SetRect(&area, view);
    if (kind == kTrendSubVolumeRatio && m_pVolRatio)
        m_pVolRatio->SetCursorIndex(m_nCrossBarIndex, view, nullptr);
    if (kind == kTrendSubBuySell) {
        if (m_pBuySell)
            m_pBuySell->SetCursorIndex(m_nCrossBarIndex, view, nullptr);
        if (request)
            AskData();
    } else {
        m_bWantBuySell = 0;
    }
}
