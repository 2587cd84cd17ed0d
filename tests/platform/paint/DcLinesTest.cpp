// Lines, shapes and fills: GDI's pixel rules and raster operations on the back buffer.
#include <gtest/gtest.h>

#include "PaintTestUtil.h"
#include "platform/paint/Dc.h"

using namespace plat;
using painttest::px;

namespace {

constexpr Color kWhite = 0xFFFFFF;
constexpr Color kBlack = 0;
constexpr Color kRed = rgb(255, 0, 0);

QImage gradientImage(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 13) & 0xFF, (x * y) & 0xFF));
    return img;
}

} // namespace

TEST(DcLines, LineToExcludesTheEndPointAndMovesThePosition)
{
    QImage img = painttest::whiteImage(20, 20);
    Dc dc(img);
    dc.selectPen(Pen(PS_SOLID, 1, kBlack));
    dc.moveTo(2, 5);
    EXPECT_TRUE(dc.lineTo(10, 5));
    EXPECT_EQ(dc.currentPosition(), (Point{10, 5}));
    for (int x = 2; x < 10; ++x)
        EXPECT_EQ(px(img, x, 5), kBlack) << x;
    EXPECT_EQ(px(img, 10, 5), kWhite);
    EXPECT_EQ(px(img, 1, 5), kWhite);
    // Vertical and diagonal lines leave the end out as well.
    dc.moveTo(15, 2);
    dc.lineTo(15, 8);
    EXPECT_EQ(px(img, 15, 7), kBlack);
    EXPECT_EQ(px(img, 15, 8), kWhite);
    dc.moveTo(0, 10);
    dc.lineTo(5, 15);
    EXPECT_EQ(px(img, 4, 14), kBlack);
    EXPECT_EQ(px(img, 5, 15), kWhite);
}

TEST(DcLines, XorLineDrawnTwiceRestoresThePixels)
{
    for (int rop : {R2_XORPEN, R2_NOTXORPEN, R2_NOT}) {
        QImage img = gradientImage(64, 48);
        const QImage before = img.copy();
        Dc dc(img);
        dc.selectPen(Pen(PS_SOLID, 1, rgb(0x12, 0xF0, 0x5A)));
        dc.setRop2(rop);
        for (int pass = 0; pass < 2; ++pass) {
            dc.moveTo(3, 40);
            dc.lineTo(60, 4);
            dc.moveTo(10, 2);
            dc.lineTo(10, 45);
            dc.rectangle(20, 10, 50, 30); // rubber band: outline and (white brush) fill
            if (pass == 0) {
                EXPECT_NE(img, before) << rop;
            }
        }
        EXPECT_EQ(img, before) << "rop " << rop;
    }
}

TEST(DcLines, XorAndNotXorGiveTheGdiColours)
{
    QImage img = painttest::whiteImage(10, 3);
    Dc dc(img);
    dc.selectPen(Pen(PS_SOLID, 1, rgb(0xFF, 0x00, 0x00)));
    dc.setRop2(R2_XORPEN);
    dc.moveTo(0, 0);
    dc.lineTo(10, 0);
    EXPECT_EQ(px(img, 3, 0), rgb(0x00, 0xFF, 0xFF)); // white XOR red = cyan
    dc.setRop2(R2_NOTXORPEN);
    dc.moveTo(0, 1);
    dc.lineTo(10, 1);
    EXPECT_EQ(px(img, 3, 1), rgb(0xFF, 0x00, 0x00)); // NOT(white XOR red) = red
    dc.setRop2(R2_NOT);
    dc.moveTo(0, 2);
    dc.lineTo(10, 2);
    EXPECT_EQ(px(img, 3, 2), kBlack);
}

TEST(DcLines, NotXorCrossCursorIsVisibleOnEveryBackgroundAndErasable)
{
    // A black pen in NOT-XOR mode inverts what lies under it, on black and on white alike.
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(0xFFFFFFFFu);
    for (int y = 0; y < 40; ++y)
        for (int x = 20; x < 40; ++x)
            img.setPixel(x, y, 0xFF000000u);
    const QImage before = img.copy();
    Dc dc(img);
    dc.selectPen(Pen(PS_SOLID, 1, kBlack));
    dc.setRop2(R2_NOTXORPEN);
    auto cross = [&](int x, int y) {
        dc.moveTo(x, 0);
        dc.lineTo(x, 40);
        dc.moveTo(0, y);
        dc.lineTo(40, y);
    };
    cross(25, 12);
    EXPECT_EQ(px(img, 25, 5), kWhite); // inverted on black
    EXPECT_EQ(px(img, 5, 12), kBlack); // inverted on white
    EXPECT_EQ(px(img, 30, 12), kWhite);
    // The crossing pixel is drawn twice and comes back: GDI shows it the same way.
    EXPECT_EQ(px(img, 25, 12), kBlack);
    cross(25, 12);
    EXPECT_EQ(img, before);
}

TEST(DcLines, DottedPenGivesAlternatePixelsAndOpaqueGaps)
{
    QImage img = painttest::whiteImage(20, 4);
    Dc dc(img);
    dc.selectPen(Pen(PS_DOT, 1, kRed));
    dc.setBkMode(TRANSPARENT);
    dc.moveTo(0, 1);
    dc.lineTo(20, 1);
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(px(img, x, 1), x % 2 == 0 ? kRed : kWhite) << x;
    // In opaque mode the gaps take the background colour.
    dc.setBkMode(OPAQUE);
    dc.setBkColor(rgb(0, 0, 255));
    dc.moveTo(0, 2);
    dc.lineTo(20, 2);
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(px(img, x, 2), x % 2 == 0 ? kRed : rgb(0, 0, 255)) << x;
}

TEST(DcLines, DashedPenHasLongerRunsAndNullPenDrawsNothing)
{
    QImage img = painttest::whiteImage(40, 4);
    Dc dc(img);
    dc.setBkMode(TRANSPARENT);
    dc.selectPen(Pen(PS_DASH, 1, kBlack));
    dc.moveTo(0, 0);
    dc.lineTo(40, 0);
    int on = 0;
    while (on < 40 && px(img, on, 0) == kBlack)
        ++on;
    EXPECT_GT(on, 2);
    EXPECT_LT(on, 40);
    dc.selectPen(Pen::null());
    dc.moveTo(0, 2);
    dc.lineTo(40, 2);
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(px(img, x, 2), kWhite);
}

TEST(DcShapes, RectangleExcludesRightAndBottom)
{
    QImage img = painttest::whiteImage(20, 20);
    Dc dc(img);
    dc.selectPen(Pen(PS_SOLID, 1, kBlack));
    dc.selectBrush(Brush(kRed));
    dc.rectangle(2, 3, 10, 9);
    EXPECT_EQ(painttest::inkBox(img, kWhite), (Rect{2, 3, 10, 9}));
    EXPECT_EQ(px(img, 2, 3), kBlack);
    EXPECT_EQ(px(img, 9, 8), kBlack);
    EXPECT_EQ(px(img, 5, 5), kRed);
    EXPECT_EQ(px(img, 10, 5), kWhite);
    EXPECT_EQ(px(img, 5, 9), kWhite);

    // Fills: FillRect covers exactly the rectangle; a null pen rectangle is a pixel smaller.
    QImage img2 = painttest::whiteImage(20, 20);
    Dc dc2(img2);
    dc2.fillRect(Rect{1, 1, 5, 4}, Brush(kBlack));
    EXPECT_EQ(painttest::inkBox(img2, kWhite), (Rect{1, 1, 5, 4}));
    QImage img3 = painttest::whiteImage(20, 20);
    Dc dc3(img3);
    dc3.selectPen(Pen::null());
    dc3.selectBrush(Brush(kBlack));
    dc3.rectangle(1, 1, 5, 4);
    EXPECT_EQ(painttest::inkBox(img3, kWhite), (Rect{1, 1, 4, 3}));
}

TEST(DcShapes, CurvesStayInsideTheirBoundingRectangle)
{
    struct Case {
        const char* name;
        std::function<void(Dc&)> draw;
    };
    const Rect box{4, 6, 40, 30};
    const std::vector<Case> cases = {
        {"ellipse", [&](Dc& dc) { dc.ellipse(box); }},
        {"roundRect", [&](Dc& dc) { dc.roundRect(box, 10, 10); }},
        {"pie", [&](Dc& dc) { dc.pie(box, {40, 18}, {22, 6}); }},
        {"chord", [&](Dc& dc) { dc.chord(box, {40, 18}, {4, 18}); }},
        {"arc", [&](Dc& dc) { dc.arc(box, {40, 18}, {4, 18}); }},
    };
    for (const Case& c : cases) {
        QImage img = painttest::whiteImage(50, 40);
        Dc dc(img);
        dc.selectPen(Pen(PS_SOLID, 1, kBlack));
        dc.selectBrush(Brush(kRed));
        c.draw(dc);
        Rect ink = painttest::inkBox(img, kWhite);
        EXPECT_FALSE(ink.isEmpty()) << c.name;
        EXPECT_GE(ink.left, box.left) << c.name;
        EXPECT_GE(ink.top, box.top) << c.name;
        EXPECT_LE(ink.right, box.right) << c.name;
        EXPECT_LE(ink.bottom, box.bottom) << c.name;
    }
    // The full ellipse touches all four sides; the upper arc (counter-clockwise from the
    // right end to the left end) keeps to the upper half.
    QImage img = painttest::whiteImage(50, 40);
    Dc dc(img);
    dc.ellipse(box);
    EXPECT_EQ(painttest::inkBox(img, kWhite), box);
    QImage arcImg = painttest::whiteImage(50, 40);
    Dc arcDc(arcImg);
    arcDc.arc(box, {40, 18}, {4, 18});
    EXPECT_LE(painttest::inkBox(arcImg, kWhite).bottom, 20);
}

TEST(DcShapes, PolygonFillModes)
{
    // A five-pointed star: the centre is a hole with ALTERNATE and filled with WINDING.
    const std::vector<Point> star = {{30, 2}, {42, 56}, {2, 20}, {58, 20}, {18, 56}};
    for (int mode : {ALTERNATE, WINDING}) {
        QImage img = painttest::whiteImage(60, 60);
        Dc dc(img);
        dc.selectPen(Pen::null());
        dc.selectBrush(Brush(kBlack));
        dc.setPolyFillMode(mode);
        dc.polygon(star);
        EXPECT_EQ(px(img, 30, 30), mode == WINDING ? kBlack : kWhite) << mode;
        EXPECT_EQ(px(img, 30, 10), kBlack) << mode;
    }
}

TEST(DcShapes, FrameEdgeAndFocusRects)
{
    QImage img = painttest::whiteImage(30, 30);
    const QImage before = img.copy();
    Dc dc(img);
    dc.frameRect(Rect{2, 2, 12, 10}, Brush(kBlack));
    EXPECT_EQ(painttest::inkBox(img, kWhite), (Rect{2, 2, 12, 10}));
    EXPECT_EQ(px(img, 5, 5), kWhite);
    EXPECT_EQ(px(img, 11, 9), kBlack);

    dc.draw3dRect(Rect{14, 14, 24, 24}, kRed, kBlack);
    EXPECT_EQ(px(img, 14, 14), kRed);
    EXPECT_EQ(px(img, 23, 23), kBlack);
    EXPECT_EQ(px(img, 23, 14), kBlack);
    EXPECT_EQ(px(img, 24, 24), kWhite);

    // Draw edge with adjust shrinks the rectangle by both rings.
    Rect r{0, 20, 10, 30};
    dc.drawEdge(r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    EXPECT_EQ(r, (Rect{2, 22, 8, 28}));

    // A focus rect inverts alternate pixels and a second call removes it.
    QImage f = painttest::whiteImage(20, 20);
    const QImage fBefore = f.copy();
    Dc fdc(f);
    fdc.drawFocusRect(Rect{2, 2, 12, 8});
    EXPECT_EQ(px(f, 2, 2), kBlack);
    EXPECT_EQ(px(f, 3, 2), kWhite);
    EXPECT_EQ(px(f, 4, 2), kBlack);
    EXPECT_EQ(painttest::inkBox(f, kWhite), (Rect{2, 2, 12, 8}));
    fdc.drawFocusRect(Rect{2, 2, 12, 8});
    EXPECT_EQ(f, fBefore);
    (void)before;
}

TEST(DcShapes, PixelsGradientsAndPatternBlits)
{
    QImage img = painttest::whiteImage(32, 16);
    Dc dc(img);
    EXPECT_EQ(dc.setPixel(3, 4, kRed), kRed);
    EXPECT_EQ(dc.getPixel(3, 4), kRed);
    EXPECT_EQ(dc.getPixel(-1, 4), kNoColor);
    EXPECT_EQ(dc.setPixel(99, 4, kRed), kNoColor);

    dc.gradientFillRect(Rect{0, 8, 32, 16}, kBlack, rgb(0, 0, 255), false);
    EXPECT_EQ(dc.getPixel(0, 10), kBlack);
    EXPECT_GT(blueOf(dc.getPixel(31, 10)), 240);
    EXPECT_LT(blueOf(dc.getPixel(10, 10)), blueOf(dc.getPixel(20, 10)));
    EXPECT_EQ(dc.getPixel(16, 8), dc.getPixel(16, 15)); // horizontal: columns are uniform

    // PATCOPY paints the brush, DSTINVERT inverts and a second DSTINVERT restores.
    dc.selectBrush(Brush(rgb(0, 255, 0)));
    dc.patBlt(10, 0, 4, 4, PATCOPY);
    EXPECT_EQ(dc.getPixel(12, 2), rgb(0, 255, 0));
    const QImage before = img.copy();
    dc.patBlt(0, 0, 32, 8, DSTINVERT);
    EXPECT_EQ(dc.getPixel(12, 2), rgb(255, 0, 255));
    dc.patBlt(0, 0, 32, 8, DSTINVERT);
    EXPECT_EQ(img, before);
}

// Every pixel of a gradient takes its colour from its place along the gradient alone (black to
// blue over 32 steps: blue = 0xFF00 * step / 32 >> 8), in both directions, from either end and
// only inside the clip.
TEST(DcShapes, GradientPixelsFollowTheirPlaceInsideTheClip)
{
    const auto blueAt = [](int step) { return (0xFF00 * step / 32) >> 8; };
    const struct {
        const char* what;
        Rect rect;
        bool vertical;
        bool reversed;  // the rectangle given from its far corner
    } cases[] = {
        {"horizontal", {0, 0, 32, 32}, false, false},
        {"vertical", {0, 0, 32, 32}, true, false},
        {"horizontal from the right", {32, 32, 0, 0}, false, true},
        {"vertical from the bottom", {32, 32, 0, 0}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QImage img = painttest::whiteImage(32, 32);
        Dc dc(img);
        dc.excludeClipRect(Rect{8, 8, 16, 16});
        dc.gradientFillRect(c.rect, c.reversed ? rgb(0, 0, 255) : kBlack, c.reversed ? kBlack : rgb(0, 0, 255),
                            c.vertical);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const bool clipped = x >= 8 && x < 16 && y >= 8 && y < 16;
                const Color expected = clipped ? rgb(255, 255, 255) : rgb(0, 0, blueAt(c.vertical ? y : x));
                ASSERT_EQ(px(img, x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST(DcShapes, HatchBrushLeavesGapsInTransparentMode)
{
    QImage img = painttest::whiteImage(16, 16);
    Dc dc(img);
    dc.setBkMode(TRANSPARENT);
    dc.fillRect(Rect{0, 0, 16, 16}, Brush::hatch(HS_HORIZONTAL, kBlack));
    const int black = painttest::countColor(img, kBlack);
    EXPECT_EQ(black, 2 * 16); // one line in every 8 rows
    dc.setBkMode(OPAQUE);
    dc.setBkColor(kRed);
    dc.fillRect(Rect{0, 0, 16, 16}, Brush::hatch(HS_CROSS, kBlack));
    EXPECT_EQ(painttest::countColor(img, kWhite), 0);
    EXPECT_GT(painttest::countColor(img, kRed), 0);
}
