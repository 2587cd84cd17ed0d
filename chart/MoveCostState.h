// The program-wide state of the moving cost distribution the K-line page keeps.
#pragma once

#include <cstdint>

struct MoveCostState {
    static constexpr std::int32_t kDefaultFallbackBars = 500;

    std::uint8_t bComputed = 0;
    // The window length when the instrument has no finance data.
    std::int32_t nFallbackBars = kDefaultFallbackBars;
    // The largest row total of the distribution.
    double dMaxRow = 0.0;

    bool IsComputed() const { return bComputed != 0; }
};

// The one state of the program.
MoveCostState& GetMoveCostState();
