// The plain records of the time-axis figures: bar positions, data points and line segments.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/paint/Geometry.h"

// Size of one minute record: int32 price, uint16 flags, 4 further bytes.
inline constexpr int kMinuteRecordSize = 10;

// The device x of a bar's centre and the bar's index.
struct BarPos {
    float x = 0.0f;
    std::int32_t index = 0;
};

// A point in data terms: x a date or bar position, y a value.
struct CDoublePoint {
    double x = 0.0;
    double y = 0.0;
};

// A pixel rectangle with the two data points of its corners.
struct LineSegment {
    plat::Rect pixels;
    CDoublePoint first;
    CDoublePoint second;
};

// A figure's bar spacing: a mode, a value and a further record of the same kind.
struct BarSpacing {
    std::int32_t mode = 0;
    double value = 0.0;
    std::unique_ptr<BarSpacing> next;
};

// Position and value of the largest or smallest element of a scan.
struct RangeHit {
    std::int32_t index = -1;
    double value = 0.0;
};
