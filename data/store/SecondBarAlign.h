// Where a bar of second data ends, from the trading periods of the instrument's type.
#pragma once

#include <cstdint>

struct MarketTypeEntry;

// The bar of length seconds that holds time: false without a type entry or when no trading
// period holds the time (a period holds it from two minutes before its open to its close).
// Otherwise periodStart is the time's date at the period's open, elapsed the seconds since
// then, barEnd periodStart + length × (elapsed / length + 1), not later than the close.
bool AlignSecondBar(const MarketTypeEntry* type, int length, int64_t* elapsed, int64_t* periodStart,
                    int64_t time, int64_t* barEnd);
