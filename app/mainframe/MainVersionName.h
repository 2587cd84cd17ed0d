// The main program's version name, as the caption and the version file show it.
#pragma once

#include <string>

// Key "版本名称" of section "主程序版本名称" of the advance file, else string 128 (the product name).
std::string GetMainVersionName();
