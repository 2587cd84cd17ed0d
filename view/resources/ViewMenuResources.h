// The menus of the analysis views, registered by id in the platform resource registry.
#pragma once

#include <cstdint>

// The context menu of the text main-menu page.
inline constexpr std::uint32_t kIdrMenuPageContext = 26037;
// The levels and items of the text main-menu page.
inline constexpr std::uint32_t kIdrMenuTextMain = 26027;

// The tab menu of a tabbed page container, and the pane menu of the split analysis units.
inline constexpr std::uint32_t kIdrMenuTabManager = 10114;
inline constexpr std::uint32_t kIdrMenuCutPage = 26042;

// Registers the menus once (any later call does nothing).
void RegisterViewMenuResources();
