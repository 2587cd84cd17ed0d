// The frame's menu commands the controls send their frame themselves (the grid's zoom, back and
// company-information keys and clicks). They stand here, below the program, so the controls use
// them by name; host/CommandIds.h gives them to the program's folders with the others.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t kCmdZoomUnit = 29987;
inline constexpr std::uint32_t kCmdBack = 30009;
inline constexpr std::uint32_t kCmdStockInfo = 30014;
