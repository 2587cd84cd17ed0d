// The active top-level window of the program: the one keys go to.
#pragma once

#include "platform/ui/Window.h"

namespace plat {

// The program's window that is active now; 0 when none of its windows is.
WindowId activeWindow();
// True while a pop-up menu of the program is open (it holds the keyboard and the mouse).
bool menuPopupOpen();
// True while a window's menu bar holds the keyboard with no pop-up open: Esc on a menu opened
// from the keyboard closes it and leaves its title lit, and keys go to the bar until a second Esc.
bool menuBarHasKeyboard();

}  // namespace plat
