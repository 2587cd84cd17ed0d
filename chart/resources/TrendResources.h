// The intraday page's own resources: its cursor over the figures, the period-statistics menu
// and the menu of order-book lines, registered by id in the platform resource registry.
#pragma once

#include "host/CommandIds.h"

#include <cstdint>

inline constexpr std::uint32_t kIdcTrendCursor = 28550;
inline constexpr std::uint32_t kIdrTrendStatsMenu = 26005;
inline constexpr std::uint32_t kIdrTrendLineMenu = 10189;

// Registers them once (any later call does nothing).
void RegisterTrendMenuResources();
