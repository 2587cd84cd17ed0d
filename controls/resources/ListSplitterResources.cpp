// The pictures of the report lists and the splitters, drawn in code: the check-box strip, the
// drag cursors and the two splitter cursors.
#include "controls/resources/ControlResources.h"

#include "platform/controls/ReadyImage.h"
#include "platform/paint/Bitmap.h"

#include <mutex>

namespace {

using plat::rgb;
constexpr plat::Color kLsClear = rgb(255, 0, 255);
constexpr plat::Color kLsBlack = rgb(0, 0, 0);
constexpr plat::Color kLsWhite = rgb(255, 255, 255);
constexpr plat::Color kLsGrey = rgb(128, 128, 128);
constexpr int kLsCursor = 16;

// Four 16-pixel cells on white: unchecked, checked, and both greyed.
plat::Image DrawCheckStrip()
{
    plat::Bitmap b(kCheckStripCell * kCheckStripCells, kCheckStripCell);
    b.fill(kLsWhite);
    for (int cell = 0; cell < kCheckStripCells; ++cell) {
        const int x0 = cell * kCheckStripCell;
        const plat::Color ink = cell >= 2 ? kLsGrey : kLsBlack;
        for (int i = 2; i <= 13; ++i) {
            b.setPixel(x0 + i, 2, ink);
            b.setPixel(x0 + i, 13, ink);
            b.setPixel(x0 + 2, i, ink);
            b.setPixel(x0 + 13, i, ink);
        }
        if (cell % 2 == 1) {
            for (int i = 0; i < 3; ++i) {
                b.setPixel(x0 + 4 + i, 7 + i, ink);
                b.setPixel(x0 + 4 + i, 8 + i, ink);
            }
            for (int i = 0; i < 5; ++i) {
                b.setPixel(x0 + 7 + i, 9 - i, ink);
                b.setPixel(x0 + 7 + i, 10 - i, ink);
            }
        }
    }
    return plat::Image(b);
}

plat::Image Keyed(const plat::Bitmap& b)
{
    plat::Image image(b);
    image.setKeyColor(kLsClear);
    return image;
}

// An arrow pointer at the top left; `mark` 0 a small page below it (inside the list), 1 a page
// with a plus (outside: a drop).
plat::Image DrawDragCursor(int mark)
{
    plat::Bitmap b(kLsCursor, kLsCursor);
    b.fill(kLsClear);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x <= y / 2 + y / 4 && x < 7; ++x)
            b.setPixel(x, y, x == 0 || x == y / 2 + y / 4 || y == 9 ? kLsBlack : kLsWhite);
    for (int y = 10; y < 16; ++y)
        for (int x = 7; x < 15; ++x)
            b.setPixel(x, y, y == 10 || y == 15 || x == 7 || x == 14 ? kLsBlack : kLsWhite);
    if (mark == 1) {
        for (int i = 9; i <= 12; ++i) {
            b.setPixel(i, 12, kLsBlack);
            b.setPixel(i, 13, kLsBlack);
        }
        for (int i = 11; i <= 14; ++i) {
            b.setPixel(10, i - 0, kLsBlack);
            b.setPixel(11, i - 0, kLsBlack);
        }
    }
    return Keyed(b);
}

// Two parallel bars with arrows away from them: across (a bar that moves left and right) or
// down (a bar that moves up and down).
plat::Image DrawSplitCursor(bool across)
{
    plat::Bitmap b(kLsCursor, kLsCursor);
    b.fill(kLsClear);
    auto put = [&](int along, int cross, plat::Color c) {
        if (across) b.setPixel(along, cross, c);
        else b.setPixel(cross, along, c);
    };
    for (int i = 2; i <= 13; ++i) {
        put(6, i, kLsBlack);
        put(9, i, kLsBlack);
    }
    for (int i = 0; i <= 15; ++i)
        if (i < 6 || i > 9) put(i, 7, kLsBlack), put(i, 8, kLsBlack);
    for (int d = 1; d <= 3; ++d) {
        put(d, 7 - d, kLsBlack), put(d, 8 + d, kLsBlack);
        put(15 - d, 7 - d, kLsBlack), put(15 - d, 8 + d, kLsBlack);
    }
    return Keyed(b);
}

} // namespace

void RegisterListSplitterResources()
{
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    if (plat::resources::contains(plat::ResourceKind::Bitmap, kIdbCheckStrip))
        return;
    // Made now and handed over made: the formula library registers them too when it is first,
    // and may be unloaded before the registry goes.
    using plat::resources::readyImage;
    plat::resources::addBitmap(kIdbCheckStrip, readyImage(DrawCheckStrip()));
    plat::resources::addCursor(kIdcDragInside, readyImage(DrawDragCursor(0)), plat::Point{0, 0});
    plat::resources::addCursor(kIdcDragOutside, readyImage(DrawDragCursor(1)), plat::Point{0, 0});
    plat::resources::addCursor(kIdcSplitAcross, readyImage(DrawSplitCursor(true)), plat::Point{7, 7});
    plat::resources::addCursor(kIdcSplitDown, readyImage(DrawSplitCursor(false)), plat::Point{7, 7});
}
