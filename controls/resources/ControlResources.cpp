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
constexpr int kResHelpCell = 16;

constexpr auto& ResLine = ResourceLine;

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
    RegisterPinResources(plat::resources::kProgramModule);
    plat::resources::addBitmap(kIdbHelpButton, ResHelpButton);
    RegisterListSplitterResources();
}
