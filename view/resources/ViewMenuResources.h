// The menus of the analysis views, registered by id in the platform resource registry.
#pragma once

#include <cstdint>

// The context menu of the text main-menu page.
inline constexpr std::uint32_t kIdrMenuPageContext = 26037;

// Registers the menus once (any later call does nothing).
void RegisterViewMenuResources();
