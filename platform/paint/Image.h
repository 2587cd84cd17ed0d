// Images loaded from BMP, PNG, JPEG, GIF, ICO or TIFF files or memory, saved as BMP or PNG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/paint/Bitmap.h"
#include "platform/paint/Color.h"
#include "platform/paint/Geometry.h"
#include "platform/paint/ImageCheck.h"

namespace plat {

class Dc;

class Image {
public:
    Image() = default;
    explicit Image(const Bitmap& bitmap) : bitmap_(bitmap.clone()) {}

    // Loaders check the headers against the bytes present first; a truncated or unknown
    // file is refused and leaves the image as it was. error() tells why.
    bool load(const std::string& path);
    bool loadFromMemory(const std::uint8_t* data, std::size_t size);
    bool loadFromMemory(const std::vector<std::uint8_t>& data) { return loadFromMemory(data.data(), data.size()); }
    // Writes BMP or PNG (by format, or by the file's extension when Unknown) through a
    // temporary file renamed over the target.
    bool save(const std::string& path, ImageFormat format = ImageFormat::Unknown) const;
    bool saveToMemory(std::vector<std::uint8_t>& out, ImageFormat format) const;
    const std::string& error() const { return error_; }

    bool isNull() const { return bitmap_.isNull(); }
    int width() const { return bitmap_.width(); }
    int height() const { return bitmap_.height(); }
    Size size() const { return bitmap_.size(); }
    ImageFormat sourceFormat() const { return format_; }
    Color pixel(int x, int y) const { return bitmap_.pixel(x, y); }
    // Alpha of a pixel (255 opaque); 0 outside.
    int alphaAt(int x, int y) const;
    bool hasAlpha() const { return bitmap_.hasAlpha(); }

    // Same size, and every pixel of the same colour and alpha (two null images are the same).
    bool samePixels(const Image& other) const;
    // Makes every pixel of the key colour transparent.
    void setKeyColor(Color key);
    // A part of the image (clipped to it).
    Image copy(const Rect& r) const;
    Image scaled(int w, int h, bool smooth = true) const;
    // A grey, lighter version, as a disabled button shows its picture.
    Image greyed() const;

    const Bitmap& bitmap() const { return bitmap_; }
    // Draws with the image's transparency at (x, y), or stretched into dest.
    void draw(Dc& dc, int x, int y, int constantAlpha = 255) const;
    void draw(Dc& dc, const Rect& dest, int constantAlpha = 255) const;

private:
    Bitmap bitmap_;
    ImageFormat format_ = ImageFormat::Unknown;
    mutable std::string error_;
};

// The frames of an animated image (a GIF's, or the one frame of a still image), each with the
// time it shows before the next.
class ImageFrames {
public:
    // Frames past this many are not read (a file cannot make the program hold without end).
    static constexpr int kMaxFrames = 1000;
    // A frame that names no delay, or less than this, shows this long (as browsers do).
    static constexpr int kMinDelayMs = 20;
    static constexpr int kDefaultDelayMs = 100;

    // As Image's loaders: checked first, refused whole (keeping what was loaded) on failure.
    bool load(const std::string& path);
    bool loadFromMemory(const std::uint8_t* data, std::size_t size);
    const std::string& error() const { return error_; }

    int count() const { return int(frames_.size()); }
    bool isNull() const { return frames_.empty(); }
    // Frame i, or a null image outside.
    const Image& frame(int i) const;
    // How long frame i shows in milliseconds (0 outside).
    int delayMs(int i) const;

private:
    struct Frame {
        Image image;
        int delayMs = kDefaultDelayMs;
    };
    std::vector<Frame> frames_;
    std::string error_;
};

// An icon: the best-sized image of an ICO file, drawn with its transparency.
class Icon {
public:
    Icon() = default;
    explicit Icon(const Image& image) : image_(image) {}

    // Loads the entry of an ICO file closest to size (pixels; 0 = the largest).
    bool load(const std::string& path, int size = 0);
    bool loadFromMemory(const std::uint8_t* data, std::size_t n, int size = 0);
    const std::string& error() const { return error_; }

    bool isNull() const { return image_.isNull(); }
    Size size() const { return image_.size(); }
    const Image& image() const { return image_; }
    // Draws at (x, y); size 0 = the icon's own size.
    void draw(Dc& dc, int x, int y, int size = 0) const;

private:
    Image image_;
    std::string error_;
};

} // namespace plat
