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

constexpr plat::Color kResBlack = rgb(0, 0, 0);
constexpr plat::Color kResFace = rgb(192, 192, 192);
constexpr plat::Color kResShadow = rgb(128, 128, 128);
constexpr plat::Color kResWhite = rgb(255, 255, 255);
constexpr int kResTipButton = 14;
constexpr auto& ResLine = ResourceLine;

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
