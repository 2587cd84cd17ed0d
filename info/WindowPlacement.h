// Placing pop-up windows of the news and info services relative to the main window.
#pragma once

namespace plat {
class Window;
}

inline constexpr int kPlaceCentreOnMain = 1;

// Mode 1 centres the window (screen coordinates) on the main window; without a main window or a
// window, or for another mode, nothing moves. True when the window was moved.
bool PlaceWindowByMainFrame(plat::Window* window, int mode);
