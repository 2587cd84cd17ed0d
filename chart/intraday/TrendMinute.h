// One minute (or tick) slot of an intraday page and the data record the page hands its figures.
#pragma once

#include <cstdint>

// In memory only: the price, the info-mine flag, the tick stamp and the info-mine day record.
struct TrendMinute {
    std::int32_t price = 0;
    std::int16_t flags = 0;
    std::int32_t stamp = 0;             // TICK pages: minute index x 100 + second
    const void* dayEntry = nullptr;     // the info-mine day record of the minute, not owned
};

// Flag of TrendMinute::flags: an info mine falls on the minute.
inline constexpr std::int16_t kTrendMinuteInfoMine = 0x1;

// What a page hands an intraday figure: the filled count, the first changed index, the base
// and extreme prices (0 for none) and up to four array slots whose meaning each figure names.
struct TrendDataRecord {
    static constexpr int kSlots = 4;
    std::uint32_t count = 0;
    std::int32_t first = 0;
    std::int32_t base = 0;
    std::int32_t highest = 0;
    std::int32_t lowest = 0;
    std::int32_t arrays = 0;
    const void* pArrays[kSlots] = {};
};
