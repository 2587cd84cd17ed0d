// The shell's resources beside the main menu: the installed version text, the tray menu and
// the drawing-tools bar's strip.
#pragma once

#include "host/CommandIds.h"

#include <cstdint>
#include <vector>

// The tray icon's right-click menu "POPOPEN" and its commands.
inline constexpr std::uint32_t IDR_TRAY_MENU = 10363;

// The commands of the drawing-tools bar's tiles (bitmap 10162), in order.
const std::vector<std::uint32_t>& DrawToolBarCommands();

// Registers them once (RegisterAppResources calls it).
void RegisterShellResources();
