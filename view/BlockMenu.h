// The block menu built from a block definition file: its sections as sub-menus, their keys as
// commands with consecutive ids.
#pragma once

#include <cstdint>
#include <string>

#include "platform/controls/Menu.h"

// Appends the sections of file (block.def when empty) to menu, the commands numbered from
// firstId; the next free id.
std::uint32_t FillBlockMenu(plat::Menu& menu, std::uint32_t firstId, const std::string& file = {});
