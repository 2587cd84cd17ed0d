// Placing pop-up windows of the news and info services relative to the main window.
#pragma once

namespace plat {
class Window;
}

inline constexpr int kPlaceAtMdiTopLeft = 0;
inline constexpr int kPlaceCentreOnMain = 1;
inline constexpr int kPlaceAtMdiBottomRight = 2;

// Mode 0 puts the window's top-left corner (screen coordinates) at the top-left of the main
// window's page area (its MDI client), mode 1 centres it on the main window, mode 2 puts its
// top-left at the page area's bottom-right; the size stays. Without a main window or a window,
// or for another mode, nothing moves. True when the window was moved.
bool PlaceWindowByMainFrame(plat::Window* window, int mode);
