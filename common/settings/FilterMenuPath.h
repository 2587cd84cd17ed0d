// The menu filter file Setting/FilterMenu.cfg.
#pragma once

#include <string>

std::string GetFilterMenuCfgPath();
