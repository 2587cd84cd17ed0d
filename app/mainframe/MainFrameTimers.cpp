// The main frame's timers, hot keys, tray icon and drawing-tools bar.
#include "app/mainframe/MainFrame.h"
#include "host/CommandIds.h"
#include "platform/paint/Screen.h"

#include "frame/ChildFrames.h"
#include "app/resources/AppResources.h"
#include "app/resources/ShellResources.h"
#include "common/FileUtils.h"
#include "common/FolderBuilder.h"
#include "common/bindings/ApiCompile.h"
#include "common/bindings/ExpressRequest.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "controls/KtDataTip.h"
#include "dialogs/DlgMini.h"
#include "frame/KtChildFrame.h"
#include "frame/bars/DialogBarRegistry.h"
#include "platform/controls/Menu.h"
#include "platform/controls/Resources.h"
#include "platform/frame/HotKey.h"
#include "platform/frame/ToolBarCtrl.h"
#include "platform/paint/ImageList.h"
#include "platform/ui/Messages.h"
#include "view/ViewCutPage.h"
#include "chart/figures/KtMinuteFigure.h"
#include "chart/painter/KtLinear.h"



namespace {

constexpr const char* kAutoStartSection = "选项";
constexpr const char* kAutoAlertKey = "自动启动预警";
constexpr const char* kAutoScreenKey = "自动启动选股";
constexpr std::intptr_t kAutoStartMode = 3;
constexpr std::uint32_t kFrameHotKeyModifiers = plat::MOD_CONTROL | plat::MOD_ALT | plat::MOD_SHIFT;
constexpr std::uint32_t kFrameBossKeyDefault = plat::VK_F11;
// Bits 16-18 of the boss-key option: Shift, Ctrl, Alt.
constexpr int kBossFlagShift = 1;
constexpr int kBossFlagCtrl = 2;
constexpr int kBossFlagAlt = 4;
constexpr plat::MsgId kSaveDrawToolBarMessage = 30167;

constexpr const char* kDrawToolSection = "画图工具工具";
constexpr const char* kDrawPointX = "Point.x";
constexpr const char* kDrawPointY = "Point.y";
constexpr const char* kDrawOffsetX = "Point_Offset.x";
constexpr const char* kDrawOffsetY = "Point_Offset.y";
constexpr const char* kDrawToolSettingsFile = "UserSeting/UserSeting.ini";
constexpr plat::Point kDrawToolFirstFloat{120, 135};
constexpr int kDrawToolLeftOfRight = 200;
constexpr int kDrawToolBelowTop = 50;
// How far inside a chart's plot the drawing bar first stands.
constexpr int kDrawToolPlotInset = 8;

constexpr std::uint32_t kDrawToolBarStyle = 0x40400079;
// The floating bar's tools in rows of this many, so it stays a compact box beside the chart.
constexpr int kDrawToolsPerRow = 9;

// The visible figure of a chart object (or of its parts) that stands highest.
const CKtMinuteFigure* TopFigureOf(CKtBase* object, int depth)
{
    const CKtMinuteFigure* top = nullptr;
    for (int i = 0; object && depth < 4 && i < object->GetSubObjectCount(); ++i) {
        CKtBase* child = object->GetSubObject(std::uint16_t(i));
        auto* figure = dynamic_cast<CKtMinuteFigure*>(child);
        const CKtMinuteFigure* found = figure && figure->IsVisible() && figure->GetLinear() ? figure
                                       : child && child->IsVisible()                       ? TopFigureOf(child, depth + 1)
                                                                                           : nullptr;
        if (found && (!top || found->GetLinear()->GetDrawRect().top < top->GetLinear()->GetDrawRect().top)) top = found;
    }
    return top;
}

// The option's value, and whether the option exists at all.
int frameOptionValue(std::int32_t option, bool* exists)
{
    CPublicData* data = GetPublicData();
    *exists = data && data->LookupSetting(option);
    return *exists ? data->GetOptionInt(option) : 0;
}

std::string drawToolSettingsPath() { return GetUserDataPath(kFolderSetting) + kDrawToolSettingsFile; }

} // namespace

void CMainFrame::SendExpressRequest(std::int32_t kind, bool closing)
{
    CApiCompile* binding = ApiCompileInstance();
    if (!binding) return;
    ExpressRequest request;
    request.kind = kind;
    // In-process record: the window travels in the pointer-sized fields.
    if (closing) {
        request.data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id()));
    } else {
        request.reserved[0] = static_cast<std::intptr_t>(id());
        request.reserved[2] = kAutoStartMode;
    }
    binding->OpenExpress(0, &request);
}

void CMainFrame::SendAutoStartRequests()
{
    const std::string file = GetAdvanceFilePath();
    if (IniGetIntDef(kAutoStartSection, kAutoAlertKey, 0, file) != 0 && ApiCompileInstance())
        SendExpressRequest(kExpressAutoAlert, false);
    if (IniGetIntDef(kAutoStartSection, kAutoScreenKey, 0, file) != 0 && ApiCompileInstance())
        SendExpressRequest(kExpressAutoScreen, false);
}

void CMainFrame::RegisterFrameHotKey(int hotKeyId, std::uint32_t modifiers, std::uint32_t vk)
{
    // Where the display can't grab keys for the desktop the key works while the program is active.
    const plat::HotKeyResult global = plat::registerGlobalHotKey(id(), hotKeyId, modifiers, vk);
    if (global == plat::HotKeyResult::Ok) {
        m_bGlobalHotKeys = true;
        return;
    }
    if (global == plat::HotKeyResult::NotAvailable) plat::registerHotKey(id(), hotKeyId, modifiers, vk);
}

void CMainFrame::ApplySystemOptions()
{
    if (!exists()) return;
    RegisterFrameHotKey(kHotKeyTopMost, kFrameHotKeyModifiers, plat::VK_F9);
    RegisterFrameHotKey(kHotKeyReservedF10, kFrameHotKeyModifiers, plat::VK_F10);
    RegisterFrameHotKey(kHotKeyReservedHome, kFrameHotKeyModifiers, plat::VK_HOME);

    bool bossSet = false;
    const int boss = frameOptionValue(kOptionBossKey, &bossSet);
    if (bossSet) {
        plat::unregisterHotKey(id(), kHotKeyBoss);
        const int flags = (boss >> 16) & 7;
        std::uint32_t modifiers = 0;
        if (flags & kBossFlagShift) modifiers |= plat::MOD_SHIFT;
        if (flags & kBossFlagCtrl) modifiers |= plat::MOD_CONTROL;
        if (flags & kBossFlagAlt) modifiers |= plat::MOD_ALT;
        if (modifiers == 0 && boss == static_cast<int>(kFrameBossKeyDefault)) modifiers = plat::MOD_CONTROL;
        RegisterFrameHotKey(kHotKeyBoss, modifiers, static_cast<std::uint32_t>(boss & 0xFFFF));
    } else {
        RegisterFrameHotKey(kHotKeyBoss, plat::MOD_CONTROL, kFrameBossKeyDefault);
    }

    bool set = false;
    const int lines = frameOptionValue(kOptionTipMaxLines, &set);
    if (set) CKtDataTip::SetMaxLineCount(static_cast<std::uint16_t>(lines));
    const int period = frameOptionValue(kOptionTipPeriod, &set);
    if (set && period != 0) CKtDataTip::SetTimerPeriod(static_cast<std::uint16_t>(period));
    const int paging = frameOptionValue(kOptionAutoPaging, &set);
    if (set && paging != 0) {
        CKtChildFrame* child = GetCurrentChildFrame();
        CViewCutPage* page = child ? child->GetActivePage() : nullptr;
        if (page && page->AutoPaging().IsOn()) {
            page->AutoPaging().Set(false);
            page->AutoPaging().Set(true);
        }
    }
}

plat::LParam CMainFrame::OnHotKey(plat::WParam hotKeyId)
{
    constexpr std::uint32_t kKeepPlace = plat::SWP_NOMOVE | plat::SWP_NOSIZE;
    if (hotKeyId == static_cast<plat::WParam>(kHotKeyBoss)) {
        if (isVisible()) {
            show(plat::SW_HIDE);
            return 0;
        }
        // To the front without staying on top.
        setWindowPos(plat::HWND_TOPMOST, 0, 0, 0, 0, kKeepPlace);
        show(plat::SW_SHOW);
        setWindowPos(plat::HWND_NOTOPMOST, 0, 0, 0, 0, kKeepPlace);
        return 0;
    }
    if (hotKeyId == static_cast<plat::WParam>(kHotKeyTopMost)) {
        g_bTopMost = !g_bTopMost;
        setWindowPos(g_bTopMost ? plat::HWND_TOPMOST : plat::HWND_NOTOPMOST, 0, 0, 0, 0, kKeepPlace);
    }
    return 0;
}

void CMainFrame::AttachTrayMenu()
{
    RegisterAppResources();
    auto menu = plat::resources::menu(IDR_TRAY_MENU);
    if (!menu) return;
    if (plat::Menu* popup = menu->getSubMenu(0)) m_trayIcon.setMenu(*popup);
}

plat::LParam CMainFrame::OnTrayNotify(plat::WParam, plat::LParam l)
{
    const auto mouse = static_cast<plat::MsgId>(l);
    if (mouse != plat::WM_LBUTTONUP && mouse != plat::WM_LBUTTONDBLCLK) return 0;
    // The right button's menu is the icon's own (the desktop opens it).
    show(isIconic() ? plat::SW_RESTORE : plat::SW_SHOW);
    return 0;
}

bool CMainFrame::HandleShellMessage(plat::MsgId msg, plat::WParam w, plat::LParam l,
                                    plat::LParam* result)
{
    switch (msg) {
    case plat::WM_HOTKEY:
        *result = OnHotKey(w);
        return true;
    case kTrayCallbackMessage:
        *result = OnTrayNotify(w, l);
        return true;
    case kSaveDrawToolBarMessage:
        SaveDrawToolBarPos();
        *result = 0;
        return true;
    default:
        return false;
    }
}

bool CMainFrame::IsShellCommand(std::uint32_t id)
{
    return id == kCmdDrawToolBar || id == kCmdOpenMainWindow || id == kCmdMiniWindow || id == kCmdTrayExit;
}

bool CMainFrame::OnShellCommand(std::uint32_t commandId)
{
    switch (commandId) {
    case kCmdDrawToolBar:
        ToggleDrawToolBar();
        return true;
    case kCmdOpenMainWindow:
        show(isIconic() ? plat::SW_RESTORE : plat::SW_SHOW);
        bringToTop();
        return true;
    case kCmdMiniWindow: {
        CDlgMini* mini = CDlgMini::GetInstance();
        if (mini && mini->Create()) {
            mini->m_bStayShown = true;
            mini->show(plat::SW_SHOW);
        }
        return true;
    }
    case kCmdTrayExit:
        m_bExitFromTray = 1;
        OnClose();
        m_bExitFromTray = 0;
        return true;
    default:
        return false;
    }
}

bool CMainFrame::ToggleDrawToolBar()
{
    if (!m_wndDrawToolBar) {
        RegisterAppResources();
        auto bar = std::make_unique<plat::ToolBarCtrl>();
        if (!bar->createBar(*this, kDrawToolBarStyle & ~plat::WS_VISIBLE, kDrawToolBarId)) return false;
        auto strip = plat::resources::bitmap(IDR_DRAW_TOOLBAR);
        plat::ImageList images;
        const plat::Color mask = plat::rgb(kToolBarMaskGrey, kToolBarMaskGrey, kToolBarMaskGrey);
        if (!strip || !images.createFromStrip(*strip, kToolBarTileWidth, mask)) return false;
        bar->setImageList(images);
        const std::vector<std::uint32_t>& commands = DrawToolBarCommands();
        for (std::size_t image = 0; image < commands.size(); ++image) {
            plat::TbButton button;
            button.bitmap = int(image);
            button.command = commands[image];
            button.state = plat::TBSTATE_ENABLED;
            if ((image + 1) % kDrawToolsPerRow == 0 && image + 1 < commands.size()) button.state |= plat::TBSTATE_WRAP;
            bar->addButton(button);
        }
        bar->autoSize();
        bar->enableDocking(0);  // floating only
        showControlBar(*bar, false);
        m_wndDrawToolBar = adopt(std::move(bar));
    }
    const bool wasVisible = isControlBarVisible(*m_wndDrawToolBar);
    m_bDrawToolBarAwayWithChart = false;
    showControlBar(*m_wndDrawToolBar, !wasVisible);
    if (wasVisible) return true;
    floatControlBar(*m_wndDrawToolBar, kDrawToolFirstFloat);
    RestoreDrawToolBarPos();
    KeepDrawToolBarOnScreen();
    m_rcFrameAtDrawToolBar = windowRect();
    return true;
}

void CMainFrame::FollowChartWithDrawToolBar(bool chartShown)
{
    if (chartShown == m_bChartShown) return;
    m_bChartShown = chartShown;
    if (!m_wndDrawToolBar || !m_wndDrawToolBar->exists()) return;
    if (!chartShown && isControlBarVisible(*m_wndDrawToolBar)) {
        showControlBar(*m_wndDrawToolBar, false);
        m_bDrawToolBarAwayWithChart = true;
    } else if (chartShown && m_bDrawToolBarAwayWithChart) {
        m_bDrawToolBarAwayWithChart = false;
        showControlBar(*m_wndDrawToolBar, true);
        KeepDrawToolBarOnScreen();
    }
}

bool CMainFrame::ToggleMainToolBar()
{
    plat::ControlBar* bar = GetMainToolBarStrip();
    const bool shown = bar && isControlBarVisible(*bar);
    if (!bar) bar = CreateDialogBar(&m_mapBars, this, nullptr, kBarTypeMainBar);
    if (!bar) return false;
    showControlBar(*bar, !shown);
    recalcLayout();
    return true;
}

plat::ControlBar* CMainFrame::GetMainToolBarStrip() const
{
    plat::ControlBar* bar = FindBar(kBarTypeMainBar);
    return bar && bar->exists() ? bar : nullptr;
}

// A bar wider than the room beside the frame's right edge (or left at a place of a larger
// screen) would hide its last tools past the screen's edge: it moves back inside.
void CMainFrame::KeepDrawToolBarOnScreen()
{
    if (!m_wndDrawToolBar || !isControlBarVisible(*m_wndDrawToolBar)) return;
    const plat::Rect screen = plat::workArea();
    const plat::Rect placed = m_wndDrawToolBar->windowRect();
    if (screen.width() <= 0 || screen.height() <= 0) return;
    const int dx = placed.right > screen.right ? screen.right - placed.right : 0;
    const int dy = placed.bottom > screen.bottom ? screen.bottom - placed.bottom : 0;
    if (dx == 0 && dy == 0) return;
    FloatDrawToolBarAt(plat::Point{std::max(screen.left, placed.left + dx), std::max(screen.top, placed.top + dy)});
}

void CMainFrame::FloatDrawToolBarAt(plat::Point target)
{
    floatControlBar(*m_wndDrawToolBar, target);
    // The bar may land a frame's border away from the point asked for: ask again, that much off.
    const plat::Rect landed = m_wndDrawToolBar->windowRect();
    if (landed.left != target.x || landed.top != target.y)
        floatControlBar(*m_wndDrawToolBar, plat::Point{2 * target.x - landed.left, 2 * target.y - landed.top});
}

void CMainFrame::FollowFrameWithDrawToolBar()
{
    const plat::Rect before = m_rcFrameAtDrawToolBar;
    const plat::Rect frame = windowRect();
    m_rcFrameAtDrawToolBar = frame;
    if (!m_wndDrawToolBar || !isControlBarVisible(*m_wndDrawToolBar) || before.isEmpty()) return;
    const int dx = frame.right - before.right;
    const int dy = frame.top - before.top;
    if (dx == 0 && dy == 0) return;
    const plat::Rect placed = m_wndDrawToolBar->windowRect();
    FloatDrawToolBarAt(plat::Point{placed.left + dx, placed.top + dy});
    KeepDrawToolBarOnScreen();
}

// The top figure's plot of the chart the current child frame shows, on the screen; empty
// without a chart.
plat::Rect CMainFrame::ShownChartPlot()
{
    CKtChildFrame* frame = GetCurrentChildFrame();
    CViewCutPage* active = frame ? frame->GetActivePage() : nullptr;
    CViewCutPage* shown = active && active->Composite().Center() ? active->Composite().Center() : active;
    CKtBase* pane = shown && shown->isVisible() ? shown->GetCurrentPane() : nullptr;
    const CKtMinuteFigure* top = TopFigureOf(pane, 0);
    if (!top) return {};
    plat::Rect plot = top->GetLinear()->GetDrawRect();
    if (plot.isEmpty()) return {};
    shown->LPtoDPRect(&plot);
    const plat::Point at = shown->clientToScreen(plot.topLeft());
    return {at.x, at.y, at.x + plot.width(), at.y + plot.height()};
}

void CMainFrame::RestoreDrawToolBarPos()
{
    if (!m_wndDrawToolBar || !isControlBarVisible(*m_wndDrawToolBar)) return;
    const std::string file = drawToolSettingsPath();
    const int x = IniGetIntDef(kDrawToolSection, kDrawPointX, 0, file);
    const int y = IniGetIntDef(kDrawToolSection, kDrawPointY, 0, file);
    if (x != 0 || y != 0) {
        const int dx = IniGetIntDef(kDrawToolSection, kDrawOffsetX, 0, file);
        const int dy = IniGetIntDef(kDrawToolSection, kDrawOffsetY, 0, file);
        if (dx < 0 || dy < 0)
            floatControlBar(*m_wndDrawToolBar, plat::Point{x, y});
        else
            floatControlBar(*m_wndDrawToolBar, plat::Point{x - dx, y - dy});
        return;
    }
    // First use: beside the frame's top right corner, and how far the bar really landed from it.
    // There the right panel's rows or the chart's price scale would be under it: in the top
    // left of the shown chart's plot instead, over the oldest bars, away from the newest ones
    // the user works on.
    const plat::Rect frame = windowRect();
    plat::Point wanted{frame.right - kDrawToolLeftOfRight, frame.top + kDrawToolBelowTop};
    if (const plat::Rect plot = ShownChartPlot(); !plot.isEmpty()) {
        wanted.x = plot.left + kDrawToolPlotInset;
        wanted.y = std::max(wanted.y, plot.top + kDrawToolPlotInset);
    }
    floatControlBar(*m_wndDrawToolBar, wanted);
    const plat::Rect placed = m_wndDrawToolBar->windowRect();
    IniWriteInt(kDrawToolSection, kDrawOffsetX, placed.left - wanted.x, file);
    IniWriteInt(kDrawToolSection, kDrawOffsetY, placed.top - wanted.y, file);
}

void CMainFrame::SaveDrawToolBarPos()
{
    if (!m_wndDrawToolBar || !isControlBarVisible(*m_wndDrawToolBar)) return;
    const plat::Rect placed = m_wndDrawToolBar->windowRect();
    const std::string file = drawToolSettingsPath();
    IniWriteString(kDrawToolSection, kDrawPointX, std::to_string(placed.left), file);
    IniWriteString(kDrawToolSection, kDrawPointY, std::to_string(placed.top), file);
}
