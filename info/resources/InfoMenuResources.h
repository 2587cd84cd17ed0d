// The menus of the information services, in the platform resource registry.
#pragma once

#include <cstdint>

// The flash-news context menu: an empty pop-up the frame fills with its window entries.
inline constexpr std::uint32_t IDR_MENU_QUICKINFO = 466;

// Registers the menus once; later calls change nothing.
void RegisterInfoMenuResources();
