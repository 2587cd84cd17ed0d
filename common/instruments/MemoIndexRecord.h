// One record of a per-instrument memo index file Memo/<code>/<code>.idx.
#pragma once

#include <array>
#include <cstdint>

// The notes feature owns the layout; here it is carried whole.
struct MemoIndexRecord {
    static constexpr int kImageSize = 335;
    std::array<uint8_t, kImageSize> bytes{};
};
