// The shell's resources beside the main menu: the installed version text, the tray menu and
// the drawing-tools bar's strip.
#pragma once

#include <cstdint>
#include <vector>

// The tray icon's right-click menu "POPOPEN" and its commands.
inline constexpr std::uint32_t IDR_TRAY_MENU = 10363;
inline constexpr std::uint32_t kCmdTrayOpenMini = 30083;
inline constexpr std::uint32_t kCmdTrayOpenMain = 30081;
inline constexpr std::uint32_t kCmdTrayExit = 30082;

// The commands of the drawing-tools bar's tiles (bitmap 10162), in order.
const std::vector<std::uint32_t>& DrawToolBarCommands();

// Registers them once (RegisterAppResources calls it).
void RegisterShellResources();
