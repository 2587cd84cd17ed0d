// What the child frames ask of the program's main frame beyond its platform frame: its bars,
// menus, tool bars, page-tab strip, status strip, tray icon and shut-down. The program implements
// it and registers it at start-up. Each call on a frame names the main window it means; a window
// that is not the program's main frame, a null one or a missing host gets the default (nothing,
// null, false). The status strip's calls are the process's.
#pragma once

#include "common/ShutdownFlags.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace plat {
class CmdUi;
class ControlBar;
class MdiFrame;
class ToolBarCtrl;
class TrayIcon;
class Window;
}
class COstCoolTab;
class FrameStatusWindow;
struct CodeInfo;

// Frame styles: frames that add the document to their title, and put it before the caption.
inline constexpr std::uint32_t FWS_ADDTOTITLE = 0x8000;
inline constexpr std::uint32_t FWS_PREFIXTITLE = 0x4000;

class MainFrameHost {
public:
    using BarMap = std::map<std::uint16_t, plat::ControlBar*>;
    using CompileDataFn = std::intptr_t (*)(std::uintptr_t wParam, std::intptr_t lParam);

    virtual ~MainFrameHost() = default;
    // The program's main frame; null until its creation starts and after it is gone.
    virtual plat::MdiFrame* MainFrame() = 0;
    // The window when it is the program's main frame (not a bare platform frame); else null.
    virtual plat::MdiFrame* AsMainFrame(plat::Window* window) = 0;
    // The formula library's notification callback ("Compile Data" of the main frame).
    virtual CompileDataFn CompileDataCallback() = 0;
    // The main program's version name, as the caption and the version file show it.
    virtual std::string VersionName() = 0;

    virtual plat::ControlBar* FindBar(plat::Window* main, std::uint16_t key) = 0;
    virtual BarMap* GetBarMap(plat::Window* main) = 0;
    // The left info-tree bar made in the frame's bar map; null when it can't be made.
    virtual plat::ControlBar* CreateInfoTreeBar(plat::Window* main) = 0;
    // Selects a page of the info-tree bar.
    virtual void SelectInfoTreeBarPage(plat::ControlBar& bar, int page) = 0;
    virtual void OnUpdateFrameTitle(plat::Window* main, bool addToTitle) = 0;
    virtual bool RebuildMarketMenus(plat::Window* main) = 0;
    virtual void SetFrameMode(plat::Window* main, std::uint16_t mode) = 0;
    virtual plat::TrayIcon* GetTrayIcon(plat::Window* main) = 0;
    virtual void UpdateExternalProgramMenu(plat::Window* main, plat::CmdUi& ui) = 0;
    virtual void UpdateStyleTemplateMenu(plat::Window* main, plat::CmdUi& ui, std::uint32_t id) = 0;
    // The attributes dialog of the strip's current tab.
    virtual int EditPageTabAttributes(plat::Window* main, COstCoolTab& strip) = 0;
    virtual bool IsPageTabStripShown(plat::Window* main) = 0;
    // The tab strip of the main frame's page bar; null without the bar.
    virtual COstCoolTab* GetPageBarTabs(plat::Window* main) = 0;
    virtual void UpdateTabManager(plat::Window* main, bool apply) = 0;
    virtual bool ToggleMainToolBar(plat::Window* main) = 0;
    virtual plat::ControlBar* GetMainToolBarStrip(plat::Window* main) = 0;
    virtual bool ToggleDrawToolBar(plat::Window* main) = 0;
    virtual plat::ToolBarCtrl* GetDrawToolBar(plat::Window* main) = 0;
    virtual void SetExitFromTray(plat::Window* main, bool on) = 0;
    // The whole shut-down of the program.
    virtual void OnClose(plat::Window* main) = 0;

    // The main frame's status strip: made in the frame (its bar, the status window and the
    // hypertext strips the filter file asks for); the bar, null when it can't be made.
    virtual plat::ControlBar* CreateStatusStripBar(plat::MdiFrame& frame) = 0;
    // The process's status window; null when none.
    virtual FrameStatusWindow* StatusWindow() = 0;
    // The instruments of the index strip, page by page (none without a strip).
    virtual std::vector<CodeInfo> IndexStripCodes() = 0;
    // The strip's 0x0A02 answer: the records read, -1 for an answer too short for its count.
    virtual int OnIndexStripAnswer(const std::uint8_t* answer, std::size_t length) = 0;
    // The server's alarm-text list (0x0A07): the main frame shows its newest line in the alert
    // pop-up.
    virtual void OnAlarmTextAnswer(plat::Window* main, const std::uint8_t* answer, std::size_t length) = 0;
};

// The program's host, or null before it registers one.
MainFrameHost* GetMainFrameHost();
void SetMainFrameHost(MainFrameHost* host);

// The calls of the host, with the defaults when there is none.
plat::MdiFrame* ProgramMainFrame();
plat::MdiFrame* AsProgramMainFrame(plat::Window* window);
MainFrameHost::CompileDataFn MainCompileDataCallbackOf();
// Empty without a host.
std::string MainFrameVersionName();
plat::ControlBar* MainFrameFindBar(plat::Window* main, std::uint16_t key);
MainFrameHost::BarMap* MainFrameBarMap(plat::Window* main);
plat::ControlBar* MainFrameCreateInfoTreeBar(plat::Window* main);
void MainFrameSelectInfoTreePage(plat::ControlBar& bar, int page);
void MainFrameUpdateTitle(plat::Window* main, bool addToTitle);
bool MainFrameRebuildMarketMenus(plat::Window* main);
void MainFrameSetMode(plat::Window* main, std::uint16_t mode);
plat::TrayIcon* MainFrameTrayIcon(plat::Window* main);
void MainFrameUpdateExternalProgramMenu(plat::Window* main, plat::CmdUi& ui);
void MainFrameUpdateStyleTemplateMenu(plat::Window* main, plat::CmdUi& ui, std::uint32_t id);
int MainFrameEditPageTabAttributes(plat::Window* main, COstCoolTab& strip);
bool MainFramePageTabStripShown(plat::Window* main);
COstCoolTab* MainFramePageBarTabs(plat::Window* main);
void MainFrameUpdateTabManager(plat::Window* main, bool apply);
bool MainFrameToggleMainToolBar(plat::Window* main);
plat::ControlBar* MainFrameMainToolBarStrip(plat::Window* main);
bool MainFrameToggleDrawToolBar(plat::Window* main);
plat::ToolBarCtrl* MainFrameDrawToolBar(plat::Window* main);
void MainFrameSetExitFromTray(plat::Window* main, bool on);
void MainFrameClose(plat::Window* main);
plat::ControlBar* MainFrameCreateStatusStripBar(plat::MdiFrame& frame);
FrameStatusWindow* MainStatusWindow();
std::vector<CodeInfo> MainIndexStripCodes();
// -1 without a host.
int MainIndexStripAnswer(const std::uint8_t* answer, std::size_t length);
// Nothing without a host or when the window is not the program's main frame.
void MainFrameAlarmTextAnswer(plat::Window* main, const std::uint8_t* answer, std::size_t length);
