// The switch of an intraday page's price axis between its own range and the fixed 10% scale.
#pragma once

#include <cstdint>

// The relative range of the fixed scale.
inline constexpr double kTrendFixedRange = 0.1;

// Value 2 with mode 1 saves the range and takes mode 2; value 2 while a range is saved takes
// mode 1 back with that range; otherwise mode 2 turns to 0 and any other mode takes the value.
// The range ends as 0.1 in mode 2, else 0 (except the restoring case).
void SetTrendScaleMode(double* range, std::uint8_t* mode, int value);
