// Region over QRegion.
#include "platform/paint/Region.h"

#include <QPolygon>
#include <QRegion>

#include "platform/paint/PaintConstants.h"

namespace plat {

namespace {

QRect qrect(const Rect& r)
{
    Rect n = r;
    n.normalize();
    return QRect(n.left, n.top, n.width(), n.height());
}

} // namespace

Region::Region() : region_(std::make_unique<QRegion>()) {}
Region::Region(const Rect& r) : region_(std::make_unique<QRegion>(qrect(r))) {}
Region::Region(const QRegion& r) : region_(std::make_unique<QRegion>(r)) {}
Region::Region(const Region& o) : region_(std::make_unique<QRegion>(*o.region_)) {}
Region& Region::operator=(const Region& o)
{
    *region_ = *o.region_;
    return *this;
}
Region::Region(Region&& o) noexcept : region_(std::make_unique<QRegion>(std::move(*o.region_))) {}
Region& Region::operator=(Region&& o) noexcept
{
    *region_ = std::move(*o.region_);
    return *this;
}
Region::~Region() = default;

Region Region::fromRects(const std::vector<Rect>& rects)
{
    QRegion r;
    for (const Rect& x : rects)
        r |= qrect(x);
    return Region(r);
}

Region Region::ellipse(const Rect& bounds) { return Region(QRegion(qrect(bounds), QRegion::Ellipse)); }

Region Region::polygon(const std::vector<Point>& points, int fillMode)
{
    QPolygon poly;
    for (const Point& p : points)
        poly << QPoint(p.x, p.y);
    return Region(QRegion(poly, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

int Region::combine(const Region& a, const Region& b, int mode)
{
    switch (mode) {
    case RGN_AND: *region_ = *a.region_ & *b.region_; break;
    case RGN_OR: *region_ = *a.region_ | *b.region_; break;
    case RGN_XOR: *region_ = *a.region_ ^ *b.region_; break;
    case RGN_DIFF: *region_ = *a.region_ - *b.region_; break;
    case RGN_COPY: *region_ = *a.region_; break;
    default: return RGN_ERROR;
    }
    return kind();
}

void Region::offset(int dx, int dy) { region_->translate(dx, dy); }
bool Region::contains(Point p) const { return region_->contains(QPoint(p.x, p.y)); }
bool Region::intersects(const Rect& r) const { return region_->intersects(qrect(r)); }
bool Region::isEmpty() const { return region_->isEmpty(); }

Rect Region::boundingRect() const
{
    QRect b = region_->boundingRect();
    if (b.isEmpty())
        return {};
    return {b.left(), b.top(), b.right() + 1, b.bottom() + 1};
}

std::vector<Rect> Region::rects() const
{
    std::vector<Rect> out;
    for (const QRect& b : *region_)
        out.push_back({b.left(), b.top(), b.right() + 1, b.bottom() + 1});
    return out;
}

int Region::kind() const
{
    if (region_->isEmpty())
        return NULLREGION;
    return region_->rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace plat
