// The market pop-ups of the quote menus: the exchanges of a market word with their categories
// (BuildMarketMenu), the market types, the frame's market pop-up and the ranking menu.
#pragma once

#include "common/instruments/MarketCategoryMenu.h"

#include <cstdint>

#include <map>
#include <string>
#include <vector>

namespace plat {
class CmdUi;
class Menu;
class Window;
}


// The types of one market as menu entries (the 0x1140 pseudo-markets: types 30-35 of the
// Shanghai table); the selected market's entry is checked, excluded type nibbles or words are
// left out, and the command ids map to their market words when a map is given. 1 when an entry
// was appended.
int FillMarketTypeMenu(plat::Menu* menu, std::uint16_t market, int selected, const std::vector<int>* excluded,
                       int ignored, std::map<std::uint32_t, std::uint16_t>* commands);
// The market pop-up for the frame: the markets' types in groups, then the user blocks (kind
// 0x300) or system blocks (0x200, titled text) in a new column; the chosen command goes to the
// frame. 1.
int ShowMarketMenu(int kind, int x, int y, plat::Window* frame, const std::vector<int>& markets,
                   const std::vector<int>* excluded, const std::string& text);

// One item of the profile's "排名菜单项目": a 76-byte block of column, the two commands and
// their titles (GBK).
struct RankingMenuItem {
    std::int32_t columnId = 0;
    std::int32_t descendingCommand = 0;
    std::int32_t ascendingCommand = 0;
    std::string descendingTitle;
    std::string ascendingTitle;
};
// The items in key order, with their key index; unreadable blocks are left out.
std::vector<std::pair<int, RankingMenuItem>> ReadRankingMenuItems(int* keyCount = nullptr);
// The ranking menu: with an update object its entries replace the placeholder range in the menu
// being opened; without one a pop-up for the frame at (x, y). The frame's table ranking is
// checked. 0 without an active page, or (update form) without menu or items.
int BuildRankingMenu(int x, int y, plat::Window* frame, plat::CmdUi* update);
