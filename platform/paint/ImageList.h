// An image list: equal-sized images (often cut from one strip) drawn normal, greyed or selected.
#pragma once

#include <vector>

#include "platform/paint/Bitmap.h"
#include "platform/paint/Color.h"
#include "platform/paint/Geometry.h"
#include "platform/paint/Image.h"
#include "platform/paint/PaintConstants.h"

namespace plat {

class Dc;

// No background colour: images are drawn through their mask.
inline constexpr Color CLR_NONE = 0xFFFFFFFF;

class ImageList {
public:
    ImageList() = default;
    ImageList(int cx, int cy) { create(cx, cy); }

    bool create(int cx, int cy);
    // Cuts a strip into tiles of width cx (the strip's height); pixels of the mask colour
    // become transparent (CLR_NONE: keep the strip's own alpha).
    bool createFromStrip(const Image& strip, int cx, Color mask = CLR_NONE);

    // Adds every tile of the image (one when it is no wider than a tile); returns the index
    // of the first tile added, -1 when the list has no size yet or the image is empty.
    int add(const Image& image, Color mask = CLR_NONE);
    bool replace(int index, const Image& image, Color mask = CLR_NONE);
    // index -1 removes every image.
    bool remove(int index);

    int count() const { return int(tiles_.size()); }
    Size imageSize() const { return {cx_, cy_}; }
    Image image(int index) const;

    // Background for ILD_NORMAL: drawn behind transparent pixels; CLR_NONE keeps them clear.
    Color setBkColor(Color c);
    Color bkColor() const { return bk_; }

    // ILD_NORMAL/ILD_TRANSPARENT, ILD_BLEND25, ILD_SELECTED (ILD_BLEND50: blended with the
    // highlight colour), ILD_MASK (the mask in black), ILD_DISABLED (greyed).
    bool draw(Dc& dc, int index, int x, int y, unsigned style) const;
    // The image's shape in one colour: every pixel it covers painted with the colour, the rest
    // left as it was (a disabled or shadowed icon, as a monochrome state drawing shows it).
    bool drawShape(Dc& dc, int index, int x, int y, Color color) const;

private:
    int cx_ = 0;
    int cy_ = 0;
    Color bk_ = CLR_NONE;
    std::vector<Image> tiles_;
};

} // namespace plat
