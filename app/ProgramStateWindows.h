// The state file's facts about the windows: the main window's place and show state, its caption
// and caption buttons on the screen, the active window and the commentary notice.
#pragma once

#include <string>
#include <utility>
#include <vector>

// Key and value pairs, in a fixed order.
std::vector<std::pair<std::string, std::string>> DescribeWindowsState();
