#include "controls/resources/ListControlResources.h"

#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"

#include <mutex>

namespace {

constexpr plat::Color kListResBlack = plat::rgb(0, 0, 0);

// The arrow with a small sheet below it: an instrument being carried.
plat::Image ListResDragCursor()
{
    const plat::Cursor c = plat::Cursor::fromPattern(
        {"X               ", "XX              ", "XoX             ", "XooX            ",
         "XoooX           ", "XooooX          ", "XoooooX         ", "XooooooX        ",
         "XoooXXXX        ", "XoXoX           ", "XX XoX          ", "X  XoX          ",
         "    XXXXXXXX    ", "    XooooooX    ", "    XooooooX    ", "    XXXXXXXX    "},
        plat::Point{0, 0});
    return c.image();
}

// A frame on the key colour: a single window (maximise) or two overlapping ones (restore).
plat::Image ListResFolderButton(bool restore)
{
    plat::Bitmap b(kFolderButtonSize, kFolderButtonSize);
    b.fill(kFolderButtonKey);
    plat::Dc dc;
    dc.selectBitmap(b);
    plat::Brush black(kListResBlack);
    if (!restore) {
        dc.frameRect(plat::Rect{2, 2, 12, 12}, black);
        dc.fillSolidRect(plat::Rect{2, 2, 12, 4}, kListResBlack);
    } else {
        dc.frameRect(plat::Rect{5, 1, 13, 8}, black);
        dc.fillSolidRect(plat::Rect{5, 1, 13, 3}, kListResBlack);
        dc.fillSolidRect(plat::Rect{1, 5, 9, 13}, kFolderButtonKey);
        dc.frameRect(plat::Rect{1, 5, 9, 13}, black);
        dc.fillSolidRect(plat::Rect{1, 5, 9, 7}, kListResBlack);
    }
    return plat::Image(b);
}

} // namespace

void RegisterListControlResources()
{
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    if (plat::resources::contains(plat::ResourceKind::Cursor, kIdcTreeDrag)) return;
    plat::resources::addCursor(kIdcTreeDrag, ListResDragCursor, plat::Point{0, 0});
    plat::resources::addBitmap(kIdbFolderRestore, [] { return ListResFolderButton(true); });
    plat::resources::addBitmap(kIdbFolderMaximise, [] { return ListResFolderButton(false); });
}
