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
