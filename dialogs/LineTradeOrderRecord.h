// One stored line-trading order (a record of the instrument's <code>.exchange file): the bytes
// as stored, and the line's segment read from them.
#pragma once

#include <array>
#include <cstdint>
#include <span>

struct LineTradeOrderRecord {
    static constexpr int kSize = 17516;
    // The line's segment: four int32 pixels, then four doubles (two data points).
    static constexpr int kSegmentOffset = 16944;
    static constexpr int kSegmentSize = 48;
    static_assert(kSegmentOffset + kSegmentSize <= kSize);
    static_assert(kSegmentSize == 4 * 4 + 4 * 8);

    std::array<std::uint8_t, kSize> bytes{};

    // False (and the record left as it was) unless exactly kSize bytes are given.
    bool Assign(std::span<const std::uint8_t> data);
    // The segment fields: left, top, right, bottom; first x, first y, second x, second y.
    void GetSegment(std::int32_t pixels[4], double points[4]) const;
    void SetSegment(const std::int32_t pixels[4], const double points[4]);
};
