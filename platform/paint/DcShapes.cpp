// Dc lines, shapes and fills, with GDI's pixel rules (end points, exclusive edges, raster ops).
#include "platform/paint/Dc.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/paint/DcImpl.h"
#include "platform/paint/Screen.h"

namespace plat {

namespace {

QColor qcolor(Color c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

bool hatchOn(int style, int x, int y)
{
    x &= 7;
    y &= 7;
    switch (style) {
    case HS_HORIZONTAL: return y == 0;
    case HS_VERTICAL: return x == 0;
    case HS_FDIAGONAL: return ((x - y) & 7) == 0;
    case HS_BDIAGONAL: return ((x + y) & 7) == 7;
    case HS_CROSS: return x == 0 || y == 0;
    case HS_DIAGCROSS: return ((x - y) & 7) == 0 || ((x + y) & 7) == 7;
    default: return false;
    }
}

// On/off run lengths of the styled 1-pixel pens.
const std::vector<int>& styleRuns(int style)
{
    static const std::vector<int> dash{6, 3}, dot{1, 1}, dashDot{6, 3, 1, 3}, dashDotDot{6, 3, 1, 3, 1, 3},
        none;
    switch (style) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    default: return none;
    }
}

// Whether the pixel at step n of a styled line is in an "on" run.
bool styleOn(const std::vector<int>& runs, int n)
{
    int period = 0;
    for (int r : runs)
        period += r;
    n %= period;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (n < runs[i])
            return i % 2 == 0;
        n -= runs[i];
    }
    return true;
}

// Start and sweep (degrees, counter-clockwise on screen) of an arc from its radial points.
void arcAngles(const QRect& r, QPoint start, QPoint end, double& a0, double& span)
{
    const double cx = r.left() + r.width() / 2.0, cy = r.top() + r.height() / 2.0;
    a0 = std::atan2(-(start.y() - cy), start.x() - cx) * 180.0 / M_PI;
    double a1 = std::atan2(-(end.y() - cy), end.x() - cx) * 180.0 / M_PI;
    span = a1 - a0;
    while (span <= 0)
        span += 360.0;
}

} // namespace

// --- helpers of Impl ---

bool Dc::Impl::brushPixel(const Brush& b, int x, int y, std::uint32_t& out) const
{
    switch (b.style()) {
    case BS_SOLID: out = toPixel(b.color()); return true;
    case BS_HATCHED:
        if (hatchOn(b.hatchStyle(), x - s.brushOrg.x, y - s.brushOrg.y)) {
            out = toPixel(b.color());
            return true;
        }
        if (s.bkMode != OPAQUE)
            return false;
        out = toPixel(s.bk);
        return true;
    case BS_PATTERN: {
        const Bitmap& pb = b.patternBitmap();
        if (pb.isNull() || pb.width() == 0 || pb.height() == 0)
            return false;
        int px = (x - s.brushOrg.x) % pb.width(), py = (y - s.brushOrg.y) % pb.height();
        if (px < 0) px += pb.width();
        if (py < 0) py += pb.height();
        out = toPixel(pb.pixel(px, py));
        return true;
    }
    default: return false;
    }
}

void Dc::Impl::fillDeviceRect(const QRect& r, const Brush& b, const QRegion& clip)
{
    if (b.isNull() || r.isEmpty())
        return;
    QImage& im = img();
    for (const QRect& cr : (clip & r)) {
        for (int y = cr.top(); y <= cr.bottom(); ++y) {
            auto* d = reinterpret_cast<std::uint32_t*>(im.scanLine(y));
            if (b.style() == BS_SOLID) {
                std::fill(d + cr.left(), d + cr.right() + 1, toPixel(b.color()));
                continue;
            }
            for (int x = cr.left(); x <= cr.right(); ++x) {
                std::uint32_t p;
                if (brushPixel(b, x, y, p))
                    d[x] = p;
            }
        }
    }
}

void Dc::Impl::invertDeviceRect(const QRect& r, const QRegion& clip)
{
    QImage& im = img();
    for (const QRect& cr : (clip & r)) {
        for (int y = cr.top(); y <= cr.bottom(); ++y) {
            auto* d = reinterpret_cast<std::uint32_t*>(im.scanLine(y));
            for (int x = cr.left(); x <= cr.right(); ++x)
                d[x] = (~d[x] & 0xFFFFFFu) | 0xFF000000u;
        }
    }
}

void Dc::Impl::cosmeticLine(QPoint a, QPoint b, const QRegion& clip, int& step)
{
    const Pen& pen = s.pen;
    if (pen.isNull() || s.rop2 == R2_NOP || a == b)
        return;
    const std::vector<int>& runs = styleRuns(pen.style());
    int period = 0;
    for (int r : runs)
        period += r;
    const std::uint32_t fg = toPixel(pen.color()), bg = toPixel(s.bk);
    const bool opaqueGaps = s.bkMode == OPAQUE;
    const int rop = s.rop2;
    // One pixel per step along the longer axis; the end point itself is left out. The
    // minor coordinate of step i is rounded from the exact line, so any step can be found
    // directly and the steps outside the clip are skipped without walking them.
    // Coordinates are held to 27 bits, as GDI's are, so the arithmetic below cannot overflow.
    constexpr int kLimit = 1 << 27;
    a = QPoint(std::clamp(a.x(), -kLimit, kLimit), std::clamp(a.y(), -kLimit, kLimit));
    b = QPoint(std::clamp(b.x(), -kLimit, kLimit), std::clamp(b.y(), -kLimit, kLimit));
    const int dx = b.x() - a.x(), dy = b.y() - a.y();
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int n = xMajor ? std::abs(dx) : std::abs(dy);
    const int dm = xMajor ? std::abs(dy) : std::abs(dx);
    if (n == 0)
        return;
    const int sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int aMajor = xMajor ? a.x() : a.y(), aMinor = xMajor ? a.y() : a.x();
    const QRect box = clip.boundingRect();
    if (box.isEmpty()) {
        step += n;
        return;
    }
    const int lo = xMajor ? box.left() : box.top(), hi = xMajor ? box.right() : box.bottom();
    // Steps whose major coordinate lies inside the clip's span.
    long long i0, i1;
    if (sMajor > 0) {
        i0 = std::max<long long>(0, (long long)lo - aMajor);
        i1 = std::min<long long>(n - 1, (long long)hi - aMajor);
    } else {
        i0 = std::max<long long>(0, (long long)aMajor - hi);
        i1 = std::min<long long>(n - 1, (long long)aMajor - lo);
    }
    const int startStep = step;
    step += n;
    if (i0 > i1)
        return;
    std::vector<QRect> rects(clip.begin(), clip.end());
    const bool simple = rects.size() == 1;
    QImage& im = img();
    uchar* bits = im.bits();
    const qsizetype bpl = im.bytesPerLine();
    for (long long i = i0; i <= i1; ++i) {
        bool on = true;
        if (period) {
            int k = int((startStep + i) % period);
            on = styleOn(runs, k);
            if (!on && !opaqueGaps)
                continue;
        }
        const long long off = (2 * i * dm + n) / (2LL * n);
        const int major = aMajor + int(i) * sMajor;
        const int minor = aMinor + int(off) * sMinor;
        const int x = xMajor ? major : minor, y = xMajor ? minor : major;
        if (!box.contains(x, y))
            continue;
        if (!simple) {
            bool in = false;
            for (const QRect& r : rects)
                if (r.contains(x, y)) {
                    in = true;
                    break;
                }
            if (!in)
                continue;
        }
        auto* d = reinterpret_cast<std::uint32_t*>(bits + y * bpl) + x;
        const std::uint32_t src = on ? fg : bg;
        *d = rop == R2_COPYPEN ? (src | 0xFF000000u) : rop2(rop, src, *d);
    }
}

QBrush Dc::Impl::qbrush(const Brush& b) const
{
    switch (b.style()) {
    case BS_SOLID: return QBrush(qcolor(b.color()));
    case BS_HATCHED:
    case BS_PATTERN: {
        int w = 8, h = 8;
        if (b.style() == BS_PATTERN) {
            if (b.patternBitmap().isNull())
                return QBrush(Qt::NoBrush);
            w = b.patternBitmap().width();
            h = b.patternBitmap().height();
        }
        // One tile laid out from the device origin, so the tiles line up as GDI's do.
        QImage tile(w, h, QImage::Format_ARGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint32_t p = 0;
                brushPixel(b, x, y, p);
                tile.setPixel(x, y, p);
            }
        QBrush qb(tile);
        return qb;
    }
    default: return QBrush(Qt::NoBrush);
    }
}

// --- lines ---

Point Dc::moveTo(int x, int y) { return std::exchange(d_->s.cur, Point{x, y}); }
Point Dc::currentPosition() const { return d_->s.cur; }

namespace {

QPen widePen(const Pen& pen)
{
    QPen qp(qcolor(pen.color()), pen.width(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    return qp;
}

} // namespace

bool Dc::lineTo(int x, int y)
{
    Point from = d_->s.cur;
    d_->s.cur = {x, y};
    polyline(std::vector<Point>{from, {x, y}});
    return true;
}

bool Dc::polyline(const Point* pts, int n)
{
    if (n < 2 || !pts)
        return n >= 0 && pts;
    Impl& im = *d_;
    const Pen& pen = im.s.pen;
    if (pen.isNull())
        return true;
    std::vector<QPoint> dp;
    dp.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        dp.push_back(im.toDevicePt(pts[i].x, pts[i].y));
    const int dw = std::max(1, int(std::lround(pen.width() * std::abs(im.scaleX()))));
    if (pen.width() <= 1 || dw <= 1) {
        QRegion clip = im.effectiveClip();
        int step = 0;
        for (int i = 0; i + 1 < n; ++i)
            im.cosmeticLine(dp[size_t(i)], dp[size_t(i + 1)], clip, step);
        return true;
    }
    QRect bounds = QPolygon(QList<QPoint>(dp.begin(), dp.end())).boundingRect().adjusted(-dw, -dw, dw, dw);
    Pen scaled(pen.style(), dw, pen.color());
    im.paintShape(bounds, im.s.rop2, [&](QPainter& p) {
        p.setPen(widePen(scaled));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(dp.data(), int(dp.size()));
    });
    return true;
}

// --- shapes ---

namespace {

// The pen's width in device pixels; 0 for the null pen.
int devicePenWidth(const Pen& pen, double scale)
{
    if (pen.isNull())
        return 0;
    return std::max(1, int(std::lround(pen.width() * std::abs(scale))));
}

} // namespace

bool Dc::rectangle(int l, int t, int r, int b)
{
    Impl& im = *d_;
    QRect dr = im.toDevice(l, t, r, b);
    const int pw = devicePenWidth(im.s.pen, im.scaleX());
    if (pw == 0) {
        // GDI's null-pen rectangle is a pixel smaller on the right and bottom.
        QRect fill = dr.adjusted(0, 0, -1, -1);
        if (!im.s.brush.isNull() && !fill.isEmpty())
            im.paintShape(fill, im.s.rop2, [&](QPainter& p) { p.fillRect(fill, im.qbrush(im.s.brush)); });
        return true;
    }
    if (dr.width() < 1 || dr.height() < 1)
        return true;
    if (pw == 1) {
        QRect inner = dr.adjusted(1, 1, -1, -1);
        if (!im.s.brush.isNull() && !inner.isEmpty())
            im.paintShape(inner, im.s.rop2, [&](QPainter& p) { p.fillRect(inner, im.qbrush(im.s.brush)); });
        QRegion clip = im.effectiveClip();
        int step = 0;
        QPoint a = dr.topLeft(), bb(dr.right(), dr.top()), c = dr.bottomRight(), dd(dr.left(), dr.bottom());
        if (dr.width() == 1 || dr.height() == 1) {
            // A one-pixel-thin rectangle: every pixel once, so XOR stays reversible.
            im.cosmeticLine(a, dr.width() == 1 ? QPoint(dd.x(), dd.y() + 1) : QPoint(bb.x() + 1, bb.y()), clip, step);
            return true;
        }
        im.cosmeticLine(a, bb, clip, step);
        im.cosmeticLine(bb, c, clip, step);
        im.cosmeticLine(c, dd, clip, step);
        im.cosmeticLine(dd, a, clip, step);
        return true;
    }
    // Wide pens: the frame lies inside the rectangle (as an inside-frame pen does).
    QRect bounds = dr;
    im.paintShape(bounds, im.s.rop2, [&](QPainter& p) {
        QRect inner = dr.adjusted(pw, pw, -pw, -pw);
        QPainterPath frame;
        frame.setFillRule(Qt::OddEvenFill);
        frame.addRect(dr);
        if (!inner.isEmpty()) {
            p.fillRect(inner, im.qbrush(im.s.brush));
            frame.addRect(inner);
        }
        p.fillPath(frame, qcolor(im.s.pen.color()));
    });
    return true;
}

namespace {

enum class Curve { Ellipse, RoundRect, Arc, Pie, Chord };

} // namespace

static bool drawCurve(Dc::Impl& im, const QRect& dr, Curve kind, int rw, int rh, double a0, double span)
{
    if (dr.width() < 1 || dr.height() < 1)
        return true;
    const int pw = devicePenWidth(im.s.pen, im.scaleX());
    // The outline runs through the outermost pixels, so it spans right - 1 and bottom - 1.
    QRectF shape(dr.left(), dr.top(), dr.width() - 1, dr.height() - 1);
    // An inside-frame pen keeps its whole width within the bounding rectangle.
    if (im.s.pen.style() == PS_INSIDEFRAME && pw > 1) {
        const double in = pw / 2.0;
        shape.adjust(in, in, -in, -in);
    }
    const int a16 = int(std::lround(a0 * 16)), s16 = int(std::lround(span * 16));
    im.paintShape(dr.adjusted(-pw, -pw, pw, pw), im.s.rop2, [&](QPainter& p) {
        if (pw == 0) {
            p.setPen(Qt::NoPen);
        } else {
            QPen qp(qcolor(im.s.pen.color()));
            qp.setWidth(pw <= 1 ? 0 : pw);
            p.setPen(qp);
        }
        p.setBrush(kind == Curve::Arc ? QBrush(Qt::NoBrush) : im.qbrush(im.s.brush));
        switch (kind) {
        case Curve::Ellipse: p.drawEllipse(shape); break;
        case Curve::RoundRect: p.drawRoundedRect(shape, rw / 2.0, rh / 2.0); break;
        case Curve::Pie: p.drawPie(shape, a16, s16); break;
        case Curve::Chord: p.drawChord(shape, a16, s16); break;
        case Curve::Arc: p.drawArc(shape, a16, s16); break;
        }
    });
    return true;
}

bool Dc::roundRect(const Rect& r, int ew, int eh)
{
    QRect dr = d_->toDevice(r.left, r.top, r.right, r.bottom);
    int dw = int(std::lround(std::abs(ew * d_->scaleX()))), dh = int(std::lround(std::abs(eh * d_->scaleY())));
    return drawCurve(*d_, dr, Curve::RoundRect, dw, dh, 0, 0);
}

bool Dc::ellipse(const Rect& r)
{
    return drawCurve(*d_, d_->toDevice(r.left, r.top, r.right, r.bottom), Curve::Ellipse, 0, 0, 0, 0);
}

static bool arcLike(Dc::Impl& im, const Rect& r, Point start, Point end, Curve kind)
{
    QRect dr = im.toDevice(r.left, r.top, r.right, r.bottom);
    double a0, span;
    arcAngles(dr, im.toDevicePt(start.x, start.y), im.toDevicePt(end.x, end.y), a0, span);
    return drawCurve(im, dr, kind, 0, 0, a0, span);
}

bool Dc::arc(const Rect& r, Point start, Point end) { return arcLike(*d_, r, start, end, Curve::Arc); }
bool Dc::pie(const Rect& r, Point start, Point end) { return arcLike(*d_, r, start, end, Curve::Pie); }
bool Dc::chord(const Rect& r, Point start, Point end) { return arcLike(*d_, r, start, end, Curve::Chord); }

bool Dc::polygon(const Point* pts, int n)
{
    if (!pts || n < 2)
        return false;
    Impl& im = *d_;
    QPolygon poly;
    for (int i = 0; i < n; ++i)
        poly << im.toDevicePt(pts[i].x, pts[i].y);
    const int pw = devicePenWidth(im.s.pen, im.scaleX());
    QRect bounds = poly.boundingRect().adjusted(-pw - 1, -pw - 1, pw + 1, pw + 1);
    const Qt::FillRule rule = im.s.fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    if (!im.s.brush.isNull())
        im.paintShape(bounds, im.s.rop2, [&](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(im.qbrush(im.s.brush));
            p.drawPolygon(poly, rule);
        });
    if (pw == 0)
        return true;
    if (pw == 1) {
        QRegion clip = im.effectiveClip();
        int step = 0;
        for (int i = 0; i < n; ++i)
            im.cosmeticLine(poly[i], poly[(i + 1) % n], clip, step);
        return true;
    }
    im.paintShape(bounds, im.s.rop2, [&](QPainter& p) {
        p.setPen(widePen(Pen(im.s.pen.style(), pw, im.s.pen.color())));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(poly);
    });
    return true;
}

// --- fills ---

void Dc::fillRect(const Rect& r, const Brush& brush)
{
    d_->fillDeviceRect(d_->toDevice(r.left, r.top, r.right, r.bottom), brush, d_->effectiveClip());
}

void Dc::fillSolidRect(const Rect& r, Color c)
{
    setBkColor(c);
    fillRect(r, Brush(c));
}

void Dc::frameRect(const Rect& r, const Brush& brush)
{
    QRect dr = d_->toDevice(r.left, r.top, r.right, r.bottom);
    if (dr.isEmpty())
        return;
    QRegion frame = QRegion(dr) - QRegion(dr.adjusted(1, 1, -1, -1));
    QRegion clip = d_->effectiveClip() & frame;
    d_->fillDeviceRect(dr, brush, clip);
}

void Dc::invertRect(const Rect& r)
{
    d_->invertDeviceRect(d_->toDevice(r.left, r.top, r.right, r.bottom), d_->effectiveClip());
}

void Dc::draw3dRect(const Rect& r, Color topLeft, Color bottomRight)
{
    const int x = r.left, y = r.top, cx = r.width(), cy = r.height();
    fillRect(Rect{x, y, x + cx - 1, y + 1}, Brush(topLeft));
    fillRect(Rect{x, y, x + 1, y + cy - 1}, Brush(topLeft));
    fillRect(Rect{x + cx - 1, y, x + cx, y + cy}, Brush(bottomRight));
    fillRect(Rect{x, y + cy - 1, x + cx, y + cy}, Brush(bottomRight));
}

bool Dc::drawEdge(Rect& r, unsigned edge, unsigned flags)
{
    Rect cur = r;
    struct Ring {
        unsigned raised, sunken;
        int tlRaised, brRaised, tlSunken, brSunken;
    };
    // Outer ring then inner ring, each with its top-left and bottom-right colours.
    const Ring rings[2] = {
        {BDR_RAISEDOUTER, BDR_SUNKENOUTER, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_3DSHADOW, COLOR_3DHILIGHT},
        {BDR_RAISEDINNER, BDR_SUNKENINNER, COLOR_3DHILIGHT, COLOR_3DSHADOW, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
    };
    for (int i = 0; i < 2; ++i) {
        const Ring& ring = rings[i];
        if (!(edge & (ring.raised | ring.sunken)))
            continue;
        const bool raised = edge & ring.raised;
        Color tl = getSysColor(raised ? ring.tlRaised : ring.tlSunken);
        Color br = getSysColor(raised ? ring.brRaised : ring.brSunken);
        if (flags & BF_MONO) {
            tl = br = getSysColor(i == 0 ? COLOR_WINDOWFRAME : COLOR_WINDOW);
        } else if (flags & BF_FLAT) {
            tl = br = getSysColor(i == 0 ? COLOR_3DSHADOW : COLOR_3DFACE);
        }
        if (cur.isEmpty())
            break;
        if (flags & BF_LEFT)
            fillRect(Rect{cur.left, cur.top, cur.left + 1, cur.bottom}, Brush(tl));
        if (flags & BF_TOP)
            fillRect(Rect{cur.left, cur.top, cur.right, cur.top + 1}, Brush(tl));
        if (flags & BF_RIGHT)
            fillRect(Rect{cur.right - 1, cur.top, cur.right, cur.bottom}, Brush(br));
        if (flags & BF_BOTTOM)
            fillRect(Rect{cur.left, cur.bottom - 1, cur.right, cur.bottom}, Brush(br));
        if (flags & BF_LEFT) ++cur.left;
        if (flags & BF_TOP) ++cur.top;
        if (flags & BF_RIGHT) --cur.right;
        if (flags & BF_BOTTOM) --cur.bottom;
    }
    if ((flags & BF_MIDDLE) && !cur.isEmpty())
        fillRect(cur, Brush(getSysColor((flags & BF_MONO) ? COLOR_WINDOW : COLOR_3DFACE)));
    if (flags & BF_ADJUST)
        r = cur;
    return true;
}

void Dc::drawFocusRect(const Rect& r)
{
    QRect dr = d_->toDevice(r.left, r.top, r.right, r.bottom);
    if (dr.isEmpty())
        return;
    QRegion clip = d_->effectiveClip();
    QImage& im = d_->img();
    auto flip = [&](int x, int y) {
        if (((x + y) & 1) != 0 || !clip.contains(QPoint(x, y)))
            return;
        auto* p = reinterpret_cast<std::uint32_t*>(im.scanLine(y)) + x;
        *p = (~*p & 0xFFFFFFu) | 0xFF000000u;
    };
    // Each frame pixel once, so a second call restores the pixels.
    for (int x = dr.left(); x <= dr.right(); ++x) {
        flip(x, dr.top());
        if (dr.bottom() != dr.top())
            flip(x, dr.bottom());
    }
    for (int y = dr.top() + 1; y < dr.bottom(); ++y) {
        flip(dr.left(), y);
        if (dr.right() != dr.left())
            flip(dr.right(), y);
    }
}

bool Dc::drawFrameControl(const Rect& r, unsigned type, unsigned state)
{
    if (r.isEmpty())
        return false;
    Rect inner = r;
    const bool pushed = state & DFCS_PUSHED;
    const Color fg = getSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    switch (type) {
    case DFC_SCROLL:
    case DFC_CAPTION: {
        drawEdge(inner, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
        Pen oldPen = selectPen(Pen(PS_SOLID, 1, fg));
        Brush oldBrush = selectBrush(Brush(fg));
        int oldRop = setRop2(R2_COPYPEN);
        const int off = pushed ? 1 : 0;
        const int cx = (inner.left + inner.right) / 2 + off, cy = (inner.top + inner.bottom) / 2 + off;
        const int k = std::max(1, std::min(inner.width(), inner.height()) / 4);
        if (type == DFC_CAPTION) {
            moveTo(cx - k, cy - k); lineTo(cx + k + 1, cy + k + 1);
            moveTo(cx + k, cy - k); lineTo(cx - k - 1, cy + k + 1);
        } else {
            std::vector<Point> tri;
            switch (state & 0xF) {
            case DFCS_SCROLLUP: tri = {{cx - k, cy + k / 2}, {cx + k, cy + k / 2}, {cx, cy - k / 2 - 1}}; break;
            case DFCS_SCROLLDOWN: tri = {{cx - k, cy - k / 2}, {cx + k, cy - k / 2}, {cx, cy + k / 2 + 1}}; break;
            case DFCS_SCROLLLEFT: tri = {{cx + k / 2, cy - k}, {cx + k / 2, cy + k}, {cx - k / 2 - 1, cy}}; break;
            default: tri = {{cx - k / 2, cy - k}, {cx - k / 2, cy + k}, {cx + k / 2 + 1, cy}}; break;
            }
            polygon(tri);
        }
        setRop2(oldRop);
        selectBrush(oldBrush);
        selectPen(oldPen);
        return true;
    }
    case DFC_BUTTON: {
        if (state & DFCS_BUTTONPUSH) {
            drawEdge(inner, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
            return true;
        }
        const int side = std::min(r.width(), r.height());
        Rect box{r.left, r.top + (r.height() - side) / 2, r.left + side, r.top + (r.height() - side) / 2 + side};
        drawEdge(box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        fillRect(box, Brush(getSysColor(pushed ? COLOR_3DFACE : COLOR_WINDOW)));
        if (state & DFCS_CHECKED) {
            Pen oldPen = selectPen(Pen(PS_SOLID, 1, fg));
            const int x = box.left + 2, y = box.top + box.height() / 2, s = std::max(2, box.width() / 4);
            for (int i = 0; i < 2; ++i) {
                moveTo(x, y + i - 1);
                lineTo(x + s, y + s + i - 1);
                lineTo(box.right - 2, box.top + 1 + i);
            }
            selectPen(oldPen);
        }
        return true;
    }
    case DFC_MENU: {
        // The glyph in black on a white cell, centred, about half the cell in size.
        fillSolidRect(r, rgb(255, 255, 255));
        const Color black = rgb(0, 0, 0);
        const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
        const int k = std::max(1, std::min(r.width(), r.height()) / 4);
        if ((state & 0xF) == DFCS_MENUCHECK) {
            // Three strokes, each two pixels thick: down-right, then up-right.
            for (int i = 0; i < 2; ++i)
                for (int d = 0; d <= k; ++d) {
                    setPixel(cx - k + d, cy - k / 2 + d + i, black);
                    setPixel(cx + d, cy + k / 2 - d + i, black);
                }
            return true;
        }
        // A right-pointing triangle, k pixels wide.
        for (int col = 0; col < k; ++col)
            for (int y = cy - (k - 1 - col); y <= cy + (k - 1 - col); ++y)
                setPixel(cx - k / 2 + col, y, black);
        return true;
    }
    default: return false;
    }
}

bool Dc::fillRgn(const Region& rgn, const Brush& brush)
{
    QRegion clip = d_->effectiveClip() & rgn.qregion();
    d_->fillDeviceRect(clip.boundingRect(), brush, clip);
    return true;
}

bool Dc::frameRgn(const Region& rgn, const Brush& brush, int w, int h)
{
    const QRegion& r = rgn.qregion();
    // The frame is what is left of the region after shrinking it by (w, h) from every side.
    QRegion inner = r & r.translated(w, 0) & r.translated(-w, 0) & r.translated(0, h) & r.translated(0, -h);
    QRegion clip = d_->effectiveClip() & (r - inner);
    d_->fillDeviceRect(clip.boundingRect(), brush, clip);
    return true;
}

bool Dc::invertRgn(const Region& rgn)
{
    QRegion clip = d_->effectiveClip() & rgn.qregion();
    d_->invertDeviceRect(clip.boundingRect(), clip);
    return true;
}

bool Dc::extFloodFill(int x, int y, Color c, int type)
{
    Impl& im = *d_;
    const QPoint start = im.toDevicePt(x, y);
    const QRegion clip = im.effectiveClip();
    if (!clip.contains(start) || im.s.brush.isNull())
        return false;
    QImage& img = im.img();
    const std::uint32_t key = toPixel(c) & 0xFFFFFFu;
    auto at = [&](int px, int py) { return reinterpret_cast<const std::uint32_t*>(img.constScanLine(py))[px] & 0xFFFFFFu; };
    auto inside = [&](int px, int py) {
        if (!clip.contains(QPoint(px, py)))
            return false;
        return type == FLOODFILLSURFACE ? at(px, py) == key : at(px, py) != key;
    };
    if (!inside(start.x(), start.y()))
        return false;
    // Mark the area first, then paint it, so a brush of the key colour cannot confuse the walk.
    const int w = img.width(), h = img.height();
    std::vector<std::uint8_t> seen(std::size_t(w) * std::size_t(h), 0);
    std::vector<QPoint> stack{start};
    while (!stack.empty()) {
        QPoint p = stack.back();
        stack.pop_back();
        int lx = p.x();
        const int py = p.y();
        if (seen[std::size_t(py) * w + lx])
            continue;
        while (lx > 0 && !seen[std::size_t(py) * w + lx - 1] && inside(lx - 1, py))
            --lx;
        int rx = p.x();
        while (rx + 1 < w && !seen[std::size_t(py) * w + rx + 1] && inside(rx + 1, py))
            ++rx;
        for (int px = lx; px <= rx; ++px) {
            seen[std::size_t(py) * w + px] = 1;
            for (int ny : {py - 1, py + 1})
                if (ny >= 0 && ny < h && !seen[std::size_t(ny) * w + px] && inside(px, ny))
                    stack.push_back(QPoint(px, ny));
        }
    }
    for (int py = 0; py < h; ++py) {
        auto* row = reinterpret_cast<std::uint32_t*>(img.scanLine(py));
        for (int px = 0; px < w; ++px) {
            std::uint32_t b;
            if (seen[std::size_t(py) * w + px] && im.brushPixel(im.s.brush, px, py, b))
                row[px] = b;
        }
    }
    return true;
}

Color Dc::setPixel(int x, int y, Color c)
{
    QPoint p = d_->toDevicePt(x, y);
    if (!d_->effectiveClip().contains(p))
        return kNoColor;
    auto* px = reinterpret_cast<std::uint32_t*>(d_->img().scanLine(p.y())) + p.x();
    *px = toPixel(c);
    return c & 0xFFFFFF;
}

Color Dc::getPixel(int x, int y) const
{
    QPoint p = d_->toDevicePt(x, y);
    if (!d_->effectiveClip().contains(p))
        return kNoColor;
    const auto* px = reinterpret_cast<const std::uint32_t*>(d_->img().constScanLine(p.y())) + p.x();
    return fromPixel(*px);
}

bool Dc::gradientFill(const TriVertex* v, int nv, const GradientRect* rects, int nr, unsigned mode)
{
    if (!v || !rects || nv < 0 || nr < 0 || (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V))
        return false;
    Impl& im = *d_;
    QRegion clip = im.effectiveClip();
    QImage& img = im.img();
    for (int i = 0; i < nr; ++i) {
        if (rects[i].upperLeft >= unsigned(nv) || rects[i].lowerRight >= unsigned(nv))
            return false;
        TriVertex a = v[rects[i].upperLeft], b = v[rects[i].lowerRight];
        QPoint pa = im.toDevicePt(a.x, a.y), pb = im.toDevicePt(b.x, b.y);
        // The colour runs from the first vertex's side to the second's.
        const bool horiz = mode == GRADIENT_FILL_RECT_H;
        const bool flip = horiz ? pa.x() > pb.x() : pa.y() > pb.y();
        if (flip)
            std::swap(a, b), std::swap(pa, pb);
        QRect dr = QRect(pa, pb).normalized().adjusted(0, 0, -1, -1);
        const int len = horiz ? dr.width() : dr.height();
        if (len <= 0)
            continue;
        const auto colourAt = [&](int pos) {
            auto mix = [&](int ca, int cb) { return (ca + (cb - ca) * pos / len) >> 8; };
            return 0xFF000000u | (std::uint32_t(mix(a.red, b.red)) << 16) |
                   (std::uint32_t(mix(a.green, b.green)) << 8) | std::uint32_t(mix(a.blue, b.blue));
        };
        // The colour changes along one axis only: worked out once per column (a horizontal
        // run, then copied to each row) or once per row, not for every pixel.
        std::vector<std::uint32_t> columns;
        for (const QRect& cr : (clip & dr)) {
            if (horiz) {
                columns.resize(std::size_t(cr.width()));
                for (int x = cr.left(); x <= cr.right(); ++x)
                    columns[std::size_t(x - cr.left())] = colourAt(x - dr.left());
            }
            for (int y = cr.top(); y <= cr.bottom(); ++y) {
                auto* d = reinterpret_cast<std::uint32_t*>(img.scanLine(y)) + cr.left();
                if (horiz)
                    std::copy(columns.begin(), columns.end(), d);
                else
                    std::fill(d, d + cr.width(), colourAt(y - dr.top()));
            }
        }
    }
    return true;
}

bool Dc::gradientFillRect(const Rect& r, Color from, Color to, bool vertical)
{
    TriVertex v[2];
    v[0] = {r.left, r.top, std::uint16_t(redOf(from) << 8), std::uint16_t(greenOf(from) << 8),
            std::uint16_t(blueOf(from) << 8), 0};
    v[1] = {r.right, r.bottom, std::uint16_t(redOf(to) << 8), std::uint16_t(greenOf(to) << 8),
            std::uint16_t(blueOf(to) << 8), 0};
    GradientRect gr{0, 1};
    return gradientFill(v, 2, &gr, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

bool Dc::fillPolygonGradient(const Point* pts, int n, Point from, Color fromColor, int fromAlpha, Point to,
                             Color toColor, int toAlpha)
{
    if (!pts || n < 3)
        return false;
    Impl& im = *d_;
    QPolygon poly;
    for (int i = 0; i < n; ++i)
        poly << im.toDevicePt(pts[i].x, pts[i].y);
    const auto stop = [](Color c, int alpha) {
        QColor q = qcolor(c);
        q.setAlpha(std::clamp(alpha, 0, 255));
        return q;
    };
    QLinearGradient gradient(im.toDevicePt(from.x, from.y), im.toDevicePt(to.x, to.y));
    gradient.setColorAt(0.0, stop(fromColor, fromAlpha));
    gradient.setColorAt(1.0, stop(toColor, toAlpha));
    const Qt::FillRule rule = im.s.fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    // Always blended: the raster operation of the pen does not apply to a translucent fill.
    im.paintShape(poly.boundingRect().adjusted(-1, -1, 1, 1), R2_COPYPEN, [&](QPainter& p) {
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setPen(Qt::NoPen);
        p.setBrush(QBrush(gradient));
        p.drawPolygon(poly, rule);
    });
    return true;
}

bool Dc::fillEllipseAlpha(const Rect& box, Color color, int alpha)
{
    Rect r = box;
    r.normalize();
    if (r.isEmpty())
        return false;
    Impl& im = *d_;
    const QRect dr = im.toDevice(r.left, r.top, r.right, r.bottom);
    QColor q = qcolor(color);
    q.setAlpha(std::clamp(alpha, 0, 255));
    // Blended, as the polygon fill: the pen's raster operation does not apply.
    im.paintShape(dr.adjusted(-1, -1, 1, 1), R2_COPYPEN, [&](QPainter& p) {
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setPen(Qt::NoPen);
        p.setBrush(q);
        p.drawEllipse(QRectF(dr.left(), dr.top(), dr.width(), dr.height()));
    });
    return true;
}

} // namespace plat
