// A brush of the drawing layer: solid, hatched, pattern or null.
#pragma once

#include <memory>

#include "platform/paint/Bitmap.h"
#include "platform/paint/Color.h"
#include "platform/paint/PaintConstants.h"

namespace plat {

class Brush {
public:
    Brush() = default; // the stock white solid brush
    explicit Brush(Color color) : style_(BS_SOLID), color_(color) {}

    static Brush solid(Color color) { return Brush(color); }
    static Brush hatch(int hatchStyle, Color color)
    {
        Brush b(color);
        b.style_ = BS_HATCHED;
        b.hatch_ = hatchStyle;
        return b;
    }
    static Brush null()
    {
        Brush b;
        b.style_ = BS_NULL;
        return b;
    }
    // A brush tiled from a bitmap (aligned to the device origin).
    static Brush pattern(const Bitmap& bitmap)
    {
        Brush b;
        b.style_ = BS_PATTERN;
        b.pattern_ = bitmap;
        return b;
    }

    int style() const { return style_; }
    int hatchStyle() const { return hatch_; }
    Color color() const { return color_; }
    const Bitmap& patternBitmap() const { return pattern_; }
    bool isNull() const { return style_ == BS_NULL; }

private:
    int style_ = BS_SOLID;
    int hatch_ = 0;
    Color color_ = 0xFFFFFF;
    Bitmap pattern_;
};

} // namespace plat
