// The K-line style record of a main-chart style: its flags, its bar form and the per-paint state
// of the forms that carry one from bar to bar.
#pragma once

#include "host/CommandIds.h"

#include <cstdint>

struct ColorProperty;

// Flag word bits.
inline constexpr std::uint32_t kKLineNoExtremes = 0x2000;
inline constexpr std::uint32_t kKLineNoEventMarks = 0x80000000;

struct KLineStyleRecord {
    std::uint32_t dwFlags = 0;
    std::int32_t nFormId = kCmdKLine;
    // The pen slot the bars loop fills before each extreme label (the rise or fall line).
    const ColorProperty* pExtremePen = nullptr;
    // "CLOSE": the last point, both -1 when none is kept.
    std::int32_t nCloseX = -1;
    std::int32_t nCloseY = -1;
    // "TWR": direction of the last block (-1 none, 1 up, 0 down), its top and bottom.
    std::int32_t nTowerDir = -1;
    std::int32_t nTowerTop = 0;
    std::int32_t nTowerBottom = 0;
    // "CNDEQV" and "NEWPRICE": the largest volume of the data.
    double dMaxVolume = 0.0;

    // Forgets the state of the forms before a paint.
    void ResetFormState()
    {
        nCloseX = nCloseY = -1;
        nTowerDir = -1;
        nTowerTop = nTowerBottom = 0;
    }
};
