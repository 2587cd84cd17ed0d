#include "controls/resources/SettingListImages.h"

#include "platform/controls/Resources.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"

namespace {

constexpr plat::Color kCheckMask = plat::rgb(255, 0, 0);  // red is transparent
constexpr plat::Color kCheckFrame = plat::rgb(128, 128, 128);
constexpr plat::Color kCheckInside = plat::rgb(255, 255, 255);
constexpr plat::Color kCheckTick = plat::rgb(0, 0, 0);

// Two 16 x 16 cells: an empty check box and a ticked one.
plat::Image DrawSettingCheckBoxes()
{
    constexpr int n = kSettingCheckBoxSize;
    plat::Bitmap b(n * 2, n);
    b.fill(kCheckMask);
    plat::Dc dc;
    dc.selectBitmap(b);
    for (int cell = 0; cell < 2; ++cell) {
        const plat::Rect box{cell * n + 2, 2, cell * n + 15, 15};
        dc.fillSolidRect(box, kCheckInside);
        dc.frameRect(box, plat::Brush(kCheckFrame));
        if (cell == kSettingCheckBoxTicked) {
            dc.selectPen(plat::Pen(plat::PS_SOLID, 2, kCheckTick));
            dc.moveTo(cell * n + 5, 8);
            dc.lineTo(cell * n + 7, 11);
            dc.lineTo(cell * n + 12, 5);
        }
    }
    dc.selectBitmap(plat::Bitmap());
    return plat::Image(b);
}

} // namespace

void RegisterSettingListImages()
{
    if (plat::resources::contains(plat::ResourceKind::Bitmap, kIdbSettingCheckBoxes)) return;
    plat::resources::addBitmap(kIdbSettingCheckBoxes, DrawSettingCheckBoxes);
}
