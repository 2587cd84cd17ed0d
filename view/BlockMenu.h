// The block menu built from a block definition file: its sections as sub-menus, their keys as
// commands with consecutive ids.
#pragma once

#include <cstdint>
#include <string>

#include "host/CommandIds.h"
#include "platform/controls/Menu.h"

// Appends the sections of file (block.def when empty) to menu, the commands numbered from
// firstId; the next free id.
std::uint32_t FillBlockMenu(plat::Menu& menu, std::uint32_t firstId, const std::string& file = {});

class COstMenu;
namespace formula {
struct FormulaParamInfo;
}

// Block kinds of a lookup.
inline constexpr short kBlockMenuUserKind = 241;
inline constexpr short kBlockMenuSystemKind = 242;
// The fixed bases of a lookup, and the most system blocks a listing offers.
inline constexpr int kBlockMenuSystemLimit = 300;

// Builds the block entries of a menu (menu not null; firstId the base id: 26237, 26258 user
// blocks, 26265, 26566, 41223-41225 system blocks; mode 1 moves 26237 and 26265 to their second
// ranges), or, with a null menu, looks the command id firstId up among the user (kind 241) or
// system (242) blocks and names the request after it, applying the report-tab definition.
// checked: the entry with exactly that text is checked; section: only that section of the
// system blocks; file: the block definition file in the block folder ("block.def").
void FillBlockMenu(formula::FormulaParamInfo* request, plat::Menu* menu, std::uint32_t firstId, short kind,
                   const char* checked, int mode, const std::string& section, const std::string& file);
// The same for the makers' menu, whose separators carry the text "无" and whose system listing
// starts with "系统板块...".
void FillBlockMenu(formula::FormulaParamInfo* request, COstMenu* menu, std::uint32_t firstId, short kind,
                   const char* checked, int mode, const std::string& section, const std::string& file);
