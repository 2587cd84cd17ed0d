// What the main frame and the menu commands ask of the child frame side as a whole: the
// release of the process-wide objects at shut-down, the status bar, the info-tree bar switch
// and the alarm list test.
#pragma once

#include "host/TopWindows.h"

namespace plat {
class MdiFrame;
}

// Once, as the application closes (after the frames' logout), in order: the session workers,
// the pinyin table, the replay window, the market tables, the formula library binding, the local
// store, the tickers' settings and the status strip's objects.
void ReleaseProcessObjects();

// Bar 4099 with the status strip window and the exchange-rate list on the main frame (null: the
// application's); false without one.
bool CreateStatusBar(plat::MdiFrame* frame);

// Shows (1), hides (0) or flips (-1) the main frame's info-tree bar; a hidden bar selects no
// tab, a shown one the tab and is asked to refresh. 1 when there is a bar, else 0.
int ToggleInfoTreeBar(int tab, int show);
