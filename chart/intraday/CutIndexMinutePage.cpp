#include "chart/intraday/CutIndexMinutePage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "chart/figures/TipTextInfo.h"
#include "chart/drawing/SplitterDrag.h"
#include "chart/drawing/DrawTip.h"
#include "chart/drawing/DrawYSplitter.h"
#include "chart/intraday/DrawTMajorIndexTrend.h"
#include "chart/intraday/DrawTVolume.h"
#include "chart/intraday/IndexPageSupport.h"
#include "chart/painter/KtLinear.h"
#include "chart/resources/TrendResources.h"
#include "chart/right/DrawBox.h"
#include "common/BusyCounterGuard.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "common/instruments/MarketTypes.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

namespace {

constexpr std::uint32_t kMinutePageTrendStyle = 0x40;
constexpr std::uint32_t kMinutePageVolumeStyle = 0x88080;
constexpr std::uint32_t kMinutePageDisplayModeState = 0x20020;
constexpr int kMinutePageSplitterHeight = 5;
constexpr std::uint32_t kMinutePageSendFlags = 1;
constexpr int kMinutePageTimeLabel = 1;
constexpr int kMinutePageValueLabel = 3;
constexpr std::uint32_t kMinutePageKeyEnter = 13;
constexpr std::uint32_t kMinutePageKeyEsc = 27;
constexpr std::uint32_t kMinutePageKeyEnd = 35;
constexpr std::uint32_t kMinutePageKeyHome = 36;
constexpr std::uint32_t kMinutePageKeyLeft = 37;
constexpr std::uint32_t kMinutePageKeyRight = 39;
constexpr std::uint32_t kMinutePageKeyUp = 0x26;
constexpr std::uint32_t kMinutePageKeyDown = 0x28;
constexpr std::uint32_t kMinutePageKeyControl = 0x11;

bool MinutePageCrossOn()
{
    CPublicData* data = GetPublicData();
    return data && data->HasOptions(kOptionCrossActive, 0);
}

} // namespace

CCutIndexMinutePage::CCutIndexMinutePage() { SetWantCrossTips(true); }

CCutIndexMinutePage::CCutIndexMinutePage(const plat::Rect& rect, PaneHost* view, const StockUserInfo* stock)
    : CCutPane(rect, view, stock)
{
    SetWantCrossTips(true);
}

void CCutIndexMinutePage::BuildTrendAndVolume(PaneHost* view)
{
    m_pTrend = AddIndexFigure(std::make_unique<CDrawTMajorIndexTrend>(plat::Rect{}, plat::Rect{}, kMinutePageTrendStyle), view);
    m_pVolume = AddIndexFigure(std::make_unique<CDrawTVolume>(plat::Rect{}, plat::Rect{}, kMinutePageVolumeStyle), view);
    m_pVolume->SetIndexMinutes(true);
}

void CCutIndexMinutePage::AddSplitter(CKtBase* top, CKtBase* bottom, std::uint32_t id, PaneHost* view, bool layOut)
{
    auto splitter = std::make_unique<CDrawYSplitter>(plat::Rect{}, view, this);
    splitter->SetMinSize(2, 2);
    splitter->AddTopObj(top);
    splitter->AddBottomObj(bottom);
    if (layOut)
        splitter->PlaceAtNeighbours();
    splitter->SetFixedId(id, kKtDragVertical);
    AddOwnedSplitter(std::move(splitter), true);
}

void CCutIndexMinutePage::PlaceSplitter(std::uint32_t id, int left, int right, int top)
{
    if (CKtBase* splitter = FindChildById(std::int32_t(id))) {
        splitter->MoveTo({left, top, right, top + kMinutePageSplitterHeight});
        splitter_drag::PlaceAtNeighbours(splitter);
    }
}

void CCutIndexMinutePage::FinishLayout(const plat::Rect& rect, PaneHost* view)
{
    plat::Rect window = rect;
    window.left = 0;
    if (CKtLinear* painter = m_pTrend ? m_pTrend->GetLinear() : nullptr)
        window.top += painter->GetTitleRect().height();
    UpdateDataWindow(false, window);
    m_rectSaved = m_rect;
    if (view)
        view->InvalidateObject(this);
}

bool CCutIndexMinutePage::SetRect(const plat::Rect* rect, PaneHost* view)
{
    if (!CKtDrawObj::SetRect(rect, view) || !rect)
        return false;
    plat::Rect page = *rect;
    // A docked data window spans the page above the panes.
    if ((m_dwDataWindowFlags & kDataWindowAlways) && m_pDataWindow && m_pDataWindow->IsVisible()) {
        plat::Rect box{};
        m_pDataWindow->GetRect(&box);
        box.left = page.left;
        box.right = page.right;
        m_pDataWindow->MoveTo(box);
        page.top = box.height() + 1;
    }
    return SetPageRect(&page, view, 0);
}

CKtDrawObj* CCutIndexMinutePage::SwitchStock(StockUserInfo* stock)
{
    CCutPane::SwitchStock(stock);
    OpenStock(stock);
    return this;
}

void CCutIndexMinutePage::ReopenOwnStock()
{
    if (!m_pStock)
        return;
    auto stock = std::make_unique<StockUserInfo>();
    stock->CopyFrom(m_pStock.get());
    OpenStock(stock.get());
}

void CCutIndexMinutePage::Draw(plat::Dc* dc, const plat::Rect*) { indexpage::DrawFigures(*this, dc); }

void CCutIndexMinutePage::SendIndexRound(std::uint8_t serial, std::vector<KtRequestBuffer> packets,
                                         std::vector<std::uint16_t> lengths)
{
    PaneHost* view = GetView();
    if (!view || !GetStock())
        return;
    // The linked view's main figure asks in the same round.
    if (PaneHost* linked = view->GetLinkedView())
        if (auto* pane = dynamic_cast<CCutBase*>(linked->GetCurrentPane()))
            if (CDrawTechKLine* main = pane->GetMainFigure()) {
                int length = 0;
                const std::uint8_t* r = main->GetRequestData(nullptr, serial, &length, 0, 0, nullptr, nullptr);
                if (r && length > 0) {
                    packets.emplace_back(r, r + length);
                    lengths.push_back(std::uint16_t(length));
                }
            }
    std::vector<CodeInfo> instruments{GetStock()->key};
    indexpage::AddPageCodes(view, &instruments);
    SendBatchedRequests(serial, packets, lengths, instruments, kMinutePageSendFlags);
}

void CCutIndexMinutePage::OnFormulaChanged(PaneHost* view, formula::CExpression* expression, int flag)
{
    CCutBase::OnFormulaChanged(view, expression, flag);
    indexpage::MarkTitleWhileActive(m_pTrend, view, true);
}

CDrawTechKLine* CCutIndexMinutePage::GetMainFigure() const { return m_pTrend; }

CDrawTechKLine* CCutIndexMinutePage::GetKLineFigure() const { return dynamic_cast<CDrawTechKLine*>(m_pUnderMouse); }

void CCutIndexMinutePage::GetCrossRect(plat::Rect* out) const
{
    if (!out)
        return;
    *out = {};
    if (auto* figure = dynamic_cast<CKtMinuteFigure*>(m_pUnderMouse))
        if (CKtLinear* painter = figure->GetLinear())
            *out = painter->GetDrawRect();
}

void CCutIndexMinutePage::SetAxisLabels(int index, int valueIndex, plat::Point at)
{
    if (m_pValueTip) {
        std::string text;
        auto* figure = dynamic_cast<CDrawTechKLine*>(m_pUnderMouse ? m_pUnderMouse : m_pTrend);
        // The figures that give a tip for the minute show its value.
        TipTextInfo tip;
        if (figure && valueIndex >= 0 && valueIndex < m_nCount && figure->GetTipText(&tip, valueIndex, at) && m_pStock)
            FormatIntValue(m_minutes[std::size_t(valueIndex)].value, m_nPrevClose, GetPriceUnit(&m_pStock->key),
                           std::int16_t(GetPriceDecimals(&m_pStock->key)), text, 0);
        m_pValueTip->SetText(text);
    }
    if (m_pTimeTip)
        FormatTime(&m_pTimeTip->m_strText, index, {}, 1);
}

int CCutIndexMinutePage::HitTest(int x, int y, PaneHost* view, int extra1, int extra2)
{
    if (CKtDrawObj* under = FindVisibleFigureAt({x, y}))
        m_pUnderMouse = under;
    if (!m_pUnderMouse)
        return 0;
    if (m_bFigureHitTest)
        m_pUnderMouse->HitTest(x, y, view, extra1, extra2);
    auto* figure = dynamic_cast<CDrawTechKLine*>(m_pUnderMouse);
    const int answer = figure ? figure->GetBarNumberAt({x, y}, true) : 0;
    const bool cross = MinutePageCrossOn();
    if (cross && answer >= 0 && answer < m_nCount)
        MoveCrossCursor(answer, y, view);
    int shown = answer;
    if (cross && (answer < 0 || answer > m_nCount))
        shown = m_nCrossBarIndex;
    SetAxisLabels(shown, answer, plat::Point{x, y});
    return answer;
}

bool CCutIndexMinutePage::MoveHandle(int handle, int x, int y, PaneHost* view)
{
    if (!m_pUnderMouse)
        return true;
    if (handle < 0)
        return m_pUnderMouse->MoveHandle(handle, x, y, view);
    auto* figure = dynamic_cast<CDrawTechKLine*>(m_pUnderMouse);
    const int n = figure ? figure->GetBarNumberAt({x, y}, true) : m_pUnderMouse->HitTest(x, y, view, 1, 0);
    if (n > 0 && n <= m_nCount && n - 1 != m_nCrossBarIndex)
        MoveCrossCursor(n - 1, y, view);
    return true;
}

int CCutIndexMinutePage::GetHandleCursor(int handle) const
{
    if (handle < 0 && m_pUnderMouse)
        return m_pUnderMouse->GetHandleCursor(handle);
    RegisterTrendMenuResources();
    return int(kIdcTrendCursor);
}

void CCutIndexMinutePage::ApplyProperty(int first, int second)
{
    if (first < 0 && m_pUnderMouse)
        m_pUnderMouse->ApplyProperty(first, second);
}

void CCutIndexMinutePage::SetDisplayMode(int mode)
{
    if (IsDisplayModeFixed() || mode == m_nDisplayMode)
        return;
    m_nDisplayMode = mode;
    if (CKtLinear* painter = m_pTrend ? m_pTrend->GetLinear() : nullptr) {
        if (mode != 0)
            painter->AddState(kMinutePageDisplayModeState);
        else
            painter->RemoveState(kMinutePageDisplayModeState);
    }
    const plat::Rect page = m_rect;
    SetPageRect(&page, GetView(), 1);
}

void CCutIndexMinutePage::SetCrossMode(int mode)
{
    m_nCrossMode = mode;
    if (mode == 0)
        UpdateDataWindow(false, plat::Rect{});
}

void CCutIndexMinutePage::MoveCrossCursor(int index, int y, PaneHost* view)
{
    if (m_bQuietCursor && index == m_nCrossBarIndex)
        return;
    if (!view)
        view = GetView();
    const std::unique_ptr<plat::ClientDc> client = indexpage::PreparedDc(view);
    plat::Dc* dc = client ? &client->dc() : nullptr;
    if (index < 0) {
        m_nCrossMode = 0;
        if (view)
            view->MoveCrossCursor(0);
        if (!m_bQuietCursor && m_pDataWindow && view) {
            m_pDataWindow->GetRect(&m_rectSaved);
            view->InvalidateObject(this);
        }
    } else if (m_nCrossMode == 0) {
        m_nCrossMode = 1;
        if (!(m_dwDataWindowFlags & kDataWindowAlways) && view)
            view->MoveCrossCursor(1);
    }
    m_nCrossBarIndex = index;
    m_crossPoints[1].y = y;
    if (index < 0)
        return;
    MoveExtraCursor(index, view, dc);
    if (m_pTrend)
        m_pTrend->SetCursorIndex(index, view, dc);
    if (m_pVolume)
        m_pVolume->SetCursorIndex(index, view, dc);
    RefreshDataWindowTexts();
}

void CCutIndexMinutePage::RefreshDataWindowTexts()
{
    const int i = m_nCrossBarIndex;
    if (!m_pStock || i < 0 || i >= m_nCount || std::size_t(i) >= m_minutes.size())
        return;
    const std::uint32_t t = std::uint32_t(std::strtoul(FormatTime(nullptr, i, {}, 0).c_str(), nullptr, 10));
    const CKtBourseInfo* bourse = FindBourseOfMarket(m_pStock->key.market);
    const std::int32_t date = bourse ? bourse->record().date : 0;
    const int unit = GetPriceUnit(&m_pStock->key);
    const std::int16_t decimals = std::int16_t(GetPriceDecimals(&m_pStock->key));
    const std::int32_t value = m_minutes[std::size_t(i)].value;
    std::vector<std::string> texts(4);
    if (std::int64_t(t / 10000) == std::int64_t(date % 10000)) {
        char clock[16] = {};
        std::snprintf(clock, sizeof clock, "+%02d:%02d", int(t / 100 % 100), int(t % 100));
        texts[0] = clock;
    } else {
        FormatUIntValue(t, 0, 1, -8, texts[0], 0);
    }
    FormatIntValue(value, m_nPrevClose, unit, decimals, texts[1], 0);
    if (value > 0)
        FormatIntValue(value - m_nPrevClose, 0, unit, decimals, texts[2], 0);
    else
        FormatIntValue(0, 0, 0, 0, texts[2], 0);
    const std::int32_t volume = std::size_t(i) < m_volumes.size() ? m_volumes[std::size_t(i)] : 0;
    FormatUIntValue(std::uint32_t(volume), 0, 1, 0, texts[3], 0);
    m_dataTexts = std::move(texts);
    if (m_pDataWindow)
        m_pDataWindow->Fill(this, &m_dataTexts, 0);
}

void CCutIndexMinutePage::TrackCross(int x, int y, PaneHost* view, bool fromPage)
{
    // The cross point is kept even without a window, for the next paint of the cross layer.
    plat::Point& cross = m_crossPoints[2];
    cross = {m_pTrend && m_nCrossBarIndex >= 0 ? m_pTrend->GetBarXAbs(m_nCrossBarIndex) : x, y};
    const plat::Point lines = cross;
    if (!fromPage && m_nCrossBarIndex == -1)
        cross = {x, y};
    m_ptDrawnCross = lines;
    plat::Window* window = view ? view->GetViewWnd() : nullptr;
    std::unique_ptr<plat::ClientDc> client = window ? window->getDc() : nullptr;
    if (!client)
        return;
    plat::Dc& dc = client->dc();
    view->PrepareDC(&dc, 0);
    dc.setBkMode(plat::TRANSPARENT);
    EraseCross();
    m_bCrossShown = 1;
    DrawCross(&dc, lines);
    RepaintFromMemDC(m_rcTimeLabel);
    RepaintFromMemDC(m_rcValueLabel);
    if (m_pTimeTip)
        DrawAxisLabel(&dc, cross, m_pTimeTip->GetText(), kMinutePageTimeLabel);
    if (m_pValueTip)
        DrawAxisLabel(&dc, cross, m_pValueTip->GetText(), kMinutePageValueLabel);
}

bool CCutIndexMinutePage::OnMouseMove(std::uint32_t flags, int x, int y, PaneHost* view)
{
    if (!view)
        view = m_pView;
    if (CCutBase::OnMouseMove(flags, x, y, view))
        return false;
    TrackCross(x, y, view, false);
    return false;
}

void CCutIndexMinutePage::DrawCrossLayer(plat::Dc* dc, int)
{
    if (!dc)
        return;
    EraseCross();
    DrawCross(dc, m_ptDrawnCross);
    RepaintFromMemDC(m_rcTimeLabel);
    RepaintFromMemDC(m_rcValueLabel);
    if (m_pTimeTip)
        DrawAxisLabel(dc, m_crossPoints[2], m_pTimeTip->GetText(), kMinutePageTimeLabel);
    if (m_pValueTip)
        DrawAxisLabel(dc, m_crossPoints[2], m_pValueTip->GetText(), kMinutePageValueLabel);
}

void CCutIndexMinutePage::ShowWholeDay()
{
    PaneHost* view = GetView();
    for (int i = 0; i < GetFigureCount(); ++i)
        if (auto* figure = dynamic_cast<CDrawTechKLine*>(GetFigure(i)))
            figure->SetBarWidthLevel(std::max(m_nBarLevel, 0), view, nullptr, m_nCapacity);
}

bool CCutIndexMinutePage::StepBarWidthKey(std::uint32_t key)
{
    if (key != kMinutePageKeyUp && key != kMinutePageKeyDown)
        return false;
    if (!indexpage::StepBarWidth(&m_nBarLevel, key == kMinutePageKeyUp ? 1 : -1))
        return false;
    PaneHost* view = GetView();
    ShowWholeDay();
    m_rectSaved = m_rect;
    if (view)
        view->InvalidateObject(this);
    return true;
}

int CCutIndexMinutePage::OnToolKey(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags, PaneHost* view)
{
    if (m_pUnderMouse)
        if (const int r = m_pUnderMouse->OnToolKey(key, repeat, flags, view))
            return r;
    if (!view)
        view = GetView();
    CPublicData* data = GetPublicData();
    const bool on = m_nCrossMode != 0;
    const bool ctrl = plat::getKeyState(kMinutePageKeyControl) < 0;
    const int first = m_pTrend ? m_pTrend->GetStartIndex() : 0;
    const int last = m_pTrend ? m_pTrend->GetEndIndex() - 1 : 0;
    const int visible = m_pTrend ? m_pTrend->GetVisibleCount() : 0;
    const int n = m_nCount;
    int i = m_nCrossBarIndex;
    bool moves = false;
    switch (key) {
    case kMinutePageKeyEnter: {
        const int r = OnEnterKey(flags, view);
        return r < 0 ? CKtDrawObj::OnToolKey(key, repeat, flags, view) : r;
    }
    case kMinutePageKeyEsc:
        if (data)
            data->ClearOptions(kOptionCrossActive, 0);
        return on ? 1 : CKtDrawObj::OnToolKey(key, repeat, flags, view);
    case kMinutePageKeyEnd:
        if (!on && n > 0)
            MoveCrossCursor(-1, -1, view);
        return 1;
    case kMinutePageKeyHome:
        return 1;
    case kMinutePageKeyLeft:
        if (on) {
            i -= ctrl ? visible / 4 : 1;
            if (i < 0) {
                if (first == 0)
                    return 0;
                i = 0;
            }
            moves = true;
        } else if (n > 0) {
            i = std::min(last, n - 1);
            m_nCrossBarIndex = -1;
            if (data)
                data->SetOptions(kOptionCrossActive, 0);
            moves = true;
        }
        break;
    case kMinutePageKeyRight:
        if (on) {
            i += ctrl ? visible / 4 : 1;
            if (i >= n)
                i = n - 1;
            moves = true;
        } else if (n > 0) {
            i = first;
            if (data)
                data->SetOptions(kOptionCrossActive, 0);
            moves = true;
        }
        break;
    default:
        return CKtDrawObj::OnToolKey(key, repeat, flags, view);
    }
    if (moves && i >= 0 && i < n && m_pTrend && std::size_t(i) < m_minutes.size()) {
        BusyCounterGuard busy;
        if (!on)
            busy.Add(1);
        CKtLinear* painter = m_pTrend->GetLinear();
        const int y = painter ? painter->ValueToY(double(m_minutes[std::size_t(i)].value)) : 0;
        MoveCrossCursor(i, y, view);
        SetAxisLabels(i, i, plat::Point{m_pTrend->GetBarXAbs(i), y});
        TrackCross(m_pTrend->GetBarXAbs(i), y, view, true);
    }
    if (m_pTrend && m_pTrend->GetStartIndex() != first) {
        m_rectSaved = m_rect;
        if (view)
            view->InvalidateObject(this);
    }
    return 1;
}
