// The info-mine list of an instrument's day: day entries, each with its items.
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
