#pragma once
// Where our top-level windows really lie on the screen, and where a window owned by one goes.

#include "platform/ui/Window.h"

namespace plat {

// Where one of our top-level windows lies on the screen, as the X server has it: shown inside
// another program's window, it keeps Qt's idea of the place it had before. windowRect() for a
// child window or where the display is not X11.
Rect screenRectOf(const Window& w);

// A window of cx × cy owned by `owner`, centred on the owner's top-level window where it really
// lies; centred on the work area without an owner.
Rect centredOnOwner(Window* owner, int cx, int cy);

}  // namespace plat
