// The menus that page menu areas outside main-menu mode open, chosen by the area's name.
#pragma once

#include <string>

class CSelfMenuManager;

// Each shows the menu of the FilterMenu.cfg section's non-empty values through the manager and
// carries out the choice for the current child frame: layouts (ids 1.., then "保存" 40504),
// commands (the keys are the ids), periods ("text,mode,argument": mode 1 a command, else the
// chart switch ",ARGUMENT"). 1, but the command and period menus answer 0 when an item was
// chosen and there is no child frame to take it.
int ShowLayoutMenu(CSelfMenuManager* manager, int x, int y, const std::string& section);
int ShowCommandMenu(CSelfMenuManager* manager, int x, int y, const std::string& section);
int ShowPeriodMenu(CSelfMenuManager* manager, int x, int y, const std::string& section);
