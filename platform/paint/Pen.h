// A pen of the drawing layer: style, width and colour, as a small value.
#pragma once

#include "platform/paint/Color.h"
#include "platform/paint/PaintConstants.h"

namespace plat {

class Pen {
public:
    Pen() = default; // the stock black 1-pixel solid pen
    Pen(int style, int width, Color color) : style_(style), width_(width < 0 ? 0 : width), color_(color) {}

    static Pen null() { return Pen(PS_NULL, 0, 0); }

    int style() const { return style_; }
    int width() const { return width_; }
    Color color() const { return color_; }
    bool isNull() const { return style_ == PS_NULL; }

    friend bool operator==(const Pen&, const Pen&) = default;

private:
    int style_ = PS_SOLID;
    int width_ = 1;
    Color color_ = 0;
};

} // namespace plat
