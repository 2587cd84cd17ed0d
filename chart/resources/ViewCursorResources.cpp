#include "chart/resources/ViewCursorResources.h"

#include "platform/controls/Resources.h"
#include "platform/paint/Cursor.h"

#include <mutex>
#include <string>
#include <vector>

namespace {

// 'X' outline, 'o' fill, ' ' transparent.
plat::Image ViewCursorImage(const std::vector<std::string>& rows, plat::Point hot)
{
    return plat::Cursor::fromPattern(rows, hot).image();
}

const std::vector<std::string> kViewPenRows = {
    "           XX   ", "          XooX  ", "         XoooX  ", "        XoooX   ",
    "       XoooX    ", "      XoooX     ", "     XoooX      ", "    XoooX       ",
    "   XoooX        ", "  XoooX         ", " XXooX          ", " XXXX           ",
    "XXX             ", "XX              ", "X               ", "                "};
const std::vector<std::string> kViewBeamRows = {
    "  XXX XXX       ", "    XoX         ", "    XoX         ", "    XoX         ",
    "    XoX         ", "    XoX         ", "    XoX         ", "    XoX         ",
    "    XoX         ", "    XoX         ", "    XoX         ", "    XoX         ",
    "    XoX         ", "    XoX         ", "  XXX XXX       ", "                "};
const std::vector<std::string> kViewZoomRows = {
    "   XXXXX        ", "  XoooooX       ", " XoooXoooX      ", " XoooXoooX      ",
    " XoXXXXXoX      ", " XoooXoooX      ", " XoooXoooX      ", "  XoooooX       ",
    "   XXXXXXX      ", "        XXX     ", "         XXX    ", "          XXX   ",
    "           XX   ", "                ", "                ", "                "};
const std::vector<std::string> kViewOpenHandRows = {
    "      XX        ", "   XX XoXX      ", "  XoXXoXoX      ", "  XoXXoXoX X    ",
    "   XoXoXoXXoX   ", "   XoXoXoXoXoX  ", " XX XoooooooXoX ", " XoXXooooooooooX",
    " XooXoooooooooX ", "  XooooooooooX  ", "   XoooooooooX  ", "   XooooooooX   ",
    "    XoooooooX   ", "     XooooooX   ", "     XooooooX   ", "                "};
const std::vector<std::string> kViewClosedHandRows = {
    "                ", "                ", "                ", "    XX XX XX    ",
    "   XooXooXooXX  ", "   XooooooooXoX ", "    XoooooooooX ", "   XXoooooooooX ",
    "  XooooooooooX  ", "  XooooooooooX  ", "   XoooooooooX  ", "   XooooooooX   ",
    "    XoooooooX   ", "     XooooooX   ", "     XooooooX   ", "                "};
const std::vector<std::string> kViewPointRows = {
    "     XX         ", "    XooX        ", "    XooX        ", "    XooX        ",
    "    XooXXX      ", "    XooXooXXX   ", "    XooXooXooXX ", " XX XooooooooXoX",
    " XoXXoooooooooX ", " XooXoooooooooX ", "  XoooooooooooX ", "   XoooooooooX  ",
    "    XoooooooX   ", "     XooooooX   ", "     XooooooX   ", "                "};
const std::vector<std::string> kViewAnchorRows = {
    "       X        ", "      XoX       ", "     XoooX      ", "    XoooooX     ",
    "   XoooXoooX    ", "  XoooX XoooX   ", " XoooX   XoooX  ", "XoooX  X  XoooX ",
    " XoooX   XoooX  ", "  XoooX XoooX   ", "   XoooXoooX    ", "    XoooooX     ",
    "     XoooX      ", "      XoX       ", "       X        ", "                "};

} // namespace

void RegisterViewCursorResources()
{
    static std::once_flag once;
    std::call_once(once, [] {
        using plat::resources::addCursor;
        if (plat::resources::contains(plat::ResourceKind::Cursor, kIdcViewPen)) return;
        addCursor(kIdcViewPan, [] { return ViewCursorImage(kViewOpenHandRows, {8, 8}); }, {8, 8});
        addCursor(kIdcViewPen, [] { return ViewCursorImage(kViewPenRows, {0, 14}); }, {0, 14});
        addCursor(kIdcViewText, [] { return ViewCursorImage(kViewBeamRows, {5, 7}); }, {5, 7});
        addCursor(kIdcViewZoomIn, [] { return ViewCursorImage(kViewZoomRows, {5, 5}); }, {5, 5});
        addCursor(kIdcViewHandPoint, [] { return ViewCursorImage(kViewPointRows, {5, 0}); }, {5, 0});
        addCursor(kIdcViewLinkHand, [] { return ViewCursorImage(kViewPointRows, {5, 0}); }, {5, 0});
        addCursor(kIdcViewAnchor, [] { return ViewCursorImage(kViewAnchorRows, {7, 7}); }, {7, 7});
        addCursor(kIdcViewOpenHand, [] { return ViewCursorImage(kViewOpenHandRows, {8, 8}); }, {8, 8});
        addCursor(kIdcViewClosedHand, [] { return ViewCursorImage(kViewClosedHandRows, {8, 8}); }, {8, 8});
    });
}
