// WM_SYSCOLORCHANGE for every window when the application palette (the system colours) changes.
#pragma once

namespace plat {

// From now on a change of the application palette sends WM_SYSCOLORCHANGE to every window on
// the UI thread. Needs the application object; calling it again changes nothing.
void watchPaletteChanges();
// Sends WM_SYSCOLORCHANGE to every window that exists now.
void broadcastSysColorChange();

} // namespace plat
