// Bitmap: shared 32-bit pixels.
#include "platform/paint/Bitmap.h"

#include <QImage>

namespace plat {

Bitmap::Bitmap(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    image_ = std::make_shared<QImage>(width, height, QImage::Format_RGB32);
    if (image_->isNull()) {
        image_.reset();
        return;
    }
    image_->fill(0xFF000000u);
}

Bitmap::Bitmap(const QImage& image)
{
    if (image.isNull())
        return;
    QImage::Format f = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    image_ = std::make_shared<QImage>(image.convertToFormat(f));
}

bool Bitmap::isNull() const { return !image_ || image_->isNull(); }
int Bitmap::width() const { return image_ ? image_->width() : 0; }
int Bitmap::height() const { return image_ ? image_->height() : 0; }

Color Bitmap::pixel(int x, int y) const
{
    if (!image_ || !image_->valid(x, y))
        return kNoColor;
    return fromPixel(reinterpret_cast<const std::uint32_t*>(image_->constScanLine(y))[x]);
}

void Bitmap::setPixel(int x, int y, Color c)
{
    if (!image_ || !image_->valid(x, y))
        return;
    reinterpret_cast<std::uint32_t*>(image_->scanLine(y))[x] = toPixel(c);
}

void Bitmap::fill(Color c)
{
    if (image_)
        image_->fill(toPixel(c));
}

Bitmap Bitmap::clone() const
{
    Bitmap b;
    if (image_)
        b.image_ = std::make_shared<QImage>(image_->copy());
    return b;
}

std::vector<std::uint8_t> Bitmap::dibBits32(bool bottomUp) const
{
    std::vector<std::uint8_t> out;
    if (isNull())
        return out;
    const int w = width(), h = height();
    out.reserve(std::size_t(w) * std::size_t(h) * 4);
    for (int i = 0; i < h; ++i) {
        const int y = bottomUp ? h - 1 - i : i;
        const auto* row = reinterpret_cast<const std::uint32_t*>(image_->constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = row[x];
            out.push_back(std::uint8_t(p & 0xFF));
            out.push_back(std::uint8_t((p >> 8) & 0xFF));
            out.push_back(std::uint8_t((p >> 16) & 0xFF));
            out.push_back(std::uint8_t(p >> 24));
        }
    }
    return out;
}

bool Bitmap::hasAlpha() const { return image_ && image_->hasAlphaChannel(); }

} // namespace plat
