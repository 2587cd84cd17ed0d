// The main program's own resources: the main menu, accelerators, title strings, the
// application icon and the image strip of the hidden tool bar.
#pragma once

#include "common/resources/CommonResources.h"
#include "host/CommandIds.h"

#include <cstdint>
#include <vector>

inline constexpr std::uint32_t IDR_MAINFRAME = 128;         // accelerators, title string
inline constexpr std::uint32_t IDR_HALDENTYPE = 129;        // the page templates
inline constexpr std::uint32_t IDR_MAIN_MENU = 24105;       // the market menu, shifted
inline constexpr std::uint32_t IDS_CLIENT_TITLE = 26113;
inline constexpr std::uint32_t IDR_HIDDEN_TOOLBAR = 26151;
// Tiles of the hidden tool bar's strip and its transparent colour RGB(192,192,192).
inline constexpr int kToolBarTileWidth = 16;
inline constexpr int kToolBarTileHeight = 15;
inline constexpr std::uint8_t kToolBarMaskGrey = 192;

// The command of each tile of the hidden tool bar's strip, in order.
const std::vector<std::uint32_t>& HiddenToolBarCommands();

// Registers the resources once (later calls do nothing).
void RegisterAppResources();

// The skin menu of the caption buttons: one pop-up with the two colour templates.
inline constexpr std::uint32_t IDR_SKIN_MENU = 24704;
