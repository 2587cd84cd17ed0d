// The intraday page follows the mouse: the figure under it, the cross cursor over the minutes
// with its labels and marker dots, the data window's rows and the right button.
#include "chart/intraday/CutStockTrend.h"
#include "chart/figures/TipTextInfo.h"
#include "chart/right/DrawBox.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "chart/NegativeBlock.h"
#include "chart/drawing/DrawTip.h"
#include "chart/intraday/DrawNewsInfo.h"
#include "chart/intraday/DrawTBuySellPower.h"
#include "chart/intraday/DrawTStockTrend.h"
#include "chart/intraday/DrawTTotalHolding.h"
#include "chart/intraday/DrawTVolume.h"
#include "chart/intraday/DrawTVolumeRatio.h"
#include "chart/intraday/IntradayMarkets.h"
#include "chart/painter/KtLinear.h"
#include "chart/resources/TrendResources.h"
#include "common/settings/PublicData.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockUserInfo.h"
#include "host/RequestChannel.h"
#include "platform/controls/Menu.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

namespace {

constexpr int kMouseTimeLabel = 1;
constexpr int kMouseValueLabel = 3;
constexpr int kMouseDotPrice = 1;
constexpr int kMouseDotAverage = 2;
constexpr std::uint16_t kMouseForex = 0x8000;
constexpr std::uint32_t kRowsUnitVolume = 1;
constexpr std::uint32_t kRowsForex = 64;
constexpr std::uint32_t kRowsFull = 0x100;
constexpr std::uint16_t kRowsChangeFlags = 256;
constexpr std::uint16_t kRowsPercentFlags = 4;
constexpr int kRowsYearBase = 1990;
constexpr int kRButtonReplyTakesUp = 0x4;

bool MouseCrossActive()
{
    CPublicData* data = GetPublicData();
    return data && data->HasOptions(kOptionCrossActive, 0);
}

std::string TrendRowText(const char* format, int a, int b, int c = -1)
{
    char buffer[32] = {};
    if (c < 0)
        std::snprintf(buffer, sizeof buffer, format, a, b);
    else
        std::snprintf(buffer, sizeof buffer, format, a, b, c);
    return buffer;
}

} // namespace

int CCutStockTrend::VolumeDivisor() const
{
    return IsUnitVolumeMarket(StockMarket()) || m_nHandUnit <= 0 ? 1 : m_nHandUnit;
}

CDrawTechKLine* CCutStockTrend::GetMainFigure() const { return m_pCurMain; }

CDrawTechKLine* CCutStockTrend::GetSecondFigure() const { return m_pCurSecond; }

CDrawTechKLine* CCutStockTrend::GetKLineFigure() const { return dynamic_cast<CDrawTechKLine*>(m_pActiveChild); }

int CCutStockTrend::HitTest(int x, int y, PaneHost* view, int extra1, int extra2)
{
    // The figure under the point becomes the active one; until one was found the answer is -1.
    if (CKtDrawObj* under = FindVisibleFigureAt({x, y}))
        m_pActiveChild = under;
    int answer = -1;
    if (m_pActiveChild)
        answer = m_pActiveChild->HitTest(x, y, view, extra1, extra2);
    if (auto* child = dynamic_cast<CDrawTechKLine*>(m_pActiveChild)) {
        answer = child->GetBarNumberAt({x, y}, true);
        if (MouseCrossActive() && answer >= 0 && answer < m_nFilled)
            MoveCrossCursor(answer, y, view);
    }
    if (!HasStyle(kTrendStyleCompactOrCaption)) {
        // The figure's painter tells the value at the point; without one the value tip is empty.
        if (m_pValueTip && m_pActiveChild) {
            TipTextInfo tip;
            if (m_pActiveChild->GetTipText(&tip, answer, plat::Point{x, y}) == 0)
                m_pValueTip->m_strText.clear();
            else
                m_pValueTip->m_strText = tip.yText;
        }
        if (m_pTimeTip) {
            int n = answer;
            if (MouseCrossActive() && (answer < 0 || answer > m_nFilled))
                n = m_nCrossBarIndex;
            FormatTime(&m_pTimeTip->m_strText, n, {}, 1);
        }
    }
    return answer;
}

bool CCutStockTrend::MoveHandle(int handle, int x, int y, PaneHost* view)
{
    if (!m_pActiveChild)
        return true;
    if (handle < 0)
        return m_pActiveChild->MoveHandle(handle, x, y, view);
    auto* child = dynamic_cast<CDrawTechKLine*>(m_pActiveChild);
    int e = child ? child->GetBarNumberAt({x, y}, true) : m_pActiveChild->HitTest(x, y, view, 1, 0);
    if (e <= 0 || e > m_nDayMinutes)
        return true;
    e = std::min(e, int(m_nFilled));
    if (e == m_nCrossBarIndex + 1) {
        MoveCrossCursor(m_nCrossBarIndex, y, view);
    } else {
        m_crossPoints[0] = {x, y};
        MoveCrossCursor(e - 1, y, view);
    }
    return true;
}

int CCutStockTrend::GetHandleCursor(int handle) const
{
    if (handle < 0 && m_pActiveChild)
        return m_pActiveChild->GetHandleCursor(handle);
    RegisterTrendMenuResources();
    return int(kIdcTrendCursor);
}

void CCutStockTrend::ApplyProperty(int first, int second)
{
    if (first < 0 && m_pActiveChild)
        m_pActiveChild->ApplyProperty(first, second);
}

int CCutStockTrend::OnToolCursor(int view, int action, int argument)
{
    if (!m_pView)
        return 0;
    if (m_pActiveChild)
        return m_pActiveChild->IsVisible() ? m_pActiveChild->OnToolCursor(view, action, argument) : 0;
    for (int i = 0; i < GetFigureCount(); ++i)
        if (CKtDrawObj* figure = GetFigure(i); figure && figure->IsVisible())
            if (figure->OnToolCursor(view, action, argument))
                return 1;
    return 0;
}

void CCutStockTrend::GetCrossRect(plat::Rect* out) const
{
    if (!out)
        return;
    *out = {};
    if (m_pActiveChild && m_pActiveChild == static_cast<const CKtDrawObj*>(m_pNewsInfo))
        return;
    // Before the mouse has been over a figure the keyboard's cursor walks the price figure.
    const CKtDrawObj* active = m_pActiveChild ? m_pActiveChild : static_cast<const CKtDrawObj*>(m_pTrend);
    if (auto* child = dynamic_cast<const CKtMinuteFigure*>(active))
        if (CKtLinear* painter = child->GetLinear())
            *out = painter->GetDrawRect();
}

bool CCutStockTrend::OnLButtonDown(std::uint32_t flags, int x, int y, PaneHost* view)
{
    if (!view)
        view = m_pView;
    if (m_pVolume && m_pVolume->GetButtonBar() && m_pVolume->GetButtonBar()->OnClick(x, y, view))
        return true;
    if (CPublicData* data = GetPublicData())
        data->SetOptions(kOptionCrossActive, 0);
    if (CCutBase::OnLButtonDown(flags, x, y, view))
        return true;
    plat::Rect trend{}, volume{};
    if (m_pTrend)
        m_pTrend->GetPainterRect(&trend);
    if (m_pVolume)
        m_pVolume->GetPainterRect(&volume);
    if (!trend.contains({x, y}) && !volume.contains({x, y}))
        return false;
    m_nCrossMode = m_nCrossMode == 0 ? 1 : 0;
    plat::Window* window = view ? view->GetViewWnd() : nullptr;
    if (std::unique_ptr<plat::ClientDc> client = window ? window->getDc() : nullptr) {
        plat::Dc& dc = client->dc();
        view->PrepareDC(&dc, 0);
        dc.setBkMode(plat::TRANSPARENT);
        EraseCross();
        m_ptDrawnCross = {x, y};
        DrawCross(&dc, m_ptDrawnCross);
        UpdateCursorDataWindow(view, &dc);
    }
    OnFormulaChanged(view, nullptr, 0);
    return false;
}

bool CCutStockTrend::OnMouseMove(std::uint32_t flags, int x, int y, PaneHost* view)
{
    if (!view)
        view = m_pView;
    if (CCutBase::OnMouseMove(flags, x, y, view)) {
        for (int k = kMouseDotPrice; k <= kMouseDotAverage; ++k) {
            RepaintFromMemDC(m_rcMarkers[k]);
            m_rcMarkers[k] = {};
        }
        return false;
    }
    // The cross point is kept even without a window, for the next paint of the cross layer.
    plat::Point& cross = m_crossPoints[2];
    cross = {m_pTrend ? m_pTrend->GetBarXAbs(m_nCrossBarIndex) : x, y};
    const plat::Point lines = cross;
    // The view's moves carry no position of a minute: with no minute under the cursor the
    // mouse point itself is the cross point.
    if (m_nCrossBarIndex == -1)
        cross = {x, y};
    plat::Window* window = view ? view->GetViewWnd() : nullptr;
    std::unique_ptr<plat::ClientDc> client = window ? window->getDc() : nullptr;
    if (!client)
        return false;
    plat::Dc& dc = client->dc();
    view->PrepareDC(&dc, 0);
    dc.setBkMode(plat::TRANSPARENT);
    EraseCross();
    m_bCrossShown = 1;
    m_ptDrawnCross = lines;
    DrawCross(&dc, lines);
    RepaintFromMemDC(m_rcTimeLabel);
    RepaintFromMemDC(m_rcValueLabel);
    if (m_pTimeTip)
        DrawAxisLabel(&dc, cross, m_pTimeTip->m_strText, kMouseTimeLabel);
    if (m_pValueTip)
        DrawAxisLabel(&dc, cross, m_pValueTip->m_strText, kMouseValueLabel);
    DrawCursorDots(&dc, cross);
    return false;
}

void CCutStockTrend::DrawCursorDots(plat::Dc* dc, plat::Point point)
{
    plat::Rect cross{};
    GetCrossRect(&cross);
    const auto clear = [this](int k) {
        RepaintFromMemDC(m_rcMarkers[k]);
        m_rcMarkers[k] = {};
    };
    if (!cross.contains(point)) {
        clear(kMouseDotPrice);
        clear(kMouseDotAverage);
        return;
    }
    int i = m_nCrossBarIndex;
    if (i == -1 && m_pTrend) {
        i = m_pTrend->GetBarNumberAt(point, true);
        if (i < 0 || i >= m_nFilled)
            i = -1;
    }
    // Only filled minutes have values to mark.
    if (!dc || i < 0 || i >= m_nFilled || std::size_t(i) >= m_pMinutes.size())
        return;
    const plat::Point price = TrendPointOf(i, m_pMinutes[std::size_t(i)].price);
    clear(kMouseDotPrice);
    if (price.y != -1)
        DrawMarkerDot(dc, price, kMouseDotPrice);
    if (HasStyle(kTrendStyleTick) || std::size_t(i) >= m_pAvgPrices.size())
        return;
    clear(kMouseDotAverage);
    const plat::Point average = TrendPointOf(i, m_pAvgPrices[std::size_t(i)]);
    if (average.y != -1)
        DrawMarkerDot(dc, {price.x, average.y}, kMouseDotAverage);
}

void CCutStockTrend::MoveCrossCursor(int index, int y, PaneHost* view)
{
    if (HasStyle(kTrendStyleCompact) || !view)
        return;
    plat::Window* window = view->GetViewWnd();
    std::unique_ptr<plat::ClientDc> client = window ? window->getDc() : nullptr;
    plat::Dc* dc = client ? &client->dc() : nullptr;
    if (dc)
        view->PrepareDC(dc, 0);
    if (m_nCrossBarIndex >= 0)
        DrawExtra(dc);
    if (index < 0) {
        view->MoveCrossCursor(0);
        if (m_pDataWindow) {
            m_pDataWindow->GetRect(&m_rectSaved);
            view->InvalidateObject(this);
        }
    }
    m_nCrossBarIndex = index;
    m_crossPoints[1].y = y;
    if (index < 0)
        return;
    switch (m_nSubKind) {
    case kTrendSubBuySell: if (m_pBuySell) m_pBuySell->SetCursorIndex(index, view, dc); break;
    case kTrendSubVolumeRatio: if (m_pVolRatio) m_pVolRatio->SetCursorIndex(index, view, dc); break;
    case kTrendSubHolding: if (m_pHolding) m_pHolding->SetCursorIndex(index, view, dc); break;
    case kTrendSubEtf: if (m_pEtfTrend) m_pEtfTrend->SetCursorIndex(index, view, dc); break;
    default: break;
    }
    if (m_pTrend)
        m_pTrend->SetCursorIndex(index, view, dc);
    if (m_pVolume)
        m_pVolume->SetCursorIndex(index, view, dc);
    SetOverlayCursors(index, view, dc);
    DrawExtra(dc);
    UpdateCursorDataWindow(view, dc);
}

void CCutStockTrend::UpdateCursorDataWindow(PaneHost* view, plat::Dc* dc)
{
    const int i = m_nCrossBarIndex;
    if (!m_pStock || i < 0 || i >= m_nFilled || std::size_t(i) >= m_pMinutes.size())
        return;
    const std::size_t at = std::size_t(i);
    CursorRecord record;
    record.time = std::uint32_t(std::strtoul(FormatTime(nullptr, i, {}, 0).c_str(), nullptr, 10));
    record.price = m_pMinutes[at].price;
    record.average = at < m_pAvgPrices.size() ? m_pAvgPrices[at] : 0;
    const std::int32_t volume = at < m_pVolumes.size() ? m_pVolumes[at] : 0;
    record.volume = volume / VolumeDivisor();
    record.holding = at < m_pHoldings.size() ? m_pHoldings[at] : 0;
    record.reference = at < m_dayReferences.size() ? m_dayReferences[at] : 0;
    BuildDataWindowRows(record);
}

void CCutStockTrend::BuildDataWindowRows(const CursorRecord& record)
{
    if (!m_pStock || !RequestHasProvider(m_pView ? m_pView->GetViewWnd() : nullptr))
        return;
    const std::uint16_t market = StockMarket();
    const std::int32_t prev = record.reference != 0 ? record.reference : m_pStock->preClose;
    const int unit = GetPriceUnit(&m_pStock->key);
    const std::int16_t decimals = std::int16_t(GetPriceDecimals(&m_pStock->key));
    const std::uint32_t t = record.time;
    const CKtBourseInfo* bourse = FindBourseOfMarket(market);
    const std::int32_t tradingDate = bourse ? bourse->record().date : 0;
    const bool sameDay = std::int64_t(t / 10000) == std::int64_t(tradingDate % 10000);
    const std::int32_t price = record.price;
    std::string zero;
    FormatIntValue(0, 0, 0, 0, zero, 0);
    std::string text;
    DataWindowRows rows;
    const auto clock = [&] { return TrendRowText("+%02d:%02d", int(t / 100 % 100), int(t % 100)); };
    if (IsUnitVolumeMarket(market)) {
        if (sameDay) {
            rows.rows.push_back(clock());
        } else {
            FormatUIntValue(t, 0, 1, -8, text, 0);
            rows.rows.push_back(text);
        }
        FormatIntValue(price, prev, unit, decimals, text, 0);
        rows.rows.push_back(text);
        if (price > 0)
            FormatIntValue(price - prev, 0, unit, decimals, text, 0);
        else
            text = zero;
        rows.rows.push_back(text);
        FormatUIntValue(std::uint32_t(record.volume), 0, 1, 0, text, 0);
        rows.rows.push_back(text);
        rows.flags = kRowsUnitVolume;
    } else {
        if (HasStyle(kTrendStyleDated)) {
            FormatIntValue(m_head.date % 10000, 0, 1, -4, text, 0);
            rows.rows.push_back(text);
        } else if (HasStyle(kTrendStyleMultiDay)) {
            rows.rows.push_back(TrendRowText("+%02d-%02d-%02d", int((t / 100000000 + kRowsYearBase) % 100),
                                        int(t / 1000000 % 100), int(t / 10000 % 100)));
        } else if (HasStyle(kTrendStyleTick)) {
            rows.rows.push_back(TrendRowText("+%02d-%02d", int(t / 100000000), int(t / 1000000 % 100)));
        } else {
            rows.rows.push_back(TrendRowText("+%02d-%02d-%02d", int(tradingDate / 10000 % 100), int(t / 1000000 % 100),
                                        int(t / 10000 % 100)));
        }
        if (!sameDay && HasStyle(kTrendStyleTick))
            rows.rows.push_back(
                TrendRowText("+%02d:%02d:%02d", int(t / 10000 % 100), int(t / 100 % 100), int(t % 100)));
        else
            rows.rows.push_back(clock());
        FormatIntValue(price, prev, unit, decimals, text, 0);
        rows.rows.push_back(text);
        FormatIntValue(record.average, prev, unit, decimals, text, 0);
        rows.rows.push_back(text);
        const bool negative = IsInNegativeBlock(market);
        const bool priced = price > 0 || (negative && price != 0);
        if (priced)
            FormatIntValue(price - prev, 0, unit, decimals, text, kRowsChangeFlags);
        else
            text = zero;
        rows.rows.push_back(text);
        const std::int32_t base = negative ? std::abs(prev) : prev;
        if (priced && base != 0)
            FormatIntValue((price - prev) * 100, 0, base, 2, text, kRowsPercentFlags);
        else
            text = zero;
        rows.rows.push_back(text);
        if ((market & 0xF000) == kMouseForex) {
            rows.flags = kRowsForex;
        } else {
            FormatUIntValue(std::uint32_t(record.volume), 0, 1, 0, text, 0);
            rows.rows.push_back(text);
            FormatIntValue(record.holding, 0, 1, 0, text, 0);
            rows.rows.push_back(text);
            rows.flags = kRowsFull;
        }
    }
    m_dataRows = std::move(rows);
    FillDataWindow(this, 0, m_dataRows.flags, &m_dataRows.rows, 0);
}

int CCutStockTrend::GetPriceAtPoint(int x, int y, PaneHost* view, PriceAtPoint* out)
{
    const int b = HitTest(x, y, view, 1, 0);
    if (b < 0 || !m_pStock || !out || b >= int(m_pMinutes.size()))
        return 0;
    const int unit = GetBourseUnitOfCode(&m_pStock->key);
    out->price = double(unit > 0 ? m_pMinutes[std::size_t(b)].price / unit : 0);
    out->zero = 0;
    out->code = m_pStock->key;
    out->name = m_pStock->name;
    out->pinyin.assign(m_pStock->pinyin, strnlen(m_pStock->pinyin, sizeof m_pStock->pinyin));
    out->preClose = m_pStock->preClose;
    out->volumeBase = m_pStock->volumeBase;
    return 0;
}

bool CCutStockTrend::GetPointOfValue(int index, plat::Point* out, CKtDrawObj* figure) const
{
    // Only slots that exist are read, whatever the day's length.
    if (index < 0 || index >= m_nMinuteCount || !figure || !m_pView || !out)
        return false;
    auto* series = dynamic_cast<CDrawTMinuteSeries*>(figure);
    if (!series)
        return false;
    const std::size_t at = std::size_t(index);
    const auto valueOf = [at](const std::vector<std::int32_t>& values, std::int32_t* v) {
        if (at >= values.size())
            return false;
        *v = values[at];
        return true;
    };
    std::int32_t value = 0;
    if (figure == m_pTrend) {
        if (at >= m_pMinutes.size())
            return false;
        *out = TrendPointOf(index, m_pMinutes[at].price);
        return out->y != -1;
    }
    if (figure == m_pVolume) {
        if (!valueOf(m_pVolumes, &value))
            return false;
    } else if (figure == m_pVolRatio) {
        if (!valueOf(m_pVolRatios, &value))
            return false;
    } else if (figure == m_pBuySell) {
        if (!valueOf(m_pBuyPower, &value))
            return false;
    } else if (figure == m_pHolding) {
        value = m_pHolding->GetFilled() > 0 ? m_pHolding->ValueAt(0, index) : -1;
    } else {
        return false;
    }
    CKtLinear* painter = series->GetLinear();
    if (!painter)
        return false;
    *out = {series->GetBarXAbs(index), painter->ValueToY(double(value))};
    return true;
}

bool CCutStockTrend::OnRButtonDown(std::uint32_t flags, int x, int y, PaneHost* view, int extra)
{
    if (!view)
        return false;
    if (!m_pActiveChild) {
        for (int i = 0; i < GetFigureCount(); ++i)
            if (CKtDrawObj* figure = GetFigure(i); figure && figure->IsVisible())
                if (figure->OnRButtonDown(flags, x, y, view, extra))
                    return true;
        return false;
    }
    if (!m_pActiveChild->IsVisible())
        return false;
    int reply[4] = {1, 0, 0, 0};
    if (!m_pActiveChild->OnRButtonDown(flags, x, y, view, int(reinterpret_cast<std::intptr_t>(reply))))
        return false;
    if (reply[0] & kRButtonReplyTakesUp) {
        const plat::LParam point = plat::LParam((std::uint32_t(std::uint16_t(y)) << 16) | std::uint16_t(x));
        plat::sendMessage(view->GetViewHwnd(), plat::WM_RBUTTONUP, 0, point);
    }
    return true;
}

bool CCutStockTrend::ShowPeriodStatisticsMenu(int x, int y, PaneHost* view)
{
    if (!m_pActiveChild || !m_pStock || !view || HasStyle(kTrendStyleNoButtons))
        return false;
    RegisterTrendMenuResources();
    std::optional<plat::Menu> menu = plat::resources::menu(kIdrTrendStatsMenu);
    if (!menu)
        return false;
    plat::Menu* popup = menu->getSubMenu(0);
    plat::Menu* shown = popup ? popup : &*menu;
    shown->deleteMenu(kCmdTrendZoom, plat::MF_BYCOMMAND);
    shown->deleteMenu(kCmdTrendCopyInterval, plat::MF_BYCOMMAND);
    view->TrackPopup(this, x, y, shown, view->GetViewWnd());
    return true;
}

int CCutStockTrend::ExitCrossCursor()
{
    if (m_nCrossMode != 0) {
        m_nCrossMode = 0;
        return 1;
    }
    if (ScrollFigures(0, 1) != 0)
        return 1;
    return CCutBase::ExitCrossCursor();
}
