// Degenerate input to the Dc: empty surfaces, empty or inverted rectangles, bad counts.
#include <gtest/gtest.h>

#include "PaintTestUtil.h"
#include "platform/paint/Dc.h"

using namespace plat;

TEST(DcEdgeCases, DegenerateCallsDrawNothingAndDoNotCrash)
{
    QImage none;
    Dc empty(none); // a window not yet sized
    empty.rectangle(0, 0, 10, 10);
    empty.textOut(0, 0, "text");
    Rect r{0, 0, 10, 10};
    empty.drawText("text", r, DT_SINGLELINE);
    empty.patBlt(0, 0, 5, 5, DSTINVERT);
    EXPECT_EQ(empty.getPixel(0, 0), kNoColor);

    QImage img = painttest::whiteImage(20, 20);
    const QImage before = img.copy();
    Dc dc(img);
    dc.rectangle(5, 5, 5, 5);
    dc.ellipse(Rect{5, 5, 5, 9});
    dc.fillRect(Rect{8, 8, 3, 3}, Brush(0)); // inverted edges are put in order, as GDI does
    EXPECT_EQ(painttest::inkBox(img, 0xFFFFFF), (Rect{3, 3, 8, 8}));
    img = before.copy();
    Dc dc2(img);
    EXPECT_FALSE(dc2.polygon(nullptr, 3));
    Point one{3, 3};
    EXPECT_FALSE(dc2.polygon(&one, 1));
    EXPECT_FALSE(dc2.polyline(nullptr, 2));
    EXPECT_TRUE(dc2.polyline(&one, 1));
    dc2.moveTo(4, 4);
    dc2.lineTo(4, 4); // a zero-length line draws nothing
    Rect er{0, 0, 0, 0};
    EXPECT_EQ(dc2.drawText("", er, DT_CALCRECT), 0);
    EXPECT_FALSE(dc2.transparentBlt(0, 0, 0, 5, dc2, 0, 0, 5, 5, 0));
    EXPECT_FALSE(dc2.gradientFill(nullptr, 0, nullptr, 0, GRADIENT_FILL_RECT_H));
    TriVertex v[1];
    GradientRect gr{0, 5}; // vertex index out of range
    EXPECT_FALSE(dc2.gradientFill(v, 1, &gr, 1, GRADIENT_FILL_RECT_H));
    dc2.fillRect(Rect{-100, -100, 1000, 1000}, Brush::null());
    dc2.bitBlt(-50, -50, 200, 200, dc2, 0, 0, SRCCOPY); // beyond both surfaces
    EXPECT_EQ(dc2.setMapMode(99), 0);
    EXPECT_EQ(dc2.setBkMode(7), 0);
    EXPECT_FALSE(dc2.restoreDc(-1));
    // Lines with coordinates far off the surface finish at once and draw only what shows.
    QImage far = painttest::whiteImage(20, 20);
    Dc fdc(far);
    fdc.selectBrush(Brush(rgb(0, 0, 255)));
    fdc.rectangle(-2000000000, -2000000000, 2000000000, 2000000000);
    EXPECT_EQ(painttest::px(far, 0, 0), rgb(0, 0, 255));
    fdc.setRop2(R2_XORPEN); // through the raster-operation mask: it stays surface-sized
    fdc.ellipse(Rect{-100000000, -100000000, 100000000, 100000000});
    fdc.setRop2(R2_COPYPEN);
    EXPECT_EQ(painttest::px(far, 0, 0), 0u); // blue XOR the blue brush
    fdc.moveTo(-2000000000, 5);
    fdc.lineTo(2000000000, 5);
    fdc.moveTo(10, -2000000000);
    fdc.lineTo(10, 2000000000);
    EXPECT_EQ(painttest::px(far, 3, 5), 0u);
    EXPECT_EQ(painttest::px(far, 10, 15), 0u);
    // Off-surface drawing is clipped to the surface.
    dc2.moveTo(-100, 10);
    dc2.lineTo(100, 10);
    EXPECT_EQ(painttest::countColor(img, 0), 20);

    // A window image in another format is turned into 32-bit pixels on the way in.
    QImage rgb16(8, 8, QImage::Format_RGB16);
    rgb16.fill(Qt::white);
    Dc d16(rgb16);
    d16.fillRect(Rect{0, 0, 4, 4}, Brush(0));
    EXPECT_EQ(rgb16.format(), QImage::Format_RGB32);
    EXPECT_EQ(painttest::px(rgb16, 1, 1), 0u);
}

TEST(DcEdgeCases, ReleaseHookRunsWhenTheDcGoesAway)
{
    QImage img = painttest::whiteImage(4, 4);
    int released = 0;
    {
        Dc dc(img);
        dc.setOnRelease([&] { ++released; });
        dc.setPixel(1, 1, 0);
        EXPECT_EQ(released, 0);
    }
    EXPECT_EQ(released, 1);
}

TEST(DcEdgeCases, MenuGlyphsAreBlackOnWhite)
{
    for (unsigned glyph : {DFCS_MENUARROW, DFCS_MENUCHECK}) {
        QImage img = painttest::whiteImage(20, 20);
        img.fill(QColor(10, 200, 10));
        Dc dc(img);
        ASSERT_TRUE(dc.drawFrameControl(Rect{2, 2, 18, 18}, DFC_MENU, glyph));
        const int black = painttest::countColor(img, rgb(0, 0, 0));
        EXPECT_GT(black, 6) << glyph;
        EXPECT_EQ(painttest::countColor(img, rgb(255, 255, 255)) + black, 16 * 16) << glyph;
        EXPECT_EQ(painttest::px(img, 0, 0), rgb(10, 200, 10)) << glyph;  // nothing outside
    }
}
