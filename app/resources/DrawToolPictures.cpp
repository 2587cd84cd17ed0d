// The pictures of the drawing-tools bar: one 16x15 tile per tool, drawn on the transparent grey
// in the shape the tool leaves on a chart.
#include "app/resources/DrawToolPictures.h"

#include "app/resources/AppResources.h"
#include "app/resources/PictureTile.h"
#include "host/CommandIds.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Font.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Pen.h"

namespace {

constexpr int W = kToolBarTileWidth;
constexpr int H = kToolBarTileHeight;

void drawPicture(PictureTile& t, std::uint32_t command)
{
    switch (command) {
    case kDrawToolSpeedResistance:  // speed resistance: three rays from one corner
        t.line(1, 13, 14, 2);
        t.line(1, 13, 14, 6);
        t.line(1, 13, 14, 10);
        break;
    case kDrawToolGannUpDown:  // Gann lines up and down
        t.line(1, 7, 14, 1);
        t.line(1, 7, 14, 7);
        t.line(1, 7, 14, 13);
        break;
    case kDrawToolSegment:  // segment, with its two anchors
        t.line(2, 12, 13, 2);
        t.rect(1, 11, 4, 14);
        t.rect(12, 1, 15, 4);
        break;
    case kDrawToolTrendLine:  // trend line, across the tile
        t.line(0, 13, 15, 1);
        break;
    case kDrawToolChannel:  // channel: two parallels
        t.line(0, 10, 11, 1);
        t.line(4, 14, 15, 5);
        break;
    case kDrawToolGolden:  // golden section: levels of different spacing
        for (int y : {2, 6, 8, 13}) t.line(1, y, 14, y);
        break;
    case kDrawToolSwing:  // wave band: a zigzag
        t.line(0, 12, 4, 3);
        t.line(4, 3, 9, 11);
        t.line(9, 11, 14, 2);
        break;
    case kDrawToolPercent:  // percentage lines: even levels
        for (int y : {1, 5, 9, 13}) t.line(1, y, 14, y);
        break;
    case kDrawToolRegression:  // linear regression
        t.line(0, 12, 15, 3);
        for (int x : {2, 6, 10, 13}) t.dot(x, x % 4 == 2 ? 8 : 6);
        break;
    case kDrawToolRegressionBand:  // regression band
        t.line(0, 9, 15, 1);
        t.line(0, 13, 15, 5);
        t.dot(7, 7);
        break;
    case kDrawToolRegressionChannel:  // regression channel
        t.line(0, 8, 15, 0);
        t.line(0, 11, 15, 3);
        t.line(0, 14, 15, 6);
        break;
    case kDrawToolCycle:  // period lines: verticals at even steps
        for (int x : {1, 5, 9, 13}) t.line(x, 1, x, 13);
        break;
    case kDrawToolFibonacci:  // Fibonacci time zones: verticals widening
        for (int x : {1, 2, 4, 7, 12}) t.line(x, 1, x, 13);
        break;
    case kDrawToolRectangle:  // rectangle
        t.rect(1, 2, 15, 13);
        break;
    case kDrawToolArc:  // arc
        t.arc(1, 2, 15, 24, {15, 13}, {1, 13});
        break;
    case kDrawToolHalfArc:  // half arc
        t.arc(-6, 1, 15, 25, {15, 13}, {4, 1});
        break;
    case kDrawToolText: {  // text
        plat::LogFont lf;
        lf.height = -13;
        lf.weight = plat::FW_BOLD;
        lf.faceName = "Sans";
        const plat::Font font(lf);
        const plat::Font old = t.dc.selectFont(font);
        t.dc.setBkMode(plat::TRANSPARENT);
        t.dc.setTextColor(plat::rgb(0, 0, 128));
        t.dc.textOut(t.x0 + 3, 0, "A");
        t.dc.selectFont(old);
        break;
    }
    case kToolUp:  // arrow up
        t.polygon({{7, 1}, {13, 7}, {10, 7}, {10, 13}, {5, 13}, {5, 7}, {2, 7}});
        break;
    case kToolDown:  // arrow down
        t.polygon({{7, 13}, {13, 7}, {10, 7}, {10, 1}, {5, 1}, {5, 7}, {2, 7}});
        break;
    case kDrawToolLevel:  // horizontal line
        t.line(0, 7, 15, 7);
        break;
    case kDrawToolRay:  // ray: from an anchor to the edge
        t.rect(1, 11, 4, 14);
        t.line(3, 12, 15, 3);
        break;
    case kDrawToolCircle:  // circle
        t.ellipse(1, 0, 15, 14);
        break;
    case kDrawToolEllipse:  // ellipse
        t.ellipse(0, 3, 16, 12);
        break;
    case kDrawToolTriangle:  // triangle
        t.polygon({{1, 13}, {8, 1}, {14, 13}});
        break;
    case kToolLast:  // eraser
        t.polygon({{1, 10}, {8, 3}, {14, 9}, {9, 14}, {5, 14}});
        t.line(4, 7, 10, 13);
        break;
    case kDispatchDrawingList:  // list of drawings
        t.rect(1, 1, 15, 14);
        for (int y : {4, 7, 10}) t.line(3, y, 12, y);
        break;
    case kCmdDrawToolDeleteAll:  // delete all: a cross over a line
        t.line(0, 13, 15, 1);
        t.line(3, 3, 12, 12);
        t.line(12, 3, 3, 12);
        break;
    default:
        t.line(2, 12, 13, 2);
        break;
    }
}

} // namespace

const std::vector<std::uint32_t>& DrawToolPictureCommands()
{
    // The chart's tools (draw-line trading has its own window), the eraser, the list and
    // the delete-all action.
    static const std::vector<std::uint32_t> commands = {
        kDrawToolTrendLine, kDrawToolSegment, kDrawToolRay, kDrawToolLevel, kDrawToolChannel, kDrawToolGolden,
        kDrawToolPercent, kDrawToolSwing, kDrawToolFibonacci, kDrawToolCycle, kDrawToolSpeedResistance,
        kDrawToolGannUpDown, kDrawToolRegression, kDrawToolRegressionBand, kDrawToolRegressionChannel,
        kDrawToolRectangle, kDrawToolCircle, kDrawToolEllipse, kDrawToolArc, kDrawToolHalfArc,
        kDrawToolTriangle, kDrawToolText, kToolUp, kToolDown, kToolLast, kDispatchDrawingList,
        kCmdDrawToolDeleteAll};
    return commands;
}

plat::Image DrawDrawToolPictures(const std::vector<std::uint32_t>& commands)
{
    const int tiles = static_cast<int>(commands.size());
    plat::Bitmap bitmap(W * tiles, H);
    bitmap.fill(plat::rgb(kToolBarMaskGrey, kToolBarMaskGrey, kToolBarMaskGrey));
    plat::Dc dc;
    const plat::Bitmap old = dc.selectBitmap(bitmap);
    const plat::Pen pen(plat::PS_SOLID, 1, plat::rgb(0, 0, 128));
    const plat::Brush fill = plat::Brush::solid(plat::rgb(96, 160, 224));
    const plat::Brush hollow = plat::Brush::null();
    dc.selectPen(pen);
    for (int i = 0; i < tiles; ++i) {
        const std::uint32_t command = commands[std::size_t(i)];
        const bool filled = command == kToolUp || command == kToolDown || command == kToolLast;
        dc.selectBrush(filled ? fill : hollow);
        PictureTile tile{dc, i * W};
        drawPicture(tile, command);
    }
    dc.selectBitmap(old);
    return plat::Image(bitmap);
}
