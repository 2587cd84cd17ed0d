// Pixel-space line geometry of the drawing tools: a line through two points (or a point and a
// slope), its crossings with another line and with a rectangle, and the pick test of a drawn
// segment. Results that go back to pixels are truncated toward zero.
#pragma once

#include "platform/paint/Geometry.h"

namespace plat {
class Archive;
}

class CMathLine {
public:
    CMathLine() = default;
    CMathLine(int x1, int y1, int x2, int y2);
    // A slope when isSlope is set, else an angle in radians.
    CMathLine(int x, int y, double value, bool isSlope);
    virtual ~CMathLine() = default;
    CMathLine(const CMathLine&) = default;
    CMathLine& operator=(const CMathLine&) = default;

    // The lines are rebuilt from their tools' handles: nothing is stored.
    virtual void Serialize(plat::Archive& ar);

    bool GetYAt(int x, int* y) const;
    bool GetXAt(int y, int* x) const;
    bool Intersect(const CMathLine& other, plat::Point* out) const;
    // The part of the infinite line inside the rectangle: 0, 1 or 2 points (first in
    // left/top, second in right/bottom).
    int ClipToRect(const plat::Rect& r, plat::Rect* out) const;
    // Signed perpendicular distance in pixels.
    int Distance(plat::Point p) const;
    bool IsNear(plat::Point p) const;

    plat::Point m_origin{0, 0};
    double m_slope = 0.0;
    bool m_bVertical = false;
};

class CMathBreakLine : public CMathLine {
public:
    CMathBreakLine() = default;
    CMathBreakLine(int x1, int y1, int x2, int y2) : CMathLine(x1, y1, x2, y2), m_segment{x1, y1, x2, y2} {}
    CMathBreakLine(plat::Point a, plat::Point b) : CMathBreakLine(a.x, a.y, b.x, b.y) {}

    plat::Rect& GetSegment() { return m_segment; }
    const plat::Rect& GetSegment() const { return m_segment; }
    bool IsEmpty() const
    {
        return m_segment.left == 0 && m_segment.top == 0 && m_segment.right == 0 && m_segment.bottom == 0;
    }
    // Near the line and within the segment's x range or y range.
    bool HitTest(plat::Point p) const;

    plat::Rect m_segment{0, 0, 0, 0};
};

// Whether a point (ex, ey) from an ellipse's centre lies within band pixels of the ellipse of
// half-axes a and b: outside the one shrunk by band, inside the one grown by it. Half-axes of
// band or less are never near (the shrunk ellipse does not exist).
bool IsNearEllipse(double ex, double ey, double a, double b, double band);

// The day (1-31) of the last Monday-to-Friday day of the month (1-12); 0 for another month.
// Calendar arithmetic only, no time zone.
int LastWeekdayOfMonth(int year, int month);
