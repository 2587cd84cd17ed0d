// The record a money-flow figure sends the pie panel with "OST Comm Data": its buy and sell
// amounts and their colours.
#pragma once

#include "platform/paint/Color.h"

#include <cstdint>

// Slices per side the pie keeps.
inline constexpr int kPieSlicesPerSide = 4;

// In-process only: it points into the sending figure, which keeps the amounts and colours alive
// while the message is sent.
struct PieChartUpdate {
    std::int32_t reserved = 0;
    std::int32_t slicesPerSide = kPieSlicesPerSide;
    const float* buy = nullptr;
    const float* sell = nullptr;
    std::int32_t reserved2 = 0;
    const plat::Color* buyColours = nullptr;
    const plat::Color* sellColours = nullptr;
    std::int32_t reserved3 = 0;
    std::int32_t reserved4 = 0;
};
