// The process's news ticker as the frames keep it: made with the first frame in the main
// window's bottom bar, switched by the menu and released at the end.
#pragma once

class CMainFrame;
class CScollNewsCtrl;
namespace plat {
class CmdUi;
class Window;
}

// The bar the ticker lives in: the main page-tab strip when there is one, else the status window.
plat::Window* NewsTickerHost(CMainFrame* main);
// Makes the ticker in its host (none without a host), registers it for the frames' answers and
// the watch list, and applies the stored "滚动条是否显示"; the ticker or null.
CScollNewsCtrl* CreateFrameNewsTicker(CMainFrame* main);
// The live ticker the frames made, or null.
CScollNewsCtrl* GetNewsTicker();
// Shows or hides the ticker and stores the choice; false without ticker and main frame.
bool ToggleNewsTicker(CMainFrame* main);
// Checked while the status bar is shown and the ticker visible; enabled while the status bar is.
void UpdateNewsTickerCommand(CMainFrame* main, plat::CmdUi& ui);
// Saves the tickers' settings and destroys every ticker.
void ReleaseNewsTickers();
