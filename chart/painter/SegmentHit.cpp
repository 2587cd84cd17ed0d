// Hit tests of a point against a segment.
#include "chart/painter/SegmentHit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

bool IsNearEndPoint(plat::Point a, plat::Point b, plat::Point p)
{
    const auto near = [&p](plat::Point q) { return std::abs(p.x - q.x) < 2 && std::abs(p.y - q.y) < 2; };
    return near(a) || near(b);
}

bool IsNearSegment(plat::Point a, plat::Point b, plat::Point p)
{
    if (IsNearEndPoint(a, b, p))
        return true;
    if (a.x > b.x)
        std::swap(a, b);
    if (p.x < a.x || p.x > b.x)
        return false;
    if (a.x != b.x) {
        // In single precision, as the hit bands were tuned with.
        const float slope = float(b.y - a.y) / float(b.x - a.x);
        const float y = float(a.y) + float(p.x - a.x) * slope;
        return std::fabs(y - float(p.y)) < 8.0f;
    }
    // A vertical segment may come either way up.
    return std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
}
