// A region of the drawing layer (a set of pixels built from rectangles, ellipses and polygons).
#pragma once

#include <memory>
#include <vector>

#include "platform/paint/Geometry.h"

class QRegion;

namespace plat {

class Region {
public:
    Region(); // the empty region
    explicit Region(const Rect& r);
    Region(const Region& other);
    Region& operator=(const Region& other);
    Region(Region&&) noexcept;
    Region& operator=(Region&&) noexcept;
    ~Region();

    static Region fromRects(const std::vector<Rect>& rects);
    static Region ellipse(const Rect& bounds);
    static Region polygon(const std::vector<Point>& points, int fillMode);

    // Combines a and b into this region with RGN_AND/OR/XOR/DIFF/COPY; returns its kind.
    int combine(const Region& a, const Region& b, int mode);
    void offset(int dx, int dy);
    bool contains(Point p) const;
    bool intersects(const Rect& r) const;
    bool isEmpty() const;
    Rect boundingRect() const;
    std::vector<Rect> rects() const;
    int kind() const; // NULLREGION, SIMPLEREGION or COMPLEXREGION

    const QRegion& qregion() const { return *region_; }
    explicit Region(const QRegion& r);

private:
    std::unique_ptr<QRegion> region_;
};

} // namespace plat
