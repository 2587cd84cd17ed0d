// The program's top-level windows, for code that describes what the program shows.
#pragma once

#include <vector>

#include "platform/ui/Messages.h"

namespace plat {

// Every top-level window of this process, oldest first.
std::vector<WindowId> topLevelWindows();

}  // namespace plat
