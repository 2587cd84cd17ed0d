// Clipping, saved states, selected objects and map modes.
#include <gtest/gtest.h>

#include "PaintTestUtil.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"

using namespace plat;
using painttest::inkBox;
using painttest::px;

namespace {
constexpr Color kWhite = 0xFFFFFF;
constexpr Color kBlack = 0;
} // namespace

TEST(DcClip, ClippingStopsEveryKindOfDrawing)
{
    // Each drawing call covers the whole surface; only the clip rectangle may change.
    const std::vector<std::pair<const char*, std::function<void(Dc&)>>> draws = {
        {"fillRect", [](Dc& dc) { dc.fillRect(Rect{0, 0, 40, 40}, Brush(kBlack)); }},
        {"rectangle", [](Dc& dc) { dc.selectBrush(Brush(kBlack)); dc.rectangle(0, 0, 40, 40); }},
        {"lines", [](Dc& dc) { for (int y = 0; y < 40; ++y) { dc.moveTo(0, y); dc.lineTo(40, y); } }},
        {"xorLines", [](Dc& dc) { dc.setRop2(R2_XORPEN); dc.selectPen(Pen(PS_SOLID, 1, 0xFFFFFF));
                                  for (int y = 0; y < 40; ++y) { dc.moveTo(0, y); dc.lineTo(40, y); } }},
        {"ellipse", [](Dc& dc) { dc.selectBrush(Brush(kBlack)); dc.ellipse(Rect{-20, -20, 60, 60}); }},
        {"patBlt", [](Dc& dc) { dc.patBlt(0, 0, 40, 40, DSTINVERT); }},
        {"text", [](Dc& dc) { LogFont lf; lf.height = -40; lf.faceName = "Arial"; dc.selectFont(Font(lf));
                              dc.textOut(0, 0, "WWWW"); }},
        {"pixels", [](Dc& dc) { for (int y = 0; y < 40; ++y) for (int x = 0; x < 40; ++x) dc.setPixel(x, y, 0); }},
    };
    for (const auto& [name, draw] : draws) {
        QImage img = painttest::whiteImage(40, 40);
        Dc dc(img);
        dc.intersectClipRect(Rect{10, 10, 30, 30});
        dc.excludeClipRect(Rect{15, 15, 20, 20});
        draw(dc);
        Rect ink = inkBox(img, kWhite);
        EXPECT_FALSE(ink.isEmpty()) << name;
        EXPECT_GE(ink.left, 10) << name;
        EXPECT_GE(ink.top, 10) << name;
        EXPECT_LE(ink.right, 30) << name;
        EXPECT_LE(ink.bottom, 30) << name;
        EXPECT_EQ(px(img, 17, 17), kWhite) << name;
    }
}

TEST(DcClip, RegionsClipBoxAndSystemClip)
{
    QImage img = painttest::whiteImage(40, 40);
    Dc dc(img);
    Region rgn = Region::fromRects({Rect{0, 0, 5, 5}, Rect{30, 30, 40, 40}});
    EXPECT_EQ(dc.selectClipRgn(&rgn), COMPLEXREGION);
    Rect box;
    EXPECT_EQ(dc.getClipBox(box), COMPLEXREGION);
    EXPECT_EQ(box, (Rect{0, 0, 40, 40}));
    EXPECT_TRUE(dc.ptVisible(2, 2));
    EXPECT_FALSE(dc.ptVisible(20, 20));
    EXPECT_FALSE(dc.rectVisible(Rect{10, 10, 20, 20}));
    dc.fillRect(Rect{0, 0, 40, 40}, Brush(kBlack));
    EXPECT_EQ(painttest::countColor(img, kBlack), 25 + 100);

    // The system clip stays when the Dc's own clip is removed.
    QImage img2 = painttest::whiteImage(40, 40);
    Dc dc2(img2);
    Region sys(Rect{0, 0, 20, 40});
    dc2.setSystemClip(&sys);
    dc2.intersectClipRect(Rect{10, 0, 40, 40});
    dc2.selectClipRgn(nullptr);
    dc2.fillRect(Rect{0, 0, 40, 40}, Brush(kBlack));
    EXPECT_EQ(inkBox(img2, kWhite), (Rect{0, 0, 20, 40}));
    EXPECT_EQ(dc2.getClipBox(box), SIMPLEREGION);
    EXPECT_EQ(box, (Rect{0, 0, 20, 40}));
}

TEST(DcState, SaveAndRestoreBringBackObjectsModesClipAndOrigin)
{
    QImage img = painttest::whiteImage(40, 40);
    Dc dc(img);
    dc.selectPen(Pen(PS_SOLID, 1, rgb(1, 2, 3)));
    dc.setTextColor(rgb(4, 5, 6));
    const int level = dc.saveDc();
    EXPECT_EQ(level, 1);
    dc.selectPen(Pen(PS_DOT, 1, rgb(9, 9, 9)));
    dc.selectBrush(Brush::null());
    dc.setTextColor(rgb(7, 7, 7));
    dc.setBkMode(TRANSPARENT);
    dc.setRop2(R2_XORPEN);
    dc.setViewportOrg(10, 10);
    dc.intersectClipRect(Rect{0, 0, 5, 5});
    EXPECT_EQ(dc.saveDc(), 2);
    dc.setTextColor(rgb(8, 8, 8));
    EXPECT_TRUE(dc.restoreDc(-1));
    EXPECT_EQ(dc.textColor(), rgb(7, 7, 7));
    EXPECT_TRUE(dc.restoreDc(level));
    EXPECT_EQ(dc.pen(), Pen(PS_SOLID, 1, rgb(1, 2, 3)));
    EXPECT_FALSE(dc.brush().isNull());
    EXPECT_EQ(dc.textColor(), rgb(4, 5, 6));
    EXPECT_EQ(dc.bkMode(), OPAQUE);
    EXPECT_EQ(dc.rop2(), R2_COPYPEN);
    EXPECT_EQ(dc.viewportOrg(), (Point{0, 0}));
    EXPECT_FALSE(dc.hasClip());
    EXPECT_FALSE(dc.restoreDc(1)); // nothing saved any more
    EXPECT_FALSE(dc.restoreDc(0));
    // Drawing after the restore covers the whole surface again.
    dc.fillRect(Rect{0, 0, 40, 40}, Brush(kBlack));
    EXPECT_EQ(inkBox(img, kWhite), (Rect{0, 0, 40, 40}));
}

TEST(DcState, SelectReturnsThePreviousObjectAndSetReturnsThePreviousValue)
{
    QImage img = painttest::whiteImage(4, 4);
    Dc dc(img);
    Pen p1(PS_DASH, 2, rgb(1, 1, 1));
    EXPECT_EQ(dc.selectPen(p1), Pen());
    EXPECT_EQ(dc.selectPen(Pen()), p1);
    EXPECT_EQ(dc.selectBrush(Brush::hatch(HS_CROSS, 5)).color(), 0xFFFFFFu);
    EXPECT_EQ(dc.selectBrush(Brush()).hatchStyle(), HS_CROSS);
    EXPECT_EQ(dc.setBkColor(rgb(1, 2, 3)), 0xFFFFFFu);
    EXPECT_EQ(dc.setTextAlign(TA_RIGHT), TA_LEFT);
    EXPECT_EQ(dc.setRop2(999), 0); // refused, unchanged
    EXPECT_EQ(dc.rop2(), R2_COPYPEN);
    // FillSolidRect leaves the background colour set, as the class library's helper does.
    dc.fillSolidRect(0, 0, 2, 2, rgb(9, 8, 7));
    EXPECT_EQ(dc.bkColor(), rgb(9, 8, 7));
}

TEST(DcMap, HundredthsOfAnInchPointUpwards)
{
    QImage img = painttest::whiteImage(300, 300);
    Dc dc(img);
    const int dpi = dc.getDeviceCaps(LOGPIXELSY);
    EXPECT_EQ(dpi, logicalDpi());
    EXPECT_EQ(dc.setMapMode(MM_LOENGLISH), MM_TEXT);
    // One inch right and one inch up from a viewport origin near the bottom.
    dc.setViewportOrg(0, 250);
    EXPECT_EQ(dc.lpToDp(Point{100, 100}), (Point{dpi, 250 - dpi}));
    EXPECT_EQ(dc.dpToLp(Point{dpi, 250 - dpi}), (Point{100, 100}));
    dc.fillRect(Rect{0, 100, 100, 0}, Brush(kBlack)); // a square inch above the origin
    EXPECT_EQ(inkBox(img, kWhite), (Rect{0, 250 - dpi, dpi, 250}));
    Rect box;
    dc.intersectClipRect(Rect{0, 50, 50, 0});
    dc.getClipBox(box);
    EXPECT_EQ(box, (Rect{0, 0, 50, 50}));

    dc.setMapMode(MM_HIENGLISH);
    EXPECT_EQ(dc.lpToDp(Point{1000, 0}).x, dpi);
    dc.setMapMode(MM_TEXT);
    dc.setWindowOrg(5, 5);
    EXPECT_EQ(dc.lpToDp(Point{5, 5}), (Point{0, 250}));

    // Anisotropic: window and viewport extents scale each axis.
    dc.setViewportOrg(0, 0);
    dc.setWindowOrg(0, 0);
    dc.setMapMode(MM_ANISOTROPIC);
    dc.setWindowExt(10, 10);
    dc.setViewportExt(30, 20);
    EXPECT_EQ(dc.lpToDp(Point{10, 10}), (Point{30, 20}));
    // Font heights are in logical units too.
    LogFont lf;
    lf.height = -10;
    lf.faceName = "Arial";
    dc.selectFont(Font(lf));
    EXPECT_NEAR(dc.getTextMetrics().height, dc.getTextExtent("x").cy, 1);
}

TEST(DcScreen, MetricsAndSystemColoursAreSensible)
{
    EXPECT_GT(getSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_GT(getSystemMetrics(SM_CYSCREEN), 0);
    EXPECT_EQ(getSystemMetrics(SM_CXSCREEN), screenSize().cx);
    EXPECT_GT(getSystemMetrics(SM_CXVSCROLL), 0);
    EXPECT_GT(getSystemMetrics(SM_CYCAPTION), 0);
    // A menu item's check mark is a small square.
    EXPECT_EQ(getSystemMetrics(SM_CXMENUCHECK), getSystemMetrics(SM_CYMENUCHECK));
    EXPECT_GT(getSystemMetrics(SM_CXMENUCHECK), 0);
    EXPECT_LE(workArea().width(), screenSize().cx);
    EXPECT_GT(logicalDpi(), 0);
    EXPECT_GT(doubleClickTime(), 0);
    // Window text contrasts with the window, and buttons are not the window text colour.
    EXPECT_NE(getSysColor(COLOR_WINDOW), getSysColor(COLOR_WINDOWTEXT));
    EXPECT_NE(getSysColor(COLOR_BTNFACE), getSysColor(COLOR_BTNTEXT));
    EXPECT_NE(getSysColor(COLOR_HIGHLIGHT), getSysColor(COLOR_HIGHLIGHTTEXT));
    EXPECT_NE(getSysColor(COLOR_3DHILIGHT), getSysColor(COLOR_3DSHADOW));
}

TEST(DcScreen, ACentredRectangleIsKeptInsideItsBounds)
{
    const Rect bounds{0, 0, 1024, 768};
    const struct {
        Rect around;
        int cx, cy;
        Rect expected;
    } cases[] = {
        {{100, 100, 500, 500}, 200, 100, {200, 250, 400, 350}},  // fits: plainly centred
        {{0, 0, 800, 240}, 320, 400, {240, 0, 560, 400}},        // taller than its owner at the top
        {{900, 600, 1024, 768}, 320, 400, {704, 368, 1024, 768}}, // near the bottom right corner
        {{0, 0, 100, 100}, 2000, 1000, {0, 0, 2000, 1000}},       // larger than the bounds: top left inside
    };
    for (const auto& c : cases)
        EXPECT_EQ(centredWithin(c.around, c.cx, c.cy, bounds), c.expected)
            << c.around.left << "," << c.around.top << " " << c.cx << "x" << c.cy;
}
