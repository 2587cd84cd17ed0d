// The shell's resources beside the main menu: the installed version text and the tray menu.
#pragma once

#include <cstdint>

// The tray icon's right-click menu "POPOPEN" and its commands.
inline constexpr std::uint32_t IDR_TRAY_MENU = 10363;
inline constexpr std::uint32_t kCmdTrayOpenMini = 30083;
inline constexpr std::uint32_t kCmdTrayOpenMain = 30081;
inline constexpr std::uint32_t kCmdTrayExit = 30082;

// Registers them once (RegisterAppResources calls it).
void RegisterShellResources();
