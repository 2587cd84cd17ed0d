// The chart figures' own resources: the star-field and Gann context menus and the text grid's marker.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t IDR_STARFIELD_MENU = 26039;
inline constexpr std::uint32_t IDI_LIST_MARKER = 28603;
// The Gann figures' context menus.
inline constexpr std::uint32_t IDR_GANN_HEXAGON_MENU = 26090;
inline constexpr std::uint32_t IDR_GANN_SQUARE_MENU = 26091;

// Declares them in the platform resource registry; later calls change nothing.
void RegisterChartFigureResources();
