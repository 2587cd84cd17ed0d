// The active top-level window of the program: the one keys go to.
#pragma once

#include "platform/ui/Window.h"

namespace plat {

// The program's window that is active now; 0 when none of its windows is.
WindowId activeWindow();
// True while a pop-up menu of the program is open (it holds the keyboard and the mouse).
bool menuPopupOpen();

}  // namespace plat
