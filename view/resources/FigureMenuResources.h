// The pop-up menus of chart figures and the one-item intraday tab menu, registered by id.
#pragma once

#include "chart/resources/FigureMenuIds.h"

#include <cstdint>

inline constexpr std::uint32_t kIdrMenuIntradayTabs = 31907;

// Registers the menus once (any later call does nothing).
void RegisterFigureMenuResources();
