// The categories of the exchanges a market word reaches, as menu items.
#pragma once

#include <cstdint>

namespace plat {
class Menu;
}

// Appends the categories (instrument types with instruments) of every exchange that the word
// reaches in the match mode (1 same category, 2 the word's exchange, 3 same class), with the
// types' command ids; a separator parts two exchanges. The word 0x4080 (the night sessions)
// reaches 0x4180, 0x4280 and 0x4380. The number of items appended, 0 when none.
int BuildMarketMenu(plat::Menu* menu, std::uint16_t market, int matchMode);
