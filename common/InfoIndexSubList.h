// The info-mine list of an instrument's day: day entries, each with its items (256-byte info
// index records: date at byte 3, time hhmmss at byte 7, title from byte 11).
#pragma once

#include <cstdint>
#include <vector>

struct InfoIndexSubList {
    struct Item {
        std::int32_t time = 0;  // hhmmss
        std::vector<std::uint8_t> bytes;
    };
    struct DayEntry {
        std::int32_t date = 0;
        std::vector<Item> items;
    };
    std::vector<DayEntry> days;
};
