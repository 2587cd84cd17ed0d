#include "app/mainframe/MainFrame.h"

#include "app/mainframe/CaptionBar.h"
#include "common/settings/FilterMenuPath.h"
#include "app/mainframe/MainVersionName.h"
#include "app/mainframe/MenuFilter.h"

#include "frame/ChildFrames.h"
#include "app/KtControlApp.h"
#include "app/SplashWnd.h"
#include "app/resources/AppResources.h"
#include "chart/painter/BitmapFiles.h"
#include "common/FileUtils.h"
#include "common/FolderBuilder.h"
#include "common/instruments/ExRightData.h"
#include "common/instruments/FinanceData.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/IniFile.h"
#include "controls/ExtBarMdiRightButton.h"
#include "controls/SkinBitmaps.h"
#include "data/comm/HostCallbacks.h"
#include "frame/StatusStrip.h"
#include "info/MarketCommandId.h"
#include "platform/controls/Resources.h"
#include "common/settings/PublicData.h"
#include "platform/base/Profile.h"
#include "platform/frame/MdiChild.h"
#include "platform/paint/Screen.h"
#include "platform/ui/App.h"
#include "view/TabManagerWnd.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kMarketMenuId = 24100;
constexpr std::uint32_t kLowStyleBits = 0x3;
constexpr plat::Rect kDefaultFrameRect{0, 0, 1024, 768};
constexpr std::uint32_t kHiddenToolBarStyle = 0x4040283C;

constexpr const char* kMenuOptionsSection = "选项";
constexpr const char* kMenuHiddenKey = "是否显示菜单条";
constexpr const char* kVersionSection = "主程序版本名称";
constexpr const char* kVersionKey = "版本名称";
constexpr const char* kTabSettingsSection = "Tab设置";
constexpr const char* kTabShownKey = "页面管理是否显示";

CMainFrame* g_pMainFrame = nullptr;
bool g_bStartTimerSet = false;
bool g_bFrameClassRegistered = false;
ResultAllocFn g_pfnResultAlloc = nullptr;
ResultFreeFn g_pfnResultFree = nullptr;

// The frames' handles for timer ids (the address of the original does not fit 32 bits).
plat::HandleTable& frameHandles()
{
    static plat::HandleTable table;
    return table;
}


} // namespace

CMainFrame::CMainFrame()
{
    RegisterFrameClass();
    m_hFrame = frameHandles().add(this);
    LoadCaptionButtons();
    RegisterMenuListUpdates();
    RegisterPageOpener();
}

CMainFrame::~CMainFrame()
{
    DestroyTabManager();
    frameHandles().releaseObject(this);
    if (g_pMainFrame == this) g_pMainFrame = nullptr;
}

bool CMainFrame::RegisterFrameClass()
{
    // Windows carry their class name; there is no class to register beyond that.
    g_bFrameClassRegistered = true;
    return true;
}

plat::MdiChild* CMainFrame::MDIGetActive(bool* maximised) const
{
    plat::MdiChild* child = activeChild();
    if (child && (!child->exists() || !(child->style() & plat::WS_VISIBLE))) child = nullptr;
    if (maximised) *maximised = child && child->isMaximized();
    return child;
}

void CMainFrame::OnUpdateFrameTitle(bool addToTitle)
{
    if (!(style() & FWS_ADDTOTITLE)) return;
    // The caption shows the prefix only; the caption buttons redraw with the caption.
    UpdateMainTitle(true);
}

std::uint32_t CMainFrame::PreCreateWindow(std::uint32_t style) const
{
    if (m_wFrameMode & (8 | 2)) return style;
    return (style | kLowStyleBits) & ~(FWS_PREFIXTITLE | plat::WS_CAPTION);
}

bool CMainFrame::LoadFrame(std::uint32_t resourceId, std::uint32_t defaultStyle,
                           plat::Window* parent)
{
    RegisterAppResources();
    m_nResourceId = resourceId;
    if (!plat::resources::contains(plat::ResourceKind::Menu,
                                   ShiftMarketCommandId(kMarketMenuId, -1)))
        return false;
    if (auto table = plat::resources::accelerators(resourceId)) m_accelerators = *table;
    const std::uint32_t style = PreCreateWindow(defaultStyle) & ~plat::WS_VISIBLE;
    return createMain(GetVersionName(), FrameRectOnScreen(), style, 0, kMainFrameClass);
}

plat::Rect CMainFrame::FrameRectOnScreen()
{
    // On a screen smaller than the default the restored frame would reach past its edges.
    const plat::Rect area = plat::workArea();
    if (area.width() <= 0 || area.height() <= 0) return kDefaultFrameRect;
    return {area.left, area.top, area.left + std::min(kDefaultFrameRect.width(), area.width()),
            area.top + std::min(kDefaultFrameRect.height(), area.height())};
}

int CMainFrame::onCreate()
{
    if (plat::MdiFrame::onCreate() == -1) return -1;
    g_pMainFrame = this;
    SetMainFrameWindow(this);
    if (!g_bStartTimerSet) {
        g_bStartTimerSet = true;
        setTimer(m_hFrame + kStartTimerOffset, kStartTimerMs);
    }
    PrepareFrame();
    if (!CreateHiddenToolBar()) return -1;
    // The menu bar's caption buttons draw from the skin folders (made on first start).
    EnsureCaptionButtonSkins();
    EnsureCaptionBarSkins();
    EnsureSignalBitmaps();  // the program-trading signals of the K-line bars
    setCaptionButtonHooks(&GetMdiRightButtonHooks());

    if (!CreateHiddenMenuBar() && !CreateHtmlMenuBar()) {
        if (CreateMenuBar() == -1) return -1;
        CreateToolDialogBars();
    }
    SetFrameMode(kFrameModeCreated);

    // Requests sent to the main window and the formula library's result data need the frame.
    SetRequestMainWindow(id());
    g_pfnResultAlloc = HostAllocate;
    g_pfnResultFree = HostFree;
    // The stored finance table (turnover, capital) and ex-rights events: the records a login
    // brings join them.
    LoadCurFinance({});
    LoadExRightData({});

    if (m_toolTip.create(this)) {
        m_toolTip.activate(true);
        m_toolTip.setTipColors(plat::rgb(0, 0, 0), plat::rgb(0xFF, 0xFF, 0xFF));
    }
    if (auto icon = plat::resources::icon(kIdiProgramIcon))
        if (m_trayIcon.add(id(), kIdiProgramIcon, kTrayCallbackMessage, *icon, kTrayTip))
            AttachTrayMenu();
    return 0;
}

void CMainFrame::PrepareFrame()
{
    UpdateMainTitle(true);
    ApplySystemOptions();
    CSplashWnd::ShowSplashScreen(this);
    CreateStatusStrip(this);
}

bool CMainFrame::CreateHiddenToolBar()
{
    auto bar = std::make_unique<plat::ToolBar>();
    if (!bar->createBar(*this, kHiddenToolBarStyle & ~plat::WS_VISIBLE, kHiddenToolBarId))
        return false;
    auto strip = plat::resources::bitmap(IDR_HIDDEN_TOOLBAR);
    if (!strip) return false;
    const plat::Color mask = plat::rgb(kToolBarMaskGrey, kToolBarMaskGrey, kToolBarMaskGrey);
    if (!bar->loadImageStrip(*strip, kToolBarTileWidth, mask)) return false;
    std::vector<plat::ToolButton> buttons;
    int image = 0;
    for (std::uint32_t command : HiddenToolBarCommands()) {
        plat::ToolButton button;
        button.id = command;
        button.image = image++;
        buttons.push_back(button);
    }
    bar->setButtons(buttons);
    showControlBar(*bar, false);
    m_pHiddenToolBar = adopt(std::move(bar));
    MainFrameToolBar = m_pHiddenToolBar;
    return true;
}

int CMainFrame::CreateMenuBar()
{
    auto menu = plat::resources::menu(ShiftMarketCommandId(kMarketMenuId, -1));
    if (!menu) return -1;
    if (IniGetIntDef(kMenuOptionsSection, kMenuHiddenKey, 0, GetFilterMenuCfgPath()) != 0) return 0;
    setMenu(*menu);
    // The bar doubles as the title bar: its face, title and caption buttons are the program's.
    m_nMenuBarMode = IniGetIntDef(kFilterOptionsSection, kFilterPlainBarKey, 0,
                                  GetFilterMenuCfgPath()) == kMenuBarModePlain
                         ? kMenuBarModePlain
                         : kMenuBarModeCaption;
    setMenuBarHooks(&GetCaptionBarHooks());
    return 0;
}

std::string CMainFrame::GetVersionName() const { return GetMainVersionName(); }

std::string GetMainVersionName()
{
    const std::string fallback =
        plat::resources::string(IDR_MAINFRAME).value_or(std::string(kTrayTip));
    return IniGetStringDef(kVersionSection, kVersionKey, fallback, GetAdvanceFilePath());
}

void CMainFrame::UpdateMainTitle(bool apply)
{
    m_strTitlePrefix = GetVersionName();
    if (apply) setText(m_strTitlePrefix);
}

void CMainFrame::SetFrameMode(std::uint16_t mode)
{
    m_wFrameMode = mode;
    CreateTabManager(true);
}

int CMainFrame::CreateTabManager(bool create)
{
    DestroyTabManager();
    if (!create) return 0;
    // The top-tab mode's own tab control is not built: the manager follows the frames without
    // a strip then.
    if (IniGetIntDef(kFilterTopTabSection, kFilterTopTabKey, 0, GetFilterMenuCfgPath()) != 0) return MakeTabManager(false);
    // The strip shows at start when the settings ask for it and the window-tab switch (the
    // menu's) is on.
    CPublicData* data = GetPublicData();
    const bool switchOn = !data || (data->GetPageStyle().bShowWindowTab & 1);
    if (IniGetIntDef(kTabSettingsSection, kTabShownKey, 0, GetAdvanceFilePath()) != 0 && switchOn)
        return MakeTabManager(true);
    return 0;
}

void CMainFrame::UpdateTabManager(bool apply)
{
    if (!apply) return;
    CPublicData* data = GetPublicData();
    const bool show = data && (data->GetPageStyle().bShowWindowTab & 1);
    if (show == IsPageTabStripShown()) return;
    // Making or taking down the strip moves the page frames, and the keyboard would pass on to
    // the next window that takes it (the ticker's button): it stays with the window that had it.
    const plat::WindowId had = plat::Window::focus();
    DestroyTabManager();
    if (show) MakeTabManager(true);
    if (plat::Window* keys = plat::Window::fromId(had); keys && keys->exists() && plat::Window::focus() != had)
        keys->setFocus();
    // Its next start keeps what the user chose.
    plat::profile::writeInt(kTabSettingsSection, kTabShownKey, show ? 1 : 0, GetAdvanceFilePath());
}

bool CMainFrame::IsPageTabStripShown() const
{
    return m_pTabManager && m_pTabManager->GetTabStrip() && m_pTabManager->GetTabStrip()->exists();
}

int CMainFrame::MakeTabManager(bool ownStrip)
{
    auto manager = std::make_unique<CTabManagerWnd>();
    // A hidden window of the frame: it keeps the sync timer.
    if (!manager->createChild(*this, plat::Rect{}, 0, plat::WS_CHILD) || !manager->Install(this, ownStrip)) return 0;
    m_pTabManager = std::move(manager);
    SetTabManager(m_pTabManager.get());
    return 1;
}

void CMainFrame::DestroyTabManager()
{
    if (!m_pTabManager) return;
    if (GetTabManager() == m_pTabManager.get()) SetTabManager(nullptr);
    m_pTabManager->Uninstall();
    m_pTabManager.reset();
}

plat::ControlBar* CMainFrame::FindBar(std::uint16_t key) const
{
    auto it = m_mapBars.find(key);
    return it == m_mapBars.end() ? nullptr : it->second;
}

void CMainFrame::onTimer(std::uint32_t timerId)
{
    if (timerId == m_hFrame + kStartTimerOffset) {
        killTimer(timerId);
        setTimer(m_hFrame + kAutoStartTimerOffset, kAutoStartTimerMs, true);
        return;
    }
    if (timerId == m_hFrame + kAutoStartTimerOffset) {
        killTimer(timerId);
        SendAutoStartRequests();
        return;
    }
    plat::MdiFrame::onTimer(timerId);
}

void CMainFrame::onNcDestroy()
{
    CKtControlApp* app = GetKtControlApp();
    const bool wasMainWindow = g_pMainFrame == this;
    if (wasMainWindow) {
        g_pMainFrame = nullptr;
        SetMainFrameWindow(nullptr);
        SetRequestMainWindow(0);
    }
    if (MainFrameToolBar && MainFrameToolBar == m_pHiddenToolBar) MainFrameToolBar = nullptr;
    DestroyTabManager();
    plat::MdiFrame::onNcDestroy();
    // The end of the main window ends the message loop, as closing the program does.
    if (wasMainWindow && app && plat::App::instance()) plat::App::instance()->quit(0);
}

plat::ToolBar* MainFrameToolBar = nullptr;

CMainFrame* GetMainFrame() { return g_pMainFrame; }

plat::ToolBar* GetHiddenToolBar()
{
    return g_pMainFrame ? g_pMainFrame->GetHiddenToolBar() : nullptr;
}

bool IsStartTimerSet() { return g_bStartTimerSet; }

std::uint16_t TestMainFrameMode(std::uint16_t bits)
{
    return g_pMainFrame ? g_pMainFrame->TestFrameMode(bits) : 0;
}

void SetMainFrameMode(std::uint16_t mode)
{
    if (g_pMainFrame) g_pMainFrame->SetFrameMode(mode);
}

ResultAllocFn GetResultAlloc() { return g_pfnResultAlloc; }
ResultFreeFn GetResultFree() { return g_pfnResultFree; }

// --- bars made by type ---

plat::ControlBar* CMainFrame::AdoptBar(std::uint16_t key, std::unique_ptr<plat::ControlBar> bar)
{
    if (!bar) return nullptr;
    plat::ControlBar* raw = adopt(std::move(bar));
    m_mapBars[key] = raw;
    return raw;
}

void ResetStartTimerForTests() { g_bStartTimerSet = false; }
