#include "chart/drawing/MathLine.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr int kMathLineNearPixels = 3;

bool MathLineBetween(int v, int a, int b) { return v >= std::min(a, b) && v <= std::max(a, b); }

} // namespace

CMathLine::CMathLine(int x1, int y1, int x2, int y2) : m_origin{x1, y1}
{
    if (x1 == x2) {
        m_bVertical = true;
        m_slope = DBL_MAX;
    } else {
        m_slope = double(y2 - y1) / double(x2 - x1);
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
        *y = int((x - m_origin.x) * m_slope + m_origin.y);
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
        *x = int((y - m_origin.y) / m_slope + m_origin.x);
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
        *out = {int(x), int(y)};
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
    plat::Point p1{0, 0}, p2{0, 0};
    int n = 0;
    int v = 0;
    if (GetYAt(r.left, &v) && MathLineBetween(v, r.top, r.bottom)) {
        p1 = {r.left, v};
        ++n;
    }
    if (GetXAt(r.top, &v) && MathLineBetween(v, r.left, r.right)) {
        (n == 0 ? p1 : p2) = {v, r.top};
        ++n;
    }
    if (GetYAt(r.right, &v) && MathLineBetween(v, r.top, r.bottom)) {
        if (n == 0)
            p1 = {r.right, v};
        else if (n == 1)
            p2 = {r.right, v};
        ++n;
    }
    // The lower bound is exclusive on the bottom edge only.
    if (GetXAt(r.bottom, &v) && v > std::min(r.left, r.right) && v <= std::max(r.left, r.right)) {
        if (n == 0)
            p1 = {v, r.bottom};
        else if (n <= 2)
            p2 = {v, r.bottom};
        ++n;
    }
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
    const int dy = foot.y - p.y, dx = foot.x - p.x;
    double d = std::sqrt(double(dy * dy + dx * dx));
    if (p.x < foot.x)
        d = -d;
    return int(d);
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
