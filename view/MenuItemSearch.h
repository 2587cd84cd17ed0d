// Finding a menu item by the text it shows.
#pragma once

#include <string>

namespace plat {
class Menu;
}

// The position of the first item whose trimmed text contains text; with descend the search goes
// into sub-menus after an item's own text and returns the position found there. -1 when none.
int FindMenuItemByText(const plat::Menu* menu, const std::string& text, bool descend);
// With exact the trimmed text must equal text, else contain it; -1 when none.
int FindMenuItemByText(const plat::Menu* menu, const std::string& text, bool exact, bool descend);
// The sub-menu at the first position whose trimmed text equals text; null when none.
plat::Menu* FindSubMenuByText(const plat::Menu* menu, const std::string& text);
