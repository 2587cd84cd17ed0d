// The intraday page's commands, its menu of order-book lines and the price format its figures ask.
#include "chart/intraday/CutStockTrend.h"

#include <cmath>
#include <optional>

#include "chart/intraday/DrawTStockTrend.h"
#include "chart/intraday/TrendScaleMode.h"
#include "chart/resources/TrendResources.h"
#include "host/CommandIds.h"
#include "host/RequestChannel.h"
#include "platform/controls/Menu.h"
#include "platform/controls/Resources.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

namespace {

constexpr std::uint8_t kTrendScaleFixed = 2;
constexpr int kTrendMenuHandled = -100;
constexpr int kTrendMenuNone = -1;
constexpr int kTrendMenuBase = 24300;

} // namespace

bool CCutStockTrend::OnCommand(std::uint32_t id, std::intptr_t value)
{
    if (OnDayCommand(id))
        return true;
    PaneHost* view = m_pView;
    switch (id) {
    case kCmdScrollOn: ScrollFigures(1, 0); break;
    case kCmdScrollBack: ScrollFigures(-1, 0); break;
    case kCmdDelete:
        // The selected overlay goes; the command is taken.
        RemoveOverlays(1, 1);
        return true;
    case kCmdTenPercentAxis:
        if (value == std::intptr_t(kCmdTenPercentAxis))
            return m_nScaleMode == kTrendScaleFixed;
        SetTrendScaleMode(&m_dTrendRange, &m_nScaleMode, int(value));
        if (view)
            view->InvalidateObject(this);
        break;
    case kCmdIntervalStat:
        if (view)
            view->HandleRequest(kCmdIntervalStat, this);
        break;
    case kCmdFlip:
        if (m_pTrend)
            m_pTrend->Flip();
        FlipOverlays();
        OnFormulaChanged(view, nullptr, 0);
        break;
    default: break;
    }
    if (m_pActiveChild && m_pActiveChild->IsVisible() && m_pActiveChild->OnCommand(id, value))
        return true;
    return CCutBase::OnCommand(id, value);
}

int CCutStockTrend::TrackPopupMenu(int, int, int)
{
    if (m_nSubKind != kTrendSubEtf)
        return HasStyle(kTrendStyleCompactOrCaption) ? kTrendMenuNone : kTrendMenuBase;
    RegisterTrendMenuResources();
    std::optional<plat::Menu> menu = plat::resources::menu(kIdrTrendLineMenu);
    plat::Menu* popup = menu ? menu->getSubMenu(0) : nullptr;
    if (!popup)
        return kTrendMenuHandled;
    for (std::int16_t line : m_lineMain.Ids())
        popup->checkMenuItem(std::uint32_t(line), plat::MF_BYCOMMAND | plat::MF_CHECKED);
    PaneHost* view = m_pView;
    plat::Window* window = view ? view->GetViewWnd() : nullptr;
    const plat::Point at = plat::getCursorPos();
    const std::uint32_t chosen = popup->trackPopupMenu(
        plat::TPM_RETURNCMD | plat::TPM_NONOTIFY | plat::TPM_RIGHTBUTTON, at.x, at.y, window);
    if (chosen == 0)
        return kTrendMenuHandled;
    if (chosen == kCmdBack) {
        if (RequestHasProvider(window))
            plat::sendMessage(RequestProviderFrameWindow(window), plat::WM_COMMAND, kCmdBack, 0);
        return kTrendMenuHandled;
    }
    const auto line = std::int16_t(chosen);
    if (TrendLineSet* set = m_lineMain.FindSet(line)) {
        set->Free();
        m_lineMain.RemoveSet(line);
    } else {
        m_lineMain.AddSets({line});
        if (TrendLineSet* added = m_lineMain.FindSet(line))
            added->Resize(m_nMinuteCount);
    }
    AskData();
    return kTrendMenuHandled;
}

void CCutStockTrend::GetPriceFormat(int* unit, int* decimals) const
{
    if (unit)
        *unit = int(std::trunc(m_fPriceUnit));
    if (decimals)
        *decimals = m_nDecimals;
}
