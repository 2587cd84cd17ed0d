// What the technique drawing of one formula line is handed: its values, positions, colours and
// group, with the style-word bits and the draw-record kinds it reads.
#pragma once

#include <cstdint>

#include "chart/figures/FigurePoints.h"

namespace formula {
struct DoubleValue;
}
struct ColorProperty;

// Draw-style bits of a formula line besides the keyword bits of the formula library: the line
// carries draw records, shaded sticks and bars, a zero line, shaded blocks between points.
inline constexpr std::uint32_t kTechRecords = 0x100;
inline constexpr std::uint32_t kTechShaded = 0x200;
inline constexpr std::uint32_t kTechZeroLine = 0x1000;
inline constexpr std::uint32_t kTechShadedBlocks = 0x8000;

// The pen style of a line entry that asks for volume-style bars.
inline constexpr std::int32_t kTechVolumePenStyle = -100;

// Kinds of draw record.
enum TechRecordKind : std::uint8_t {
    kRecIcon = 1,
    kRecSegment = 2,
    kRecText = 3,
    kRecPolyline = 4,
    kRecStick = 5,
    kRecLineCircle = 6,
    kRecBuySell = 7,
    kRecSlope = 8,
    kRecProfile = 9,
    kRecRay = 10,
    kRecCandle = 11,
    kRecPicture = 13,
    kRecGradient = 14,
    kRecText15 = 15,
    kRecBand = 16,
    kRecVertical = 17,
    kRecArea = 18,
    kRecOrderBars = 19,
    kRecBackground = 21,
    kRecPrevSegment = 22,
    kRecFixedText = 23,
};

// Lines drawn side by side: the member count and the width of one member in pixels.
struct TechGroup {
    std::int16_t nMembers = 0;
    std::int16_t nMemberWidth = 0;
};

// The figure's auxiliary elements, one per bar of its K-line data.
struct TechAuxArray {
    const formula::DoubleValue* pValues = nullptr;
    std::int32_t nCount = 0;
};

struct TechDrawRequest {
    std::uint32_t dwStyle = 0;
    const BarPos* pX = nullptr;
    std::int32_t nBarBase = 0;
    std::int32_t nXCount = 0;
    // The line's elements; a record hangs on an element through its handle.
    const formula::DoubleValue* pValues = nullptr;
    std::int32_t nStart = 0;
    std::int32_t nCount = 0;
    float fBarWidth = 0.0f;
    float fBarSpace = 0.0f;
    const ColorProperty* pLine = nullptr;
    const ColorProperty* pRiseLine = nullptr;
    const ColorProperty* pFallLine = nullptr;
    const ColorProperty* pRiseFill = nullptr;
    const ColorProperty* pFallFill = nullptr;
    std::int32_t nGroupIndex = 0;
    const TechGroup* pGroup = nullptr;
    const TechAuxArray* pAux = nullptr;
    const void* pSpare = nullptr;
};

// The x descriptor handed to the order bars: the current x element and the bar base.
struct TechXRef {
    const BarPos* pX = nullptr;
    std::int32_t nBarBase = 0;
};

// The value descriptor: the current value element and the end of the drawn range.
struct TechValueRef {
    const formula::DoubleValue* pValue = nullptr;
    std::int32_t nEnd = 0;
};
