#include "chart/resources/ChartCursorResources.h"

#include "platform/controls/Resources.h"
#include "platform/paint/Cursor.h"

#include <mutex>
#include <string>
#include <vector>

namespace {

// A double arrow left and right: 'X' outline, 'o' fill, ' ' transparent.
const std::vector<std::string> kChartDragRows = {
    "                ", "                ", "                ", "                ",
    "    X      X    ", "   XX      XX   ", "  XoXXXXXXXXoX  ", " XooooooooooooX ",
    "  XoXXXXXXXXoX  ", "   XX      XX   ", "    X      X    ", "                ",
    "                ", "                ", "                ", "                "};

} // namespace

void RegisterChartCursorResources()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (plat::resources::contains(plat::ResourceKind::Cursor, kIdcChartDrag))
            return;
        plat::resources::addCursor(
            kIdcChartDrag, [] { return plat::Cursor::fromPattern(kChartDragRows, {7, 7}).image(); }, {7, 7});
    });
}
