#include "controls/resources/ControlResources.h"

#include "controls/KtDataTip.h"
#include "platform/controls/ReadyImage.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"

#include <mutex>

void ResourceLine(plat::Bitmap& b, int x0, int y0, int x1, int y1, plat::Color c)
{
    plat::Dc dc;
    dc.selectBitmap(b);
    plat::Pen pen(plat::PS_SOLID, 1, c);
    dc.selectPen(pen);
    dc.moveTo(x0, y0);
    dc.lineTo(x1, y1);
    dc.setPixel(x1, y1, c);
}

namespace {

using plat::rgb;

constexpr plat::Color kPinBlack = rgb(0, 0, 0);
constexpr plat::Color kPinFace = rgb(192, 192, 192);
constexpr plat::Color kPinShadow = rgb(128, 128, 128);
constexpr plat::Color kPinWhite = rgb(255, 255, 255);
constexpr int kPinButton = 14;
constexpr auto& PinLine = ResourceLine;

// A pin seen from the side (unpinned) or from above (pinned), on the button face.
plat::Image ResPin(bool pinned)
{
    plat::Bitmap b(kPinButton, kPinButton);
    b.fill(kPinFace);
    if (pinned) {
        for (int y = 4; y <= 9; ++y)
            PinLine(b, 4, y, 9, y, y == 4 || y == 9 ? kPinBlack : kPinWhite);
        PinLine(b, 4, 4, 4, 9, kPinBlack);
        PinLine(b, 9, 4, 9, 9, kPinBlack);
        PinLine(b, 6, 6, 7, 7, kPinShadow);
    } else {
        PinLine(b, 2, 7, 5, 7, kPinBlack);        // the needle
        PinLine(b, 6, 3, 6, 11, kPinBlack);       // the collar
        for (int x = 7; x <= 11; ++x)
            PinLine(b, x, 5, x, 9, x == 11 ? kPinBlack : kPinWhite);
        PinLine(b, 7, 5, 11, 5, kPinBlack);
        PinLine(b, 7, 9, 11, 9, kPinBlack);
    }
    return plat::Image(b);
}

plat::Image ResClose()
{
    plat::Bitmap b(kPinButton, kPinButton);
    b.fill(kPinFace);
    PinLine(b, 3, 3, 10, 10, kPinBlack);
    PinLine(b, 4, 3, 10, 9, kPinBlack);
    PinLine(b, 10, 3, 3, 10, kPinBlack);
    PinLine(b, 9, 3, 3, 9, kPinBlack);
    return plat::Image(b);
}

} // namespace

void RegisterPinResources(std::string_view module)
{
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    if (plat::resources::contains(plat::ResourceKind::Bitmap, kIdbTipClose, {}, module))
        return;
    // Drawn now: a library's own code must not be called after it was unloaded.
    plat::resources::addBitmap(kIdbPinOn, plat::resources::readyImage(ResPin(true)), module);
    plat::resources::addBitmap(kIdbPinOff, plat::resources::readyImage(ResPin(false)), module);
    plat::resources::addBitmap(kIdbTipClose, plat::resources::readyImage(ResClose()), module);
}
