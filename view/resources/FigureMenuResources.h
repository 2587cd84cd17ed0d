// The pop-up menus of chart figures and the one-item intraday tab menu, registered by id.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t kIdrMenuIndicatorFigure = 26006;
inline constexpr std::uint32_t kIdrMenuKLineFigure = 26009;
inline constexpr std::uint32_t kIdrMenuOverlayFigure = 26080;
inline constexpr std::uint32_t kIdrMenuIntradayTabs = 31907;

// Registers the menus once (any later call does nothing).
void RegisterFigureMenuResources();
