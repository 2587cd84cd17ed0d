// A bitmap of the drawing layer: shared pixels (32-bit) that a memory Dc draws into.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/paint/Color.h"
#include "platform/paint/Geometry.h"

class QImage;

namespace plat {

// Copies share their pixels, as handles of one bitmap do; clone() makes a separate one.
class Bitmap {
public:
    Bitmap() = default; // an empty bitmap
    // A new bitmap filled with black (as a fresh compatible bitmap is).
    Bitmap(int width, int height);
    // Takes a copy of an image (converted to 32 bits, alpha kept).
    explicit Bitmap(const QImage& image);

    static Bitmap create(int width, int height) { return Bitmap(width, height); }

    bool isNull() const;
    int width() const;
    int height() const;
    Size size() const { return {width(), height()}; }
    Color pixel(int x, int y) const; // kNoColor outside
    void setPixel(int x, int y, Color c);
    void fill(Color c);
    Bitmap clone() const;
    // The pixels as 32-bit device-independent rows (blue, green, red, alpha bytes), bottom
    // row first when bottomUp, as a DIB stores them.
    std::vector<std::uint8_t> dibBits32(bool bottomUp = true) const;
    // Whether the pixels carry their own alpha (32-bit images with transparency).
    bool hasAlpha() const;

    // The pixels for the platform layer (window back buffers, images); null when empty.
    QImage* image() const { return image_.get(); }

    bool sameAs(const Bitmap& other) const { return image_ == other.image_; }

private:
    std::shared_ptr<QImage> image_;
};

} // namespace plat
