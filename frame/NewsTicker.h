// The process's news ticker as the frames keep it: made with the first frame in the main
// window's bottom bar, switched by the menu and released at the end.
#pragma once

class CScollNewsCtrl;
namespace plat {
class CmdUi;
class MdiFrame;
class Window;
}

// main is the program's main frame (null: none).
// The bar the ticker lives in: the main page-tab strip when there is one, else the status window.
plat::Window* NewsTickerHost(plat::MdiFrame* main);
// Makes the ticker in its host (none without a host), registers it for the frames' answers and
// the watch list, and applies the stored "滚动条是否显示"; the ticker or null.
CScollNewsCtrl* CreateFrameNewsTicker(plat::MdiFrame* main);
// The live ticker the frames made, or null.
CScollNewsCtrl* GetNewsTicker();
// Shows or hides the ticker and stores the choice; false without ticker and main frame.
bool ToggleNewsTicker(plat::MdiFrame* main);
// Checked while the status bar is shown and the ticker visible; enabled while the status bar is.
void UpdateNewsTickerCommand(plat::MdiFrame* main, plat::CmdUi& ui);
// Saves the tickers' settings and destroys every ticker.
void ReleaseNewsTickers();
