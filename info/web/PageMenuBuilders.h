// The menus that page menu areas outside main-menu mode open, chosen by the area's name.
#pragma once

#include <string>

class CSelfMenuManager;

// Each shows its FilterMenu.cfg menu at the screen point (the pop-up link commands fill them
// in; until then they show nothing and answer 0).
int ShowLayoutMenu(CSelfMenuManager* manager, int x, int y, const std::string& section);
int ShowCommandMenu(CSelfMenuManager* manager, int x, int y, const std::string& section);
int ShowPeriodMenu(CSelfMenuManager* manager, int x, int y, const std::string& section);
