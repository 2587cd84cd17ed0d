// Flood fills, stock objects and the DIB rows of bitmaps.
#include <gtest/gtest.h>

#include "PaintTestUtil.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Pen.h"
#include "platform/paint/Screen.h"
#include "platform/paint/StockObjects.h"

using namespace plat;
using painttest::px;

TEST(DcFill, FloodFillStopsAtTheBorderAndSurfaceFillStaysOnItsColour)
{
    QImage img = painttest::whiteImage(30, 30);
    Dc dc(img);
    dc.selectBrush(Brush::null());
    dc.rectangle(5, 5, 20, 20); // black frame
    dc.selectBrush(Brush(rgb(255, 0, 0)));
    ASSERT_TRUE(dc.floodFill(10, 10, 0));
    EXPECT_EQ(px(img, 6, 6), rgb(255, 0, 0));
    EXPECT_EQ(px(img, 18, 18), rgb(255, 0, 0));
    EXPECT_EQ(px(img, 5, 5), 0u);
    EXPECT_EQ(px(img, 2, 2), 0xFFFFFFu);
    EXPECT_EQ(painttest::countColor(img, rgb(255, 0, 0)), 13 * 13);

    // Surface fill recolours the white outside and leaves the frame and inside alone.
    dc.selectBrush(Brush(rgb(0, 0, 255)));
    ASSERT_TRUE(dc.extFloodFill(0, 0, 0xFFFFFF, FLOODFILLSURFACE));
    EXPECT_EQ(painttest::countColor(img, 0xFFFFFF), 0);
    EXPECT_EQ(painttest::countColor(img, rgb(255, 0, 0)), 13 * 13);
    // Starting on the border colour fills nothing.
    EXPECT_FALSE(dc.floodFill(5, 5, 0));
}

TEST(DcFill, StockObjectsAndDibRows)
{
    EXPECT_TRUE(stockBrush(NULL_BRUSH).isNull());
    EXPECT_EQ(stockBrush(BLACK_BRUSH).color(), 0u);
    EXPECT_TRUE(stockPen(NULL_PEN).isNull());
    EXPECT_EQ(stockPen(WHITE_PEN).color(), 0xFFFFFFu);
    EXPECT_EQ(stockFont(DEFAULT_GUI_FONT).logFont().faceName, "宋体");
    EXPECT_GT(stockFont(SYSTEM_FONT).logFont().height, 0);

    Bitmap b(2, 2);
    b.setPixel(0, 0, rgb(1, 2, 3));     // top-left
    b.setPixel(1, 1, rgb(10, 20, 30));  // bottom-right
    const std::vector<std::uint8_t> rows = b.dibBits32();
    ASSERT_EQ(rows.size(), 16u);
    // Bottom row first, bytes blue, green, red, alpha.
    EXPECT_EQ(rows[4], 30);
    EXPECT_EQ(rows[5], 20);
    EXPECT_EQ(rows[6], 10);
    EXPECT_EQ(rows[8], 3);
    EXPECT_EQ(rows[10], 1);
    EXPECT_EQ(b.dibBits32(false)[0], 3);

    // The offscreen display may give no pixels; either way the call is safe.
    Bitmap shot = captureScreen(Rect{0, 0, 10, 10});
    if (!shot.isNull()) {
        EXPECT_EQ(shot.size(), (Size{10, 10}));
    }
    EXPECT_TRUE(captureScreen(Rect{-50, -50, -10, -10}).isNull());
}

TEST(DcFill, PolygonGradientBlendsBothStopsOverTheBackBuffer)
{
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(QColor(0, 0, 0));
    Dc dc(img);
    // A square from y 0 to y 39, red at its top and white at its bottom, both at alpha 50.
    const Point square[] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    ASSERT_TRUE(dc.fillPolygonGradient(square, 4, {0, 0}, rgb(255, 0, 0), 50, {0, 40}, rgb(255, 255, 255), 50));
    const Color top = px(img, 20, 0);
    const Color bottom = px(img, 20, 39);
    // Over black the top keeps about 50/255 of red and no green; the bottom becomes grey.
    EXPECT_NEAR(int(redOf(top)), 50, 3);
    EXPECT_LE(int(greenOf(top)), 3);
    EXPECT_NEAR(int(greenOf(bottom)), 49, 4);
    EXPECT_NEAR(int(redOf(bottom)), 49, 4);
    // Outside a triangle nothing changes; fewer than three points draw nothing.
    QImage tri(20, 20, QImage::Format_RGB32);
    tri.fill(QColor(255, 255, 255));
    Dc dc2(tri);
    const Point corner[] = {{0, 0}, {10, 0}, {0, 10}};
    ASSERT_TRUE(dc2.fillPolygonGradient(corner, 3, {0, 0}, 0, 255, {0, 10}, 0, 255));
    EXPECT_EQ(px(tri, 2, 2), 0u);
    EXPECT_EQ(px(tri, 15, 15), 0xFFFFFFu);
    EXPECT_FALSE(dc2.fillPolygonGradient(corner, 2, {0, 0}, 0, 255, {0, 10}, 0, 255));
}

TEST(DcFill, AnEllipseFillBlendsOneColourInsideItsNormalisedBoxAndDrawsNoOutline)
{
    QImage img(100, 80, QImage::Format_RGB32);
    img.fill(QColor(0, 0, 0));
    Dc dc(img);
    dc.selectPen(Pen(PS_SOLID, 3, rgb(0, 255, 0)));
    // Given right to left and bottom to top: the box from (10, 10) to (90, 70).
    ASSERT_TRUE(dc.fillEllipseAlpha(Rect{90, 70, 10, 10}, rgb(255, 0, 0), 135));
    const Color centre = px(img, 50, 40);
    EXPECT_NEAR(int(redOf(centre)), 135, 3);
    EXPECT_EQ(greenOf(centre), 0u) << "no pen";
    EXPECT_EQ(px(img, 12, 12), 0u) << "the box's corner is outside the ellipse";
    EXPECT_EQ(px(img, 50, 5), 0u);
    EXPECT_NEAR(int(redOf(px(img, 12, 40))), 135, 3) << "inside near the left end";
    EXPECT_EQ(greenOf(px(img, 10, 40)), 0u);
    EXPECT_FALSE(dc.fillEllipseAlpha(Rect{20, 20, 20, 60}, rgb(255, 0, 0), 135)) << "an empty box";
}
