// The menus of indicator groups and market types that the XP tool-bar buttons open.
#pragma once

#include "host/CommandIds.h"
#include "platform/controls/Menu.h"

// The settings file of the indicator groups (in the settings folder).
inline constexpr const char* kTechListFile = "TechList.ini";

// TRUE. Kind 30049: FillMarketTypeMenu. Otherwise one item "key\tformula" per key of the
// group's section whose value is not empty, with command ids 1, 2, 3, ... in key order.
bool FillIndicatorMenu(plat::Menu& menu, int kind);
// One item per named market type of the exchanges 0x2100 and 0x2200, with the types' command
// ids; FALSE when either exchange is missing from the stock table.
bool FillMarketTypeMenu(plat::Menu& menu);
// Appends the named market types of one market's exchange with their command ids; FALSE when
// the exchange is missing from the stock table.
bool AppendMarketTypeItems(plat::Menu& menu, int market);
