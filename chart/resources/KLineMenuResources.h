// The K-line figure's own menus: the value axis (26010, on an intraday view 26011) and the
// drawn line (26015), and the finance-indicator page's menu (26034), registered by id in the
// platform resource registry.
#pragma once

#include "host/CommandIds.h"

#include <cstdint>

inline constexpr std::uint32_t kIdrKLineAxisMenu = 26010;
inline constexpr std::uint32_t kIdrKLineTrendAxisMenu = 26011;
inline constexpr std::uint32_t kIdrKLineDrawLineMenu = 26015;
inline constexpr std::uint32_t kIdrKLineFinancePageMenu = 26034;

// Registers them once (any later call does nothing).
void RegisterKLineMenuResources();
