// One star of the star-field chart: an instrument placed by two quote column values.
#pragma once

#include <cstdint>

#include "formula/engine/DoubleValue.h"

struct StockUserInfo;

// The quote column ids the star field treats apart.
inline constexpr int kStarColumnRise = 10057;        // 涨幅%
inline constexpr int kStarColumnPrice = 10049;       // 现价
inline constexpr int kStarColumnFloatA = 11157;      // 流通A股
inline constexpr int kStarColumnSharesB = 11155;     // B股
inline constexpr int kStarColumnVolume = 10051;      // 总手
inline constexpr int kStarColumnLastVolume = 10052;  // 现手
inline constexpr int kStarColumnBidAskDiff = 10072;  // 委差
inline constexpr int kStarColumnTotalShares = 11151; // 总股本(万)
// The rise limit the ranges of the rise column are held in.
inline constexpr double kStarRiseLimit = 11.1;
// Flag of the selected star.
inline constexpr std::uint16_t kStarSelected = 0x100;

struct StarFieldItem {
    formula::DoubleValue x{0.0};
    formula::DoubleValue y{0.0};
    std::uint32_t reserved = 0;
    std::uint8_t state = 0;  // 0 up or no quote, 1 down, 2 unchanged
    std::uint16_t flags = 0;
    StockUserInfo* stock = nullptr;  // not owned

    // Image of the chart image list: 91-93 by state, 94-96 when selected.
    int GetImageIndex() const
    {
        const int base = (flags & kStarSelected) ? 94 : 91;
        return state <= 2 ? base + state : 91;
    }
};
