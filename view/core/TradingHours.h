// Summer and winter trading hours of foreign markets from Setting/InfoTree.ini, one record per
// market class for the whole run. UI thread only.
#pragma once

#include "common/instruments/MarketRecord.h"

#include <array>
#include <cstdint>

struct stuWinterSummer {
    static constexpr int kTypes = 16;
    std::int32_t valid = 0;
    std::int16_t marketClass = 0;
    std::int32_t typeCount = 0;
    std::int32_t startMonth = 0;
    std::int32_t startWeek = 0;
    std::int32_t startDay = 0;
    std::int32_t endMonth = 0;
    std::int32_t endWeek = 0;
    std::int32_t endDay = 0;
    std::array<MarketTypeEntry, kTypes> summer;
    std::array<MarketTypeEntry, kTypes> winter;
};

// Loads the record of the market's class unless one is loaded already.
void LoadWinterSummer(std::uint16_t market);
// The record of the market's class, null when none was loaded.
const stuWinterSummer* FindWinterSummer(std::uint16_t market);
// 1 summer, 2 winter, 0 not applicable (no date, no valid record, no rule).
int IsSummerTime(std::uint16_t market, std::uint32_t packedDate);
// The change date of (year, month, week, day of week 1 = Sunday) at 00:00 market time; -1 when
// the day of week is outside 1-7 or the month outside 1-12.
std::int64_t SummerChangeDate(int year, int month, int week, int dayOfWeek);
// Forgets every record (tests; a changed InfoTree.ini is read again).
void ResetWinterSummerForTests();
