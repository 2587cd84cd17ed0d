// The market tab strip's button actions (ranking menu, block menus, toggles), reached by id
// from the title buttons; the strip installs its handler when it exists.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace plat {
class Window;
}

using MarketTabActionHandler = std::function<int(plat::Window* window, int x, int y, int id,
                                                 int reserved, std::uint32_t flags,
                                                 const std::string& text)>;
void SetMarketTabActionHandler(MarketTabActionHandler handler);
// Runs the action of the id at the point for the window; nonzero when an action ran.
int RunMarketTabAction(plat::Window* window, int x, int y, int id, int reserved, std::uint32_t flags,
                       const std::string& text);

// The action of a fixed market item by id for the frame at the screen point (x, y): the
// market, block and ranking menus, the 0x8000 toggle (its data flips between 0 and 1 and the
// frame gets command 29251); 1 when the id has an action, else 0.
int OnMarketItem(plat::Window* frame, int x, int y, int id, std::uint32_t state, const std::string& text,
                 std::uintptr_t* data);
