// The visible-column marks of a quote grid record: twelve 16-bit marks, 0 for none.
#pragma once

#include <array>
#include <cstdint>

struct ColumnMarkRecord {
    static constexpr int kMarkCount = 12;
    std::array<std::int16_t, kMarkCount> marks{};

    // With other: some position holds the same non-zero mark in both; without: any mark is set.
    bool HasCommonColumnMark(const ColumnMarkRecord* other) const;
};
