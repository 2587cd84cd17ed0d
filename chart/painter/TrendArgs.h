// The argument records of the intraday price and average lines and of the stick series.
#pragma once

#include <cstdint>

#include "chart/figures/FigurePoints.h"

class CKtBaseDC;
struct ColorProperty;

// Flag of TrendLineArgs::dwFlags: continue the line to the plot's right edge.
inline constexpr std::uint32_t kTrendExtendRight = 0x20000000;
// Flag of a minute record: an event icon follows the minute.
inline constexpr std::uint16_t kMinuteEventIcon = 0x1;

struct TrendLineArgs {
    std::uint32_t dwFlags = 0;
    const BarPos* pX = nullptr;
    std::int32_t spareX[2] = {};
    // The price line: minute records of kMinuteRecordSize bytes; the average line: int32 values.
    const void* pItems = nullptr;
    std::int32_t spareItems = 0;
    std::int32_t nCount = 0;
    std::int32_t nMax = 0;
    std::int32_t nMin = 0;
    const ColorProperty* pLine = nullptr;
    std::uint32_t nMarkColor = 0;
    std::int32_t nLegendRow = 0;
    const char* pszLegend = nullptr;
    CKtBaseDC* pDC = nullptr;
};

struct StickArgs {
    std::uint32_t dwFlags = 0;
    const BarPos* pX = nullptr;
    std::int32_t spareX[2] = {};
    // DrawVolumeBars: minute records; DrawVolumeBarsEx: int32 prices; null for none.
    const void* pPrices = nullptr;
    std::int32_t sparePrices[2] = {};
    const std::int32_t* pValues = nullptr;
    std::int32_t spareValues = 0;
    std::int32_t nCount = 0;
    std::int32_t nMax = 0;
    std::int32_t nMin = 0;
    const ColorProperty* pUp = nullptr;
    const ColorProperty* pDown = nullptr;
    std::int32_t spare[3] = {};
    CKtBaseDC* pDC = nullptr;
};

struct CenteredStickArgs {
    std::uint32_t dwFlags = 0;
    const BarPos* pX = nullptr;
    std::int32_t spareX[2] = {};
    const std::int32_t* pValues = nullptr;
    std::int32_t spareValues = 0;
    std::int32_t nCount = 0;
    std::int32_t nMax = 0;
    std::int32_t nScratch = 0;  // overwritten by the drawing
    const ColorProperty* pUp = nullptr;
    const ColorProperty* pDown = nullptr;
    std::int32_t spare[2] = {};
};
