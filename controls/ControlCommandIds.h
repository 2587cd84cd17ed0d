// The frame's menu commands the controls send their frame themselves (the grid's zoom, back and
// company-information keys and clicks) and the edit commands their lists' editors take. They
// stand here, below the program, so the controls use them by name; host/CommandIds.h gives them
// to the program's folders with the others.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t kCmdZoomUnit = 29987;
inline constexpr std::uint32_t kCmdBack = 30009;
inline constexpr std::uint32_t kCmdStockInfo = 30014;
inline constexpr std::uint32_t kCmdCopy = 57634;
inline constexpr std::uint32_t kCmdEditCut = 57635;
inline constexpr std::uint32_t kCmdEditPaste = 57637;
inline constexpr std::uint32_t kCmdEditUndo = 57643;
