// Market class of a market word, as the report grids key their tables.
#pragma once

#include <cstdint>

// market AND 0xFFF0 as a signed 16-bit value.
int16_t MarketClassOf(int market);
