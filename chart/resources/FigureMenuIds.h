// The ids of the chart figures' pop-up menus and of the chart period menu: the figures ask for
// them by id, the pages and frames register them (view/resources/FigureMenuResources.h,
// frame/resources/ShellBarResources.h) and the page dispatch tells them apart.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t kIdrMenuIndicatorFigure = 26006;
inline constexpr std::uint32_t kIdrMenuKLineFigure = 26009;
inline constexpr std::uint32_t kIdrMenuOverlayFigure = 26080;
inline constexpr std::uint32_t IDR_CHART_PERIOD_MENU = 26033; // chart periods
