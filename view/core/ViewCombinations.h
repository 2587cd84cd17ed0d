// The view combinations: the key names of the profile section "我的收藏夹" of the application
// profile, in file order.
#pragma once

#include <string>
#include <vector>

// The names; when none is "缺省", "缺省"="VOL;MACD" is written first and the list read again.
std::vector<std::string> ReadViewCombinations();
