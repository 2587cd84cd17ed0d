// Image lists: tiles of one size, drawn with blends for selection and greyed for disabled.
#include "platform/paint/ImageList.h"

#include <QImage>

#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"

namespace plat {

namespace {

Image prepared(const Image& src, Color mask)
{
    Image img = src;
    if (mask != CLR_NONE)
        img.setKeyColor(mask);
    return img;
}

// The tile with every visible pixel mixed toward a colour by percent.
Image blended(const Image& tile, Color toward, int percent)
{
    QImage img = tile.bitmap().image()->convertToFormat(QImage::Format_ARGB32);
    const int r = redOf(toward), g = greenOf(toward), b = blueOf(toward);
    for (int y = 0; y < img.height(); ++y) {
        auto* p = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = p[x];
            if (qAlpha(c) == 0)
                continue;
            auto mix = [percent](int a, int t) { return (a * (100 - percent) + t * percent) / 100; };
            p[x] = qRgba(mix(qRed(c), r), mix(qGreen(c), g), mix(qBlue(c), b), qAlpha(c));
        }
    }
    return Image(Bitmap(img));
}

// The covered pixels (more than half opaque) in the colour, the rest transparent.
Image shapeOf(const Image& tile, Color color)
{
    QImage img = tile.bitmap().image()->convertToFormat(QImage::Format_ARGB32);
    const QRgb on = qRgb(redOf(color), greenOf(color), blueOf(color));
    for (int y = 0; y < img.height(); ++y) {
        auto* p = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            p[x] = qAlpha(p[x]) > 127 ? on : qRgba(0, 0, 0, 0);
    }
    return Image(Bitmap(img));
}

Image maskOf(const Image& tile)
{
    QImage img = tile.bitmap().image()->convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* p = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            p[x] = qAlpha(p[x]) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
    return Image(Bitmap(img));
}

} // namespace

bool ImageList::create(int cx, int cy)
{
    if (cx <= 0 || cy <= 0)
        return false;
    cx_ = cx;
    cy_ = cy;
    tiles_.clear();
    return true;
}

bool ImageList::createFromStrip(const Image& strip, int cx, Color mask)
{
    if (strip.isNull() || cx <= 0 || !create(cx, strip.height()))
        return false;
    return add(strip, mask) >= 0;
}

int ImageList::add(const Image& image, Color mask)
{
    if (cx_ <= 0 || image.isNull())
        return -1;
    const Image img = prepared(image, mask);
    const int first = count();
    const int n = std::max(1, img.width() / cx_);
    for (int i = 0; i < n; ++i) {
        Image tile = img.copy(Rect{i * cx_, 0, i * cx_ + cx_, cy_});
        // A smaller picture sits at the tile's top-left; a different height is scaled.
        if (tile.width() != cx_ || tile.height() != cy_) {
            QImage t(cx_, cy_, QImage::Format_ARGB32_Premultiplied);
            t.fill(0);
            if (!tile.isNull()) {
                QImage src = *tile.bitmap().image();
                for (int y = 0; y < std::min(cy_, src.height()); ++y)
                    for (int x = 0; x < std::min(cx_, src.width()); ++x)
                        t.setPixel(x, y, src.pixel(x, y));
            }
            tile = Image(Bitmap(t));
        }
        tiles_.push_back(std::move(tile));
    }
    return first;
}

bool ImageList::replace(int index, const Image& image, Color mask)
{
    if (index < 0 || index >= count() || image.isNull())
        return false;
    ImageList one(cx_, cy_);
    if (one.add(image, mask) < 0)
        return false;
    tiles_[size_t(index)] = one.tiles_.front();
    return true;
}

bool ImageList::remove(int index)
{
    if (index == -1) {
        tiles_.clear();
        return true;
    }
    if (index < 0 || index >= count())
        return false;
    tiles_.erase(tiles_.begin() + index);
    return true;
}

Image ImageList::image(int index) const
{
    if (index < 0 || index >= count())
        return {};
    return tiles_[size_t(index)];
}

Color ImageList::setBkColor(Color c) { return std::exchange(bk_, c); }

bool ImageList::draw(Dc& dc, int index, int x, int y, unsigned style) const
{
    if (index < 0 || index >= count())
        return false;
    const Image& tile = tiles_[size_t(index)];
    if (style & ILD_MASK) {
        maskOf(tile).draw(dc, x, y);
        return true;
    }
    Image shown = tile;
    if (style & ILD_DISABLED)
        shown = shown.greyed();
    if (style & ILD_BLEND50)
        shown = blended(shown, getSysColor(COLOR_HIGHLIGHT), 50);
    else if (style & ILD_BLEND25)
        shown = blended(shown, getSysColor(COLOR_HIGHLIGHT), 25);
    if (bk_ != CLR_NONE && !(style & ILD_TRANSPARENT))
        dc.fillRect(Rect{x, y, x + cx_, y + cy_}, Brush(bk_));
    shown.draw(dc, x, y);
    return true;
}

bool ImageList::drawShape(Dc& dc, int index, int x, int y, Color color) const
{
    if (index < 0 || index >= count())
        return false;
    shapeOf(tiles_[size_t(index)], color).draw(dc, x, y);
    return true;
}

} // namespace plat
