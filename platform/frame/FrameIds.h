// Command ids of the frames' standard commands (file, window list, print), with the values the
// system's menus and tool bars use.
#pragma once

#include <cstdint>

namespace plat {

inline constexpr std::uint32_t ID_FILE_NEW = 0xE100;
inline constexpr std::uint32_t ID_FILE_OPEN = 0xE101;
inline constexpr std::uint32_t ID_FILE_CLOSE = 0xE102;
inline constexpr std::uint32_t ID_FILE_SAVE = 0xE103;
inline constexpr std::uint32_t ID_FILE_SAVE_AS = 0xE104;
inline constexpr std::uint32_t ID_FILE_PRINT = 0xE107;
inline constexpr std::uint32_t ID_FILE_PRINT_DIRECT = 0xE108;
inline constexpr std::uint32_t ID_FILE_PRINT_PREVIEW = 0xE109;
inline constexpr std::uint32_t ID_FILE_MRU_FILE1 = 0xE110;
inline constexpr std::uint32_t ID_FILE_MRU_LAST = 0xE11F;
inline constexpr std::uint32_t ID_WINDOW_NEW = 0xE130;
inline constexpr std::uint32_t ID_NEXT_PANE = 0xE150;
inline constexpr std::uint32_t ID_PREV_PANE = 0xE151;
// The window-list items of the MDI frame's window menu: one id per child frame.
inline constexpr std::uint32_t AFX_IDM_FIRST_MDICHILD = 0xFF00;
inline constexpr int kMaxWindowListItems = 9;

}  // namespace plat
