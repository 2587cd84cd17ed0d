// Flood fills, stock objects and the DIB rows of bitmaps.
#include <gtest/gtest.h>

#include "PaintTestUtil.h"
#include "platform/paint/Dc.h"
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
