// The market menu ids and their shifted form in the program's menus.
#pragma once

#include <cstdint>

// The market menu ids 24100, 24200, 24300, 24310, 24400, 24410, 24500, 24600 and 24610 map
// to id + 5; other ids come back unchanged. The direction argument is kept for the callers.
std::uint32_t ShiftMarketCommandId(std::uint32_t id, int direction);
