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

bool Bitmap::hasAlpha() const { return image_ && image_->hasAlphaChannel(); }

} // namespace plat
