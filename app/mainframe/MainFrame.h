// The program's single top-level window: the MDI frame of the page frames, with the menu bar,
// the hidden tool bar of the menu images, the tray icon, the tool tip and the title text.
#pragma once

#include "app/mainframe/RightTopButtonInfo.h"
#include "frame/MainFrameHost.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "host/CommandIds.h"
#include "view/OstCoolTab.h"
#include "platform/base/HandleTable.h"
#include "platform/controls/Accelerator.h"
#include "platform/controls/ToolTip.h"
#include "platform/frame/MdiFrame.h"
#include "platform/frame/ToolBar.h"
#include "platform/frame/TrayIcon.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class CmdUi;
class ControlBar;
class Dc;
class DialogBar;
class Menu;
class ToolBarCtrl;
}
class CTabManagerWnd;

// The window class other programs find the main window by.
inline constexpr const char* kMainFrameClass = "CKtMainFrame";
// The style the application loads the frame with: WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE.
inline constexpr std::uint32_t kMainFrameStyle = 0xCF8000;
// Frame mode after creation.
inline constexpr std::uint16_t kFrameModeCreated = 5;
// Timer ids: the frame's handle plus these.
inline constexpr std::uint32_t kStartTimerOffset = 101;
inline constexpr std::uint32_t kAutoStartTimerOffset = 102;
inline constexpr std::uint32_t kStartTimerMs = 1000;
inline constexpr std::uint32_t kAutoStartTimerMs = 60000;
// Tray icon callback message and tip.
inline constexpr plat::MsgId kTrayCallbackMessage = 0x130;
inline constexpr const char* kTrayTip = "Orvex行情分析终端";
// The menu bar's drawing mode until the frame chooses one (the full caption).
inline constexpr int kMenuBarModeCaptionDefault = 0;
// The hidden tool bar's id.
inline constexpr std::uint32_t kHiddenToolBarId = 59423;

class CMainFrame : public plat::MdiFrame {
public:
    CMainFrame();
    ~CMainFrame() override;

    // Creates the window from the resource id (menu, accelerators); false when the menu is
    // missing or the window cannot be made.
    bool LoadFrame(std::uint32_t resourceId, std::uint32_t defaultStyle,
                   plat::Window* parent = nullptr);
    // The frame's place when not maximised: the default size, cut to the screen's work area.
    static plat::Rect FrameRectOnScreen();
    // The style the window is created with: no system caption (the title bar is drawn by the
    // program), prefix title off, the two lowest bits set.
    std::uint32_t PreCreateWindow(std::uint32_t style) const;

    // The window class "CKtMainFrame", once per process (its windows are found by it).
    static bool RegisterFrameClass();

    // The active page frame, else the frame itself.
    plat::FrameWindow* GetActiveFrame() { return activeFrame(); }
    // The active page frame when it is a live, visible child; *maximised tells its state.
    plat::MdiChild* MDIGetActive(bool* maximised = nullptr) const;
    // Frames that add the document to their title: the title prefix, then the caption.
    void OnUpdateFrameTitle(bool addToTitle);
    // The element count of the array; the other arguments are not read.
    template <class T>
    static int GetArraySize(const std::vector<T>& array, int, int, int)
    {
        return static_cast<int>(array.size());
    }

    std::string GetVersionName() const;
    void UpdateMainTitle(bool apply);
    std::string GetTitlePrefix() const { return m_strTitlePrefix; }

    void SetFrameMode(std::uint16_t mode);
    std::uint16_t TestFrameMode(std::uint16_t bits) const { return m_wFrameMode & bits; }
    // The page-tab manager of the settings; 0 when none is made.
    int CreateTabManager(bool create);
    // After the window-tab switch changed: the strip shows while its bit 0 is set.
    void UpdateTabManager(bool apply);
    bool IsPageTabStripShown() const;

    plat::HandleTable::Handle GetFrameHandle() const { return m_hFrame; }
    const plat::AcceleratorTable& GetAccelerators() const { return m_accelerators; }
    plat::TrayIcon& GetTrayIcon() { return m_trayIcon; }
    plat::ToolTip& GetToolTip() { return m_toolTip; }
    plat::ControlBar* FindBar(std::uint16_t key) const;
    plat::ToolBar* GetHiddenToolBar() const { return m_pHiddenToolBar; }

    // --- message and command routing ---
    // The registered messages, each forwarded to the current child frame as it asks.
    plat::LParam OnCommData(plat::WParam w, plat::LParam l);
    plat::LParam OnWindowDataExchange(plat::WParam w, plat::LParam l);
    plat::LParam OnPageMessage(plat::WParam w, plat::LParam l);
    plat::LParam OnDownloadOtherMessage(plat::WParam w, plat::LParam l);
    plat::LParam OnInfoDataRequest(plat::WParam w, plat::LParam l);
    plat::LParam OnCompileData(plat::WParam w, plat::LParam l);
    plat::LParam OnCompileUpdateData(plat::WParam w, plat::LParam l);
    plat::LParam OnCompileDragData(plat::WParam w, plat::LParam l);
    plat::LParam OnDownloadDataMessage(plat::WParam w, plat::LParam l);
    plat::LParam OnDownloadMessage(plat::WParam w, plat::LParam l);
    plat::LParam OnMainRequest(plat::WParam w, plat::LParam l);
    plat::LParam OnMenuSelectMessage(plat::WParam w, plat::LParam l);
    plat::LParam OnCodeMessage(plat::WParam w, plat::LParam l);
    plat::LParam OnAllMenuMessage(plat::WParam w, plat::LParam l);
    // "OST Comm Data" before it goes to the child frame; nonzero when handled here.
    int PreHandleCommData(plat::WParam w, plat::LParam l);
    // The server's alarm-text list, handed on by the page frames' sessions: its newest line goes to
    // the alert pop-up.
    void OnAlarmTextAnswer(const std::uint8_t* answer, std::size_t length);
    void OnHelpFile();
    void OnContextHelp();
    virtual int Login(int kind);
    virtual int Logout(int kind);
    virtual std::intptr_t SendRequest(void* request, int size, std::uint16_t* answer, int kind,
                                      int flags, void* owner, int extra);
    virtual int BuildPageCodes(std::vector<StockUserInfo*>* codes, int kind, PagePacketList* packets,
                               std::vector<std::uint16_t>* lengths);
    // Reloads the hypertext title bar's page (none is made yet).
    void ReloadTopTitle() {}
    // The command offered to the active child's route first, then to the frame and the
    // application; true when handled.
    bool OnCmdMsg(std::uint32_t id, std::uint32_t code) { return routeCommand(id, code, 0); }
    std::vector<SRightTopButtonInfo>& GetCaptionButtons() { return m_arrCaptionButtons; }
    // The caption of a maximised frame and none on a restored one (unless the page-design
    // option keeps the style); the frame's closing leaves it alone.
    void ApplyCaptionRule(std::uint32_t sizeType);

protected:
    int onCreate() override;
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    bool onCopyData(std::uint64_t from, const plat::CopyData& data) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    bool hasCommandHandler(std::uint32_t id) override;
    bool preTranslateMessage(plat::Msg& msg) override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onTimer(std::uint32_t timerId) override;
    void onNcDestroy() override;

private:
    void PrepareFrame();
    bool CreateHiddenToolBar();
    int CreateMenuBar();
    void CreateToolDialogBars() {}

    std::uint32_t m_nResourceId = 0;
    std::uint16_t m_wFrameMode = 0;
    std::uint32_t m_bExitFromTray = 0;
    std::string m_strTitlePrefix;
    plat::HandleTable::Handle m_hFrame = plat::HandleTable::kNoHandle;
    plat::AcceleratorTable m_accelerators;
    plat::TrayIcon m_trayIcon;
    plat::ToolTip m_toolTip;
    std::map<std::uint16_t, plat::ControlBar*> m_mapBars;
    plat::ToolBar* m_pHiddenToolBar = nullptr;  // owned by the frame's window
    std::vector<SRightTopButtonInfo> m_arrCaptionButtons;
    bool m_bClosing = false;
    std::unique_ptr<CTabManagerWnd> m_pTabManager;
    void DestroyTabManager();
    int MakeTabManager(bool ownStrip);

    // Bars made by type on first use (the left dock bar) enter the bar map; the frame owns them.
public:
    plat::ControlBar* AdoptBar(std::uint16_t key, std::unique_ptr<plat::ControlBar> bar);
    // --- menu filter, title bar, caption buttons and the menu lists built as menus open ---
public:
    // The menu-bar variants of FilterMenu.cfg: 1 when made, 0 when off or not made.
    int CreateHiddenMenuBar();
    int CreateHtmlMenuBar();
    // Removes the first item of the text (trimmed, any case) from the top-level pop-up at index
    // and from each of its nested pop-ups; null menu: the menu bar's. 1 when removed at the
    // first level.
    int RemoveMenuItemByText(const std::string& text, int index, plat::Menu* menu);
    int GetMenuBarMode() const { return m_nMenuBarMode; }
    plat::DialogBar* GetHtmlMenuBar() const { return m_pHtmlMenuBar; }

    // The caption buttons of the profile's [标题按钮] (run by the constructor).
    void LoadCaptionButtons();
    bool LayoutCaptionButtons(plat::Dc* dc, plat::Rect area);
    void DrawCaptionButtons(plat::Dc* dc);
    int HitTestCaptionButton(int x, int y) const;
    // act 0 only tests; act 1 runs the button's action. False off the buttons.
    bool OnCaptionButtonClick(int x, int y, int act = 1);
    void RedrawCaption(bool flag, const std::string& text);

    void UpdateExternalProgramMenu(plat::CmdUi& ui);
    void UpdateStyleTemplateMenu(plat::CmdUi& ui, std::uint32_t id);
    void UpdateWindowArrangeMenu(plat::CmdUi& ui);
    void UpdateInfoMainMenu(plat::CmdUi& ui);
    void UpdateInfoCustomMenu(plat::CmdUi& ui);
    void UpdateServiceMenu(plat::CmdUi& ui);
    bool RebuildMarketMenus();

    // The page-tab strip's messages, the tab-group menu and a page tab's menu.
    plat::LParam OnChangeActiveTab(plat::WParam w, plat::LParam l);
    plat::LParam OnTabRButtonUp(plat::WParam w, plat::LParam l);
    int ActivateTabFrame(const COstCoolTab::OstTCItem* item, plat::WParam w, int code);
    int ShowPageTabMenu(int x, int y, int index);
    // The attributes dialog of a tab's page; a new name renames the page and its tab.
    int EditPageTabAttributes(COstCoolTab::OstTCItem* item);

protected:
    // A page frame became active: the market menus are built again for the markets offered.
    void onActiveChildChanged(plat::MdiChild* active) override;

private:
    void RegisterMenuListUpdates();
    // Pages named by the tabs open through the application's documents.
    static void RegisterPageOpener();
    int m_nMenuBarMode = kMenuBarModeCaptionDefault;
    plat::DialogBar* m_pHtmlMenuBar = nullptr;  // owned by the frame's window
    // The dialog bars: the bar map by type, for the bars' commands.
public:
    std::map<std::uint16_t, plat::ControlBar*>& GetBarMap() { return m_mapBars; }
    // Timers, hot keys, the tray icon, the drawing-tools bar and the shut-down.
public:
    // Hot keys, the data-tip settings and the auto-paging interval from the system options.
    void ApplySystemOptions();
    plat::LParam OnHotKey(plat::WParam id);
    // The tray icon's mouse message (lParam).
    plat::LParam OnTrayNotify(plat::WParam w, plat::LParam l);
    // The kind of hot keys the frame holds: for the whole desktop, or only while it is active.
    bool HasGlobalHotKeys() const { return m_bGlobalHotKeys; }
    // Command 29797: shows or hides the floating drawing-tools bar; false when it can't be made.
    bool ToggleDrawToolBar();
    void SaveDrawToolBarPos();
    void RestoreDrawToolBarPos();
    static plat::Rect ShownChartPlot();
    // Moves the shown drawing bar back inside the screen's work area when it reaches past it.
    void KeepDrawToolBarOnScreen();
    // A new size of the frame takes the shown drawing bar along with the frame's top right
    // corner, which the bar first opens beside.
    void FollowFrameWithDrawToolBar();
    plat::ToolBarCtrl* GetDrawToolBar() const { return m_wndDrawToolBar; }
    // The drawing tools work on a chart: the shown bar hides when the page leaves its chart and
    // comes back with it. Called when the program is idle; chartShown tells what the page shows.
    void FollowChartWithDrawToolBar(bool chartShown);
    // Command 29796: shows or hides the main tool bar strip (made on first use, docked at the
    // left); false when it can't be made.
    bool ToggleMainToolBar();
    // The strip when it was made, null before.
    plat::ControlBar* GetMainToolBarStrip() const;
    // The whole shut-down: close prompts, linked programs, saved state, then the process ends.
    void OnClose();
    // Closes every frame window but the main window, the one to keep and the info search.
    bool CloseOtherFrames(plat::Window* keep);
    // Setting/Brannock.UIstate, written whole; a failure is logged and the old file stays.
    bool SaveBarState();
    // The bars as the last close left them (the UI-state archive); false without one. The main
    // tool bar strip, made on demand, is made (hidden) first so that the state finds it.
    bool RestoreBarState();
    void CloseLinkedPrograms();
    // Tells the order-entry bar's trading client to close, when the bar holds one.
    void CloseTradingClient();
    // The UI-state file (Setting/Brannock.UIstate).
    std::string GetStateFile() const;

protected:
    void onClose() override;

private:
    // The messages and commands of this block; true when handled.
    bool HandleShellMessage(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result);
    bool OnShellCommand(std::uint32_t id);
    static bool IsShellCommand(std::uint32_t id);
    void SendAutoStartRequests();
    void SendExpressRequest(std::int32_t kind, bool closing);
    void RegisterFrameHotKey(int id, std::uint32_t modifiers, std::uint32_t vk);
    // The tray menu's first sub-menu opens on a right click of the icon.
    void AttachTrayMenu();

    plat::ToolBarCtrl* m_wndDrawToolBar = nullptr;  // owned by the frame's window
    bool m_bChartShown = false;
    bool m_bDrawToolBarAwayWithChart = false;  // hidden by leaving the chart, not by the user
    plat::Rect m_rcFrameAtDrawToolBar;  // the frame's place when the drawing bar was last placed
    // Floats the drawing bar with its top left at the screen point.
    void FloatDrawToolBarAt(plat::Point target);
    bool m_bGlobalHotKeys = false;

    // The tray menu's exit: with the switch set the close does not offer to minimise to the tray.
public:
    void SetExitFromTray(bool on) { m_bExitFromTray = on ? 1 : 0; }
    bool IsExitFromTray() const { return m_bExitFromTray != 0; }
};

// The main frame, null until its creation starts and after it is gone.
CMainFrame* GetMainFrame();
// The main frame's hidden tool bar, whose images the owner-drawn menus show (null without one).
plat::ToolBar* GetHiddenToolBar();
// Whether the start-up timer was armed (once per process).
bool IsStartTimerSet();
// The frame mode of the main frame ANDed with the bits; 0 without a main frame.
std::uint16_t TestMainFrameMode(std::uint16_t bits);
void SetMainFrameMode(std::uint16_t mode);

// The routines for formula result data that the frame stored at creation.
using ResultAllocFn = void* (*)(std::uintptr_t argument, int kind);
using ResultFreeFn = void (*)(void* object, int kind);
ResultAllocFn GetResultAlloc();
ResultFreeFn GetResultFree();

// The main frame's tool bar whose buttons give the owner-drawn menus their images (null before
// the main frame has it and after it is gone).
extern plat::ToolBar* MainFrameToolBar;
// The formula library's notification callback: "Compile Data" of the main frame, 0 without one.
std::intptr_t MainCompileDataCallback(std::uintptr_t wParam, std::intptr_t lParam);

// Hot-key ids of the main frame.
inline constexpr int kHotKeyTopMost = 99999;
inline constexpr int kHotKeyBoss = 99998;
inline constexpr int kHotKeyReservedF10 = 99997;
inline constexpr int kHotKeyReservedHome = 99996;
// The options these read.
inline constexpr std::int32_t kOptionTipMaxLines = 0x663F;
inline constexpr std::int32_t kOptionTipPeriod = 0x6640;
inline constexpr std::int32_t kOptionAskOnClose = 0x6663;
inline constexpr std::int32_t kOptionHideOnClose = 0x666A;
inline constexpr std::int32_t kOptionBossKey = 0x6674;
// The formula library's requests of the frame.
inline constexpr std::int32_t kExpressAutoAlert = 0x990;
inline constexpr std::int32_t kExpressAutoScreen = 0x9B0;
inline constexpr std::int32_t kExpressClosing = 0x9D0;
// The drawing-tools bar and its command.
inline constexpr std::uint32_t IDR_DRAW_TOOLBAR = 10162;
inline constexpr std::uint32_t kDrawToolBarId = 0xE81F;
// The sibling browser told of the end, and the copy-data kind it gets.
inline constexpr const char* kSiblingBrowserTitle = "Delvane浏览器";
inline constexpr std::intptr_t kCopyDataBrowserClosing = 1;
inline constexpr std::intptr_t kCopyDataChatClosing = 1001;
// Lets the next frame arm the start-up timer again (tests: it is armed once per process).
void ResetStartTimerForTests();
