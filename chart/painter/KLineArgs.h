// The argument records of the K-line bars loop, of the bar and curve hit tests and of one bar's
// drawing.
#pragma once

#include <cstdint>

#include "chart/figures/FigurePoints.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Geometry.h"
#include "platform/paint/Pen.h"

class CDragObjManager;
struct ColorProperty;
struct KLineStyleRecord;
struct StockDay;

// Flags of the curve hit tests.
inline constexpr unsigned kHitStickConnected = 0x1;
inline constexpr unsigned kHitStick = 0x2;
inline constexpr unsigned kHitStickAndLine = 0x8;
inline constexpr unsigned kHitNotTested = 0x10000;
inline constexpr unsigned kHitRangeBars = 0x40000;

// Style word bit of DrawCandle: a shaded body.
inline constexpr int kCandleStyleShaded = 0x200;

// The selected id of the K-line series.
inline constexpr std::int16_t kKLineSeriesId = 241;

struct KLineArgs {
    KLineStyleRecord* pStyle = nullptr;
    const BarPos* pX = nullptr;
    std::int32_t spareX[2] = {};
    const StockDay* pBars = nullptr;
    std::int32_t spareBars = 0;
    std::int32_t nFirst = 0;
    std::int32_t nCount = 0;
    std::int32_t nBarWidth = 0;
    const ColorProperty* pRiseLine = nullptr;
    const ColorProperty* pFallLine = nullptr;
    const ColorProperty* pRiseFill = nullptr;
    const ColorProperty* pFallFill = nullptr;
};

// One element of a curve's value series: the value and its draw record.
struct CurveValue {
    double dValue = 0.0;
    const void* pRecord = nullptr;
};

// One element of a range series (40 bytes in memory in the original): low and high.
struct CurveRange {
    std::int32_t spare[2] = {};
    std::int32_t nLow = 0;
    std::int32_t nHigh = 0;
};

// The group record of grouped bars: the offset between the members of a group.
struct CurveGroup {
    std::int16_t spare = 0;
    std::int32_t nMemberOffset = 0;
};

struct HitArgs {
    std::uint32_t dwFlags = 0;
    plat::Point pt;
    const BarPos* pX = nullptr;
    std::int32_t nXCount = 0;
    // HitTestKLine: StockDay bars; HitTestCurve: CurveValue elements.
    const void* pValues = nullptr;
    std::int32_t nFirst = 0;
    std::int32_t nEnd = 0;
    const CurveRange* pRanges = nullptr;
    std::int32_t nBarWidth = 0;
    std::int16_t nId = 0;
    std::int32_t nRectArg = 0;
    const CurveGroup* pGroup = nullptr;
};

struct KLineBarRequest {
    KLineStyleRecord* pStyle = nullptr;
    const StockDay* pBar = nullptr;
    CDragObjManager* pGroup = nullptr;
    std::int32_t nVisibleFirst = 0;
    std::int32_t nVisibleLast = 0;
    std::int32_t bUp = 0;
    std::int32_t nIndex = 0;
    std::int32_t x = 0;
    std::int32_t yHigh = 0;
    std::int32_t yLow = 0;
    plat::Rect rcBody;
    const plat::Pen* pUpPen = nullptr;
    const plat::Brush* pUpBrush = nullptr;
    const plat::Pen* pDownPen = nullptr;
    const plat::Brush* pDownBrush = nullptr;
};
