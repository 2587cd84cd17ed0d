// What the chart's news figure calls for an RSS item-list window: no chart makes one, and the
// figure's window is closed only when it is such a list.
#pragma once

namespace plat {
class Window;
}

// None in every case: a chart makes no RSS item-list window.
plat::Window* CreateRssBrowser(plat::Window* parent);
// An RSS item-list window releases its feeds and goes (the object is deleted): 1. Null or any
// other window: 0, left alone.
int CloseRssBrowser(plat::Window* window);
