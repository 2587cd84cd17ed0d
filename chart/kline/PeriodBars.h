// The conversion of a data set's bars into bars of a period and multiple by the store's
// extraction (day bars into weeks, months and multiple days; minutes into longer minutes).
#pragma once

#include <cstdint>

class AnalisysObjData;

// Replaces the data set's current bars by the converted ones; false when nothing came out
// (the bars then stay as they were).
bool ConvertBarsToPeriod(AnalisysObjData* block, std::uint16_t unit, std::uint16_t multiple);
