// Switching the page-tab manager window's tab group: the window installs the switch when it
// exists; without one nothing switches.
#pragma once

#include <functional>
#include <string>

using TabGroupSwitch = std::function<int(const std::string& group, int flag)>;
// Set by the tab manager window while it exists (null: none).
void SetTabGroupSwitch(TabGroupSwitch fn);
bool HasTabManagerWindow();
// Loads and shows the group (flag 1 as the title buttons pass it); 0 without a tab manager.
int SwitchTabManagerGroup(const std::string& group, int flag);
