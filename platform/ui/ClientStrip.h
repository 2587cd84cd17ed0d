// The strip above a top-level window's client area that the platform's own parts fill (a
// dialog's menu bar): the client area starts below it, as it starts below a menu.
#pragma once

namespace plat {

class Window;

// Sets the strip's height (0 removes it). The window keeps its rectangle: the client area
// shrinks or grows, children keep their client positions and the window gets WM_SIZE.
void setClientStrip(Window& window, int height);
int clientStrip(const Window& window);

}  // namespace plat
