// The factory of the info window an intraday figure hosts; this program makes none.
#pragma once

namespace plat {
class Window;
}

class InfoHostWindow;

// Always null: no info window is made.
InfoHostWindow* CreateInfoHostWindow(plat::Window* parent, int reserved);
// Destroys a hosted window; null does nothing.
void DestroyInfoHostWindow(InfoHostWindow* window);
