// The filters of Setting/FilterMenu.cfg: menu items, tool-bar buttons and market types that one
// installation leaves out.
#pragma once

#include "common/settings/FilterMenuPath.h"

#include <cstdint>
#include <string>

class CMainFrame;
namespace plat {
class Menu;
}

// 1 when the file exists (the three sections applied), 0 without main frame or file.
int ApplyFilterMenu(CMainFrame* frame);
// The removal of RemoveMenuItemByText on a given menu.
int RemoveMenuItemByTextIn(plat::Menu& menu, const std::string& text, int index);
// Section "工具条": 1, or 0 when the tool bar has no window or the file is missing.
int FilterToolBarButtons(CMainFrame* frame);
// Section "市场菜单": 1, or 0 when the file is missing.
int FilterMarketMenu();
// Takes the entries of the market categories without exchange tables out of the quote menu
// (the second top-level pop-up); the number removed.
int RemoveAbsentMarketMenus(plat::Menu& menu);
// The sub-type nibble of a market word.
inline int GetMarketSubType(std::uint16_t market) { return market & 0xF; }
