// Inside of Dc: its state, the surface, clipping and the pixel-level raster operations.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <vector>

#include "platform/paint/Dc.h"

namespace plat {

struct Dc::State {
    Pen pen;
    Brush brush;
    Font font;
    Color text = 0;
    Color bk = 0xFFFFFF;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    unsigned align = TA_LEFT | TA_TOP;
    int fillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    int mapMode = MM_TEXT;
    Point winOrg;
    Point vpOrg;
    Size winExt{1, 1};
    Size vpExt{1, 1};
    Point cur; // logical
    Point brushOrg;
    bool hasClip = false;
    QRegion clip; // device pixels
    Bitmap bitmap; // memory Dc only
};

struct Dc::Impl {
    QImage* window = nullptr; // window Dc target
    Bitmap stock;             // a memory Dc's bitmap before any is selected
    State s;
    std::vector<State> saved;
    bool hasSys = false;
    QRegion sys;
    std::function<void()> onRelease;
    bool printing = false;

    QImage& img() const;
    QRect surface() const { return QRect(0, 0, img().width(), img().height()); }
    QRegion effectiveClip() const;

    // Map between logical and device coordinates.
    int toDx(int x) const;
    int toDy(int y) const;
    double scaleX() const { return double(s.vpExt.cx) / s.winExt.cx; }
    double scaleY() const { return double(s.vpExt.cy) / s.winExt.cy; }
    QRect toDevice(int l, int t, int r, int b) const; // normalised, right/bottom exclusive
    QPoint toDevicePt(int x, int y) const { return QPoint(toDx(x), toDy(y)); }
    int fromDx(int x) const;
    int fromDy(int y) const;
    int dpi() const;
    void setMapExtents(int mode);

    // Pixel helpers; every write clips against the clip region given.
    static std::uint32_t rop2(int code, std::uint32_t pen, std::uint32_t dst);
    static std::uint32_t rop3(std::uint32_t rop, std::uint32_t p, std::uint32_t s, std::uint32_t d);
    // The brush's pixel at device (x, y); false where a hatch gap is transparent.
    bool brushPixel(const Brush& b, int x, int y, std::uint32_t& out) const;

    // Fills device rect with brush (pattern copy, ignores ROP2).
    void fillDeviceRect(const QRect& r, const Brush& b, const QRegion& clip);
    void invertDeviceRect(const QRect& r, const QRegion& clip);
    // A 1-pixel line from a to b (device), end point excluded; styled by the pen.
    void cosmeticLine(QPoint a, QPoint b, const QRegion& clip, int& styleStep);

    // Paints with QPainter, honouring ROP2 by painting into a mask first when needed.
    template <class F> void paintShape(const QRect& bounds, int rop, F&& fn);
    QBrush qbrush(const Brush& b) const;
    QFont deviceFont() const;

    void beginPainter(QPainter& p, const QRegion& clip) const;
};

template <class F> void Dc::Impl::paintShape(const QRect& bounds, int rop, F&& fn)
{
    QRegion clip = effectiveClip() & bounds;
    if (clip.isEmpty() || rop == R2_NOP)
        return;
    if (rop == R2_COPYPEN) {
        QPainter p(&img());
        beginPainter(p, clip);
        fn(p);
        return;
    }
    // Other raster operations: paint the shape into a transparent mask with the real colours,
    // then combine every covered pixel with the destination.
    // The mask covers only what the clip lets through, however large the shape is.
    const QRect area = clip.boundingRect();
    QImage mask(area.size(), QImage::Format_ARGB32);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.translate(-area.left(), -area.top());
        fn(p);
    }
    QImage& dst = img();
    for (const QRect& cr : clip) {
        for (int y = cr.top(); y <= cr.bottom(); ++y) {
            const auto* m = reinterpret_cast<const std::uint32_t*>(mask.constScanLine(y - area.top()));
            auto* d = reinterpret_cast<std::uint32_t*>(dst.scanLine(y));
            for (int x = cr.left(); x <= cr.right(); ++x) {
                std::uint32_t mp = m[x - area.left()];
                if ((mp >> 24) == 0)
                    continue;
                d[x] = rop2(rop, mp, d[x]);
            }
        }
    }
}

} // namespace plat
