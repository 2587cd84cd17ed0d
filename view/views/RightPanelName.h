// The names of the right-hand panel tabs, short (the tab strip) and long (menus).
#pragma once

#include <string>

// Empty for an id without a name.
std::string GetRightPanelName(int id, bool shortForm);
