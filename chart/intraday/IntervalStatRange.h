// The interval statistics record a figure fills for the statistics dialog (the least of it the
// intraday price figure writes).
#pragma once

#include <cstdint>

#include "common/instruments/CodeInfo.h"

struct IntervalStatSummary {
    CodeInfo code;
    std::int32_t count = 0;
    std::int32_t open = 0;
    std::int64_t openTime = 0;
    std::int32_t high = 0;
    std::int64_t highTime = 0;
    std::int32_t low = 0;
    std::int64_t lowTime = 0;
    std::int32_t close = 0;
    std::int64_t closeTime = 0;
    std::int32_t reference = 0;
};

struct IntervalStatRange {
    std::int32_t startDate = -1;
    std::int32_t endDate = -1;
    std::uint8_t reserved[16] = {};
    std::uint32_t startIndex = 0;
    std::int32_t endIndex = 0;
    std::uint8_t wholeWindow = 0;
    IntervalStatSummary summary;
    double totalAmount = 0.0;
    double totalVolume = 0.0;
    double closeSum = 0.0;
    double shares = 0.0;
};
