#include "controls/resources/ControlResources.h"

#include "controls/KtDataTip.h"
#include "controls/OstBaseDialog.h"
#include "controls/OstToolBarImages.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"

#include <mutex>

namespace {

using plat::rgb;

constexpr plat::Color kResMagenta = rgb(255, 0, 255);
constexpr plat::Color kResBlack = rgb(0, 0, 0);
constexpr plat::Color kResFace = rgb(192, 192, 192);
constexpr plat::Color kResShadow = rgb(128, 128, 128);
constexpr plat::Color kResWhite = rgb(255, 255, 255);
constexpr plat::Color kResHelpKey = rgb(0, 128, 128);
constexpr int kResSmall = 9;
constexpr int kResTipButton = 14;
constexpr int kResHelpCell = 16;

void ResLine(plat::Bitmap& b, int x0, int y0, int x1, int y1, plat::Color c)
{
    plat::Dc dc;
    dc.selectBitmap(b);
    plat::Pen pen(plat::PS_SOLID, 1, c);
    dc.selectPen(pen);
    dc.moveTo(x0, y0);
    dc.lineTo(x1, y1);
    dc.setPixel(x1, y1, c);
}

plat::Image ResSmallImages()
{
    plat::Bitmap b(kResSmall * kSmallImageCount, kResSmall);
    b.fill(kResMagenta);
    const int check = kSmallImageCheck * kResSmall;
    ResLine(b, check + 1, 4, check + 3, 6, kResBlack);
    ResLine(b, check + 3, 6, check + 7, 2, kResBlack);
    const int down = kSmallImageArrowDown * kResSmall;
    for (int row = 0; row < 4; ++row)
        ResLine(b, down + 1 + row, 3 + row, down + 7 - row, 3 + row, kResBlack);
    const int right = kSmallImageArrowRight * kResSmall;
    for (int col = 0; col < 4; ++col)
        ResLine(b, right + 3 + col, 1 + col, right + 3 + col, 7 - col, kResBlack);
    const int cross = kSmallImageCross * kResSmall;
    ResLine(b, cross + 1, 1, cross + 7, 7, kResBlack);
    ResLine(b, cross + 7, 1, cross + 1, 7, kResBlack);
    const int chevron = kSmallImageChevronRight * kResSmall;
    for (int col = 0; col < 4; ++col)
        ResLine(b, chevron + 2 + col, 1 + col, chevron + 2 + col, 7 - col, kResBlack);
    const int downs = kSmallImageChevronsDown * kResSmall;
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < 3; ++k) {
            ResLine(b, downs + 1 + k, 1 + pass * 4 + k, downs + 1 + k, 1 + pass * 4 + k, kResBlack);
            ResLine(b, downs + 7 - k, 1 + pass * 4 + k, downs + 7 - k, 1 + pass * 4 + k, kResBlack);
        }
    const int barDown = kSmallImageBarArrowDown * kResSmall;
    for (int row = 0; row < 4; ++row)
        ResLine(b, barDown + 1 + row, 2 + row, barDown + 7 - row, 2 + row, kResBlack);
    return plat::Image(b);
}

// A pin seen from the side (unpinned) or from above (pinned), on the button face.
plat::Image ResPin(bool pinned)
{
    plat::Bitmap b(kResTipButton, kResTipButton);
    b.fill(kResFace);
    if (pinned) {
        for (int y = 4; y <= 9; ++y)
            ResLine(b, 4, y, 9, y, y == 4 || y == 9 ? kResBlack : kResWhite);
        ResLine(b, 4, 4, 4, 9, kResBlack);
        ResLine(b, 9, 4, 9, 9, kResBlack);
        ResLine(b, 6, 6, 7, 7, kResShadow);
    } else {
        ResLine(b, 2, 7, 5, 7, kResBlack);        // the needle
        ResLine(b, 6, 3, 6, 11, kResBlack);       // the collar
        for (int x = 7; x <= 11; ++x)
            ResLine(b, x, 5, x, 9, x == 11 ? kResBlack : kResWhite);
        ResLine(b, 7, 5, 11, 5, kResBlack);
        ResLine(b, 7, 9, 11, 9, kResBlack);
    }
    return plat::Image(b);
}

plat::Image ResClose()
{
    plat::Bitmap b(kResTipButton, kResTipButton);
    b.fill(kResFace);
    ResLine(b, 3, 3, 10, 10, kResBlack);
    ResLine(b, 4, 3, 10, 9, kResBlack);
    ResLine(b, 10, 3, 3, 10, kResBlack);
    ResLine(b, 9, 3, 3, 9, kResBlack);
    return plat::Image(b);
}

// The caption help button: a question mark on a raised face, normal and pressed.
plat::Image ResHelpButton()
{
    plat::Bitmap b(kResHelpCell * 2, kResHelpCell);
    b.fill(kResHelpKey);
    for (int cell = 0; cell < 2; ++cell) {
        const int x = cell * kResHelpCell;
        const int d = cell;  // pressed: the mark moves by one pixel
        {
            plat::Dc dc;
            dc.selectBitmap(b);
            dc.fillSolidRect(plat::Rect{x + 1, 1, x + kResHelpCell - 1, kResHelpCell - 1}, kResFace);
            if (cell == 0)
                dc.draw3dRect(plat::Rect{x + 1, 1, x + kResHelpCell - 1, kResHelpCell - 1}, kResWhite, kResShadow);
            else
                dc.draw3dRect(plat::Rect{x + 1, 1, x + kResHelpCell - 1, kResHelpCell - 1}, kResShadow, kResWhite);
        }
        ResLine(b, x + 6 + d, 4 + d, x + 9 + d, 4 + d, kResBlack);
        ResLine(b, x + 5 + d, 5 + d, x + 5 + d, 5 + d, kResBlack);
        ResLine(b, x + 10 + d, 5 + d, x + 10 + d, 7 + d, kResBlack);
        ResLine(b, x + 9 + d, 8 + d, x + 8 + d, 8 + d, kResBlack);
        ResLine(b, x + 8 + d, 9 + d, x + 8 + d, 9 + d, kResBlack);
        ResLine(b, x + 8 + d, 11 + d, x + 8 + d, 11 + d, kResBlack);
    }
    return plat::Image(b);
}

} // namespace

void RegisterControlResources()
{
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    if (plat::resources::contains(plat::ResourceKind::Bitmap, kIdbSmallImages))
        return;
    plat::resources::addBitmap(kIdbSmallImages, ResSmallImages);
    plat::resources::addBitmap(kIdbPinOn, [] { return ResPin(true); });
    plat::resources::addBitmap(kIdbPinOff, [] { return ResPin(false); });
    plat::resources::addBitmap(kIdbTipClose, ResClose);
    plat::resources::addBitmap(kIdbHelpButton, ResHelpButton);
    RegisterListSplitterResources();
}
