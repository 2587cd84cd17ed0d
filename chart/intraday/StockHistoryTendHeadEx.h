// The head of one day of intraday data: its date, the answer's quote and other-data blocks and,
// for the days a multi-day page keeps, copies of that day's minute arrays.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "chart/intraday/TrendMinute.h"

struct StockHistoryTendHeadEx {
    static constexpr int kImageSize = 172;  // the record as the original kept it
    static constexpr int kQuoteBlockSize = 112;
    static constexpr int kOtherBlockSize = 24;
    static constexpr int kDefaultCount = 241;
    static constexpr int kSeriesCount = 5;

    std::int32_t date = 0;
    std::array<std::uint8_t, kQuoteBlockSize> quote{};
    std::int16_t count = kDefaultCount;
    std::array<std::uint8_t, kOtherBlockSize> other{};
    std::vector<TrendMinute> minutes;
    std::vector<std::int32_t> series[kSeriesCount];
    std::int32_t prevClose = 0;  // the day's previous close, from the head block

    // Copies `count` entries of each given array; a null array leaves that one empty.
    void SetArrays(const TrendMinute* minuteArray, const std::int32_t* const* arrays, int arrayCount);
    void FreeArrays();
};
