// Hit tests of a point against the end points of a segment and against the segment itself.
#pragma once

#include "platform/paint/Geometry.h"

// P lies less than 2 pixels from A, or from B, in both x and y.
bool IsNearEndPoint(plat::Point a, plat::Point b, plat::Point p);
// P is near an end point, or within the segment's x range and less than 8 pixels from its y
// there (a vertical segment: between its end points).
bool IsNearSegment(plat::Point a, plat::Point b, plat::Point p);
