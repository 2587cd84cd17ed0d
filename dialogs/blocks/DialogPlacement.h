// Placing dialogs on the screen.
#pragma once

namespace plat {
class Window;
}

// Moves the dialog, keeping its size, so that its centre lies at the centre of the full-screen
// client area of the primary display (half of SM_CXFULLSCREEN and SM_CYFULLSCREEN); a dialog
// larger than that area gets a negative corner. Nothing for a null dialog or one without a window.
void CenterDialogOnScreen(plat::Window* dialog);

// Moves the dialog, keeping its size, so that its centre lies at the centre of the window's
// rectangle; nothing when either has no window.
void CenterDialogOnWindow(plat::Window* dialog, const plat::Window* over);
