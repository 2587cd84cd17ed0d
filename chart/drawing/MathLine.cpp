#include "chart/drawing/MathLine.h"

#include "platform/base/Archive.h"
#include "platform/base/Time.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kMathLineNearPixels = 3;

bool MathLineBetween(int v, int a, int b) { return v >= std::min(a, b) && v <= std::max(a, b); }

// Far-off lines and points give values beyond int: they stop at its ends (NaN gives 0).
int MathLineToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return int(v);
}

} // namespace

CMathLine::CMathLine(int x1, int y1, int x2, int y2) : m_origin{x1, y1}
{
    if (x1 == x2) {
        m_bVertical = true;
        m_slope = DBL_MAX;
    } else {
        m_slope = (double(y2) - y1) / (double(x2) - x1);
    }
}

CMathLine::CMathLine(int x, int y, double value, bool isSlope) : m_origin{x, y}
{
    m_slope = isSlope ? value : std::tan(value);
    m_bVertical = m_slope == DBL_MAX;
}

bool CMathLine::GetYAt(int x, int* y) const
{
    if (m_bVertical)
        return false;
    if (y)
        *y = MathLineToInt((double(x) - m_origin.x) * m_slope + m_origin.y);
    return true;
}

bool CMathLine::GetXAt(int y, int* x) const
{
    if (m_bVertical) {
        if (x)
            *x = m_origin.x;
        return true;
    }
    if (m_slope == 0.0)
        return false;
    if (x)
        *x = MathLineToInt((double(y) - m_origin.y) / m_slope + m_origin.x);
    return true;
}

bool CMathLine::Intersect(const CMathLine& other, plat::Point* out) const
{
    if (m_bVertical != other.m_bVertical) {
        const CMathLine& vertical = m_bVertical ? *this : other;
        const CMathLine& slanted = m_bVertical ? other : *this;
        const int x = vertical.m_origin.x;
        int y = 0;
        slanted.GetYAt(x, &y);
        if (out)
            *out = {x, y};
        return true;
    }
    if (m_bVertical || m_slope == other.m_slope)
        return false;
    const double x1 = m_origin.x, y1 = m_origin.y, k1 = m_slope;
    const double x2 = other.m_origin.x, y2 = other.m_origin.y, k2 = other.m_slope;
    const double x = ((y2 - y1) + (k1 * x1 - k2 * x2)) / (k1 - k2);
    const double y = (x - x1) * k1 + y1;
    if (out)
        *out = {MathLineToInt(x), MathLineToInt(y)};
    return true;
}

int CMathLine::ClipToRect(const plat::Rect& r, plat::Rect* out) const
{
    if (m_slope == 0.0) {
        if (m_origin.y < r.top || m_origin.y > r.bottom)
            return 0;
        if (out)
            *out = {r.left, m_origin.y, r.right, m_origin.y};
        return 2;
    }
    if (m_bVertical) {
        if (m_origin.x < r.left || m_origin.x > r.right)
            return 0;
        if (out)
            *out = {m_origin.x, r.top, m_origin.x, r.bottom};
        return 2;
    }
    // The second point is the first accepted one that differs from the first, so a line
    // entering at a corner keeps its far end; a line touching only a corner keeps two equal points.
    plat::Point p1{0, 0}, p2{0, 0};
    int n = 0;
    bool distinct = false;
    auto accept = [&](plat::Point p) {
        if (n == 0)
            p1 = p;
        else if (!distinct && !(p == p1)) {
            p2 = p;
            distinct = true;
        } else if (!distinct)
            p2 = p;
        ++n;
    };
    int v = 0;
    if (GetYAt(r.left, &v) && MathLineBetween(v, r.top, r.bottom))
        accept({r.left, v});
    if (GetXAt(r.top, &v) && MathLineBetween(v, r.left, r.right))
        accept({v, r.top});
    if (GetYAt(r.right, &v) && MathLineBetween(v, r.top, r.bottom))
        accept({r.right, v});
    // The lower bound is exclusive on the bottom edge only.
    if (GetXAt(r.bottom, &v) && v > std::min(r.left, r.right) && v <= std::max(r.left, r.right))
        accept({v, r.bottom});
    if (n == 0) {
        if (out)
            *out = {0, 0, 0, 0};
        return 0;
    }
    if (out)
        *out = n == 1 ? plat::Rect{p1.x, p1.y, p1.x, p1.y} : plat::Rect{p1.x, p1.y, p2.x, p2.y};
    return n == 1 ? 1 : 2;
}

int CMathLine::Distance(plat::Point p) const
{
    if (m_slope == 0.0)
        return p.y - m_origin.y;
    if (m_bVertical)
        return p.x - m_origin.x;
    const CMathLine normal(p.x, p.y, -1.0 / m_slope, true);
    plat::Point foot{0, 0};
    normal.Intersect(*this, &foot);
    const std::int64_t dy = std::int64_t(foot.y) - p.y, dx = std::int64_t(foot.x) - p.x;
    double d = std::sqrt(double(dy) * double(dy) + double(dx) * double(dx));
    if (p.x < foot.x)
        d = -d;
    return MathLineToInt(d);
}

bool CMathLine::IsNear(plat::Point p) const { return std::abs(Distance(p)) < kMathLineNearPixels; }

bool CMathBreakLine::HitTest(plat::Point p) const
{
    const plat::Rect& s = m_segment;
    return (MathLineBetween(p.x, s.left, s.right) || MathLineBetween(p.y, s.top, s.bottom)) && IsNear(p);
}

bool IsNearEllipse(double ex, double ey, double a, double b, double band)
{
    if (a <= band || b <= band)
        return false;
    const double inner = ex * ex / ((a - band) * (a - band)) + ey * ey / ((b - band) * (b - band));
    const double outer = ex * ex / ((a + band) * (a + band)) + ey * ey / ((b + band) * (b + band));
    return inner > 1.0 && outer < 1.0;
}

void CMathLine::Serialize(plat::Archive&) {}

int LastWeekdayOfMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    int day = kDays[month - 1];
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
        day = 29;
    const int weekday = plat::dayOfWeek(year, month, day);
    if (weekday == 6)
        day -= 1;
    else if (weekday == 0)
        day -= 2;
    return day;
}
