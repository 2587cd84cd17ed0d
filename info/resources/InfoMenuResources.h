// The menus of the information services, in the platform resource registry.
#pragma once

#include <cstdint>

// The flash-news context menu: an empty pop-up the frame fills with its window entries.
inline constexpr std::uint32_t IDR_MENU_QUICKINFO = 466;
// The info page's list menu (its first pop-up) and the info page's tabs.
inline constexpr std::uint32_t IDR_MENU_INFO_LIST = 7003;
inline constexpr std::uint32_t IDR_MENU_INFO_PAGE_TABS = 31910;

// Registers the menus once; later calls change nothing.
void RegisterInfoMenuResources();
