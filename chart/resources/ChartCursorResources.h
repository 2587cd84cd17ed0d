// The chart figures' own cursors (the drag cursor of the figure drag tracker), drawn here and
// registered by id in the platform resource registry.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t kIdcChartDrag = 28563;

// Registers the cursors once (any later call does nothing).
void RegisterChartCursorResources();
