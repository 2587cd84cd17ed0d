// Dc blits: bit-blit and stretch-blit with raster operations, pattern blit, key-colour and
// alpha blits, and bitmaps drawn with their own alpha.
#include "platform/paint/Dc.h"

#include <algorithm>
#include <cmath>

#include "platform/paint/DcImpl.h"

namespace plat {

namespace {

// The source pixels of a blit, mirrored and scaled to the destination's device size.
struct BlitSource {
    QImage image;
    QRect dest;  // device pixels
    QRect valid; // the part of dest whose source lies on the source surface
    bool ok = false;
};

// Runs fn(source pixel, destination pixel&, x, y) over the visible part of a prepared blit.
template <class Fn>
void forEachBlitPixel(Dc::Impl& im, const BlitSource& b, Fn fn)
{
    QImage& dst = im.img();
    for (const QRect& cr : (im.effectiveClip() & b.valid)) {
        for (int yy = cr.top(); yy <= cr.bottom(); ++yy) {
            const auto* s = reinterpret_cast<const std::uint32_t*>(b.image.constScanLine(yy - b.dest.top()));
            auto* d = reinterpret_cast<std::uint32_t*>(dst.scanLine(yy));
            for (int xx = cr.left(); xx <= cr.right(); ++xx)
                fn(s[xx - b.dest.left()], d[xx], xx, yy);
        }
    }
}

// Pixels covered by an extent from a1 to a2: [a1, a2) going right, (a2, a1] when mirrored.
QRect span(int x1, int x2, int y1, int y2)
{
    const int l = x2 < x1 ? x2 + 1 : x1, r = x2 < x1 ? x1 : x2 - 1;
    const int t = y2 < y1 ? y2 + 1 : y1, b = y2 < y1 ? y1 : y2 - 1;
    return QRect(QPoint(l, t), QPoint(r, b));
}

BlitSource prepare(const Dc::Impl& dst, int x, int y, int w, int h, const Dc::Impl& src, int sx, int sy, int sw,
                   int sh, bool smooth)
{
    BlitSource b;
    const int dx1 = dst.toDx(x), dx2 = dst.toDx(x + w), dy1 = dst.toDy(y), dy2 = dst.toDy(y + h);
    const int sx1 = src.toDx(sx), sx2 = src.toDx(sx + sw), sy1 = src.toDy(sy), sy2 = src.toDy(sy + sh);
    if (dx1 == dx2 || dy1 == dy2 || sx1 == sx2 || sy1 == sy2)
        return b;
    b.dest = span(dx1, dx2, dy1, dy2);
    const QRect srect = span(sx1, sx2, sy1, sy2);
    // A copy when the blit stays within one surface, so it reads the pixels as they were; from
    // another surface the source pixels are read where they lie.
    const QImage& whole = src.img();
    const bool sameSurface = &whole == &dst.img();
    const bool mirrored = (dx2 < dx1) != (sx2 < sx1) || (dy2 < dy1) != (sy2 < sy1);
    if (!sameSurface && !mirrored && whole.depth() == 32 && srect.size() == b.dest.size()) {
        // A plain copy from another surface (a memory picture onto a window) reads its pixels
        // where they lie, only the part on the source: copying the whole rectangle first costs
        // an allocation and a pass over every pixel of each paint.
        const QRect onSource = srect & whole.rect();
        if (onSource.isEmpty())
            return b;
        const QPoint shift = b.dest.topLeft() - srect.topLeft();
        b.dest = onSource.translated(shift);
        b.image = QImage(whole.constScanLine(onSource.top()) + std::size_t(onSource.left()) * 4, onSource.width(),
                         onSource.height(), whole.bytesPerLine(), whole.format());
        b.valid = b.dest;
        b.ok = true;
        return b;
    }
    const bool inPlace = !sameSurface && whole.rect().contains(srect) && whole.depth() == 32;
    QImage part = inPlace ? QImage(whole.constScanLine(srect.top()) + std::size_t(srect.left()) * 4, srect.width(),
                                   srect.height(), whole.bytesPerLine(), whole.format())
                          : whole.copy(srect);
    const bool mirrorX = (dx2 < dx1) != (sx2 < sx1);
    const bool mirrorY = (dy2 < dy1) != (sy2 < sy1);
    if (mirrorX || mirrorY)
        part = part.mirrored(mirrorX, mirrorY);
    if (part.size() != b.dest.size())
        part = part.scaled(b.dest.size(), Qt::IgnoreAspectRatio, smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
    b.image = std::move(part);
    // Pixels whose source is off the source surface are left alone.
    const QRect onSource = srect & src.surface();
    if (onSource.isEmpty())
        return b;
    auto edge = [](int p, int from, int len, bool mirror, int dFrom, int dLen) {
        double t = double(p - from) / len;
        if (mirror)
            t = 1.0 - t;
        return int(std::lround(dFrom + t * dLen));
    };
    const int ax = edge(onSource.left(), srect.left(), srect.width(), mirrorX, b.dest.left(), b.dest.width());
    const int bx = edge(onSource.right() + 1, srect.left(), srect.width(), mirrorX, b.dest.left(), b.dest.width());
    const int ay = edge(onSource.top(), srect.top(), srect.height(), mirrorY, b.dest.top(), b.dest.height());
    const int by = edge(onSource.bottom() + 1, srect.top(), srect.height(), mirrorY, b.dest.top(), b.dest.height());
    b.valid = QRect(QPoint(std::min(ax, bx), std::min(ay, by)), QPoint(std::max(ax, bx) - 1, std::max(ay, by) - 1)) & b.dest;
    b.ok = !b.image.isNull() && !b.valid.isEmpty();
    return b;
}

// Whether a ternary raster operation reads the pattern or the source.
bool usesPattern(std::uint32_t rop)
{
    const unsigned t = (rop >> 16) & 0xFF;
    return ((t >> 4) ^ t) & 0x0F;
}
bool usesSource(std::uint32_t rop)
{
    const unsigned t = (rop >> 16) & 0xFF;
    return ((t >> 2) ^ t) & 0x33;
}

} // namespace

bool Dc::stretchBlt(int x, int y, int w, int h, const Dc& src, int sx, int sy, int sw, int sh, std::uint32_t rop)
{
    Impl& im = *d_;
    if (!usesSource(rop))
        return patBlt(x, y, w, h, rop);
    BlitSource b = prepare(im, x, y, w, h, src.impl(), sx, sy, sw, sh, im.s.stretchMode == HALFTONE);
    if (!b.ok)
        return false;
    if (rop == SRCCOPY) {
        // The common copy of a memory bitmap onto a window: whole rows at a time, opaque as the
        // raster operation makes them.
        QImage& dst = im.img();
        for (const QRect& cr : (im.effectiveClip() & b.valid))
            for (int yy = cr.top(); yy <= cr.bottom(); ++yy) {
                const auto* s = reinterpret_cast<const std::uint32_t*>(b.image.constScanLine(yy - b.dest.top()));
                auto* d = reinterpret_cast<std::uint32_t*>(dst.scanLine(yy));
                std::transform(s + (cr.left() - b.dest.left()), s + (cr.right() + 1 - b.dest.left()), d + cr.left(),
                               [](std::uint32_t p) { return p | 0xFF000000u; });
            }
        return true;
    }
    const bool pat = usesPattern(rop);
    forEachBlitPixel(im, b, [&](std::uint32_t sp, std::uint32_t& dp, int xx, int yy) {
        std::uint32_t p = 0;
        if (pat && !im.brushPixel(im.s.brush, xx, yy, p))
            p = 0;
        dp = Impl::rop3(rop, p, sp, dp);
    });
    return true;
}

bool Dc::bitBlt(int x, int y, int w, int h, const Dc& src, int sx, int sy, std::uint32_t rop)
{
    if (!usesSource(rop))
        return patBlt(x, y, w, h, rop);
    // The source spans the same device size as the destination (GDI maps it through the
    // source's own coordinates).
    const Impl& si = src.impl();
    const int devW = d_->toDx(x + w) - d_->toDx(x), devH = d_->toDy(y + h) - d_->toDy(y);
    const int sw = int(std::lround(std::abs(devW) / std::abs(si.scaleX()))) * (w < 0 ? -1 : 1);
    const int sh = int(std::lround(std::abs(devH) / std::abs(si.scaleY()))) * (h < 0 ? -1 : 1);
    return stretchBlt(x, y, w, h, src, sx, sy, sw, sh, rop);
}

bool Dc::patBlt(int x, int y, int w, int h, std::uint32_t rop)
{
    Impl& im = *d_;
    const QRect dr = im.toDevice(x, y, x + w, y + h);
    if (dr.isEmpty())
        return true;
    QImage& dst = im.img();
    const bool pat = usesPattern(rop);
    if (pat && im.s.brush.isNull())
        return true;
    for (const QRect& cr : (im.effectiveClip() & dr)) {
        for (int yy = cr.top(); yy <= cr.bottom(); ++yy) {
            auto* d = reinterpret_cast<std::uint32_t*>(dst.scanLine(yy));
            for (int xx = cr.left(); xx <= cr.right(); ++xx) {
                std::uint32_t p = 0;
                if (pat && !im.brushPixel(im.s.brush, xx, yy, p))
                    continue;
                d[xx] = Impl::rop3(rop, p, 0, d[xx]);
            }
        }
    }
    return true;
}

bool Dc::transparentBlt(int x, int y, int w, int h, const Dc& src, int sx, int sy, int sw, int sh, Color key)
{
    Impl& im = *d_;
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0)
        return false;
    BlitSource b = prepare(im, x, y, w, h, src.impl(), sx, sy, sw, sh, false);
    if (!b.ok)
        return false;
    const std::uint32_t k = toPixel(key) & 0xFFFFFFu;
    forEachBlitPixel(im, b, [&](std::uint32_t sp, std::uint32_t& dp, int, int) {
        if ((sp & 0xFFFFFFu) != k)
            dp = sp | 0xFF000000u;
    });
    return true;
}

bool Dc::alphaBlend(int x, int y, int w, int h, const Dc& src, int sx, int sy, int sw, int sh, BlendFunction bf)
{
    Impl& im = *d_;
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0 || bf.blendOp != AC_SRC_OVER)
        return false;
    BlitSource b = prepare(im, x, y, w, h, src.impl(), sx, sy, sw, sh, im.s.stretchMode == HALFTONE);
    if (!b.ok)
        return false;
    const bool perPixel = (bf.alphaFormat & AC_SRC_ALPHA) && b.image.hasAlphaChannel();
    if (perPixel && b.image.format() != QImage::Format_ARGB32_Premultiplied)
        b.image = b.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const unsigned ca = bf.sourceConstantAlpha;
    forEachBlitPixel(im, b, [&](std::uint32_t sp, std::uint32_t& d, int, int) {
        const std::uint32_t dp = d;
        const unsigned sa = perPixel ? (sp >> 24) * ca / 255 : ca;
        std::uint32_t out = 0xFF000000u;
        for (int shift = 0; shift <= 16; shift += 8) {
            const unsigned sc = (sp >> shift) & 0xFF, dc = (dp >> shift) & 0xFF;
            // Premultiplied source: its colour already carries its own alpha.
            const unsigned v = perPixel ? (sc * ca + dc * (255 - sa)) / 255 : (sc * ca + dc * (255 - ca)) / 255;
            out |= std::min(255u, v) << shift;
        }
        d = out;
    });
    return true;
}

bool Dc::drawBitmap(int x, int y, const Bitmap& bmp)
{
    if (bmp.isNull())
        return false;
    return drawBitmap(Rect{x, y, x + bmp.width(), y + bmp.height()}, bmp, Rect{0, 0, bmp.width(), bmp.height()}, 255);
}

bool Dc::drawBitmap(const Rect& dest, const Bitmap& bmp, const Rect& srcRect, int constantAlpha)
{
    Impl& im = *d_;
    if (bmp.isNull() || srcRect.isEmpty())
        return false;
    const QRect dr = im.toDevice(dest.left, dest.top, dest.right, dest.bottom);
    QRegion clip = im.effectiveClip() & dr;
    if (clip.isEmpty())
        return true;
    QPainter p(&im.img());
    im.beginPainter(p, clip);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.setOpacity(std::clamp(constantAlpha, 0, 255) / 255.0);
    p.drawImage(dr, *bmp.image(), QRect(srcRect.left, srcRect.top, srcRect.width(), srcRect.height()));
    return true;
}

} // namespace plat
