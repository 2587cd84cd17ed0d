// The day of one index on a page of several indexes: its minutes, volumes and counts.
#pragma once

#include <cstdint>
#include <vector>

#include "chart/intraday/IndexMinute.h"

struct IndexMinuteSeries {
    std::int32_t lastTotal = 0;  // cumulative volume of the last applied minute
    std::int32_t prevClose = 0;
    int count = 0;
    std::vector<IndexMinute> minutes;
    std::vector<std::int32_t> volumes;  // empty on pages without volume panes
    int capacity = 0;
};
