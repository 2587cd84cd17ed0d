// Tracking a pop-up menu for the command the user picks, with the owner's command route
// updating the items first.
#pragma once

#include <cstdint>

namespace plat {
class Menu;
class Window;
}

// The chosen command (0 for none or any failure); the last argument has no effect.
std::uint32_t TrackPopupMenuEx(plat::Window* owner, plat::Menu* menu, int x, int y,
                               std::uint32_t flags, int unused = 0);
