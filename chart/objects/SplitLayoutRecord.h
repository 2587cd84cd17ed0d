// The split-layout record of the technical-analysis page and of the split dialog.
#pragma once

#include <array>
#include <cstdint>

struct SplitLayoutRecord {
    static constexpr int kSize = 16475;
    static constexpr int kFirstValueOffset = 15451;  // i32, starts at 0
    static constexpr int kSecondValueOffset = 15455; // i32, starts at 255
    static constexpr std::int32_t kSecondValueStart = 255;

    std::array<std::uint8_t, kSize> bytes{};

    std::int32_t GetInt(int offset) const;
    void SetInt(int offset, std::int32_t value);
};

// Zeroes all bytes and sets the two starting values.
void InitSplitLayoutRecord(SplitLayoutRecord& record);
