// The XP look's kit: the HLS conversions and tints, the buffered Dc, the selectors and the
// hover tracker.
#include "controls/XpDrawHelpers.h"

#include "ControlTestHost.h"
#include "platform/paint/StockObjects.h"
#include "platform/ui/TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

namespace xpdraw_test {

using ctltest::At;
using plat::rgb;

constexpr plat::Color kFace = rgb(212, 208, 200);
constexpr plat::Color kHighlight = rgb(49, 106, 197);

TEST(XpHls, GreyHasNoHueNorSaturationAndComesBack)
{
    for (int v : {0, 1, 64, 128, 200, 255}) {
        const plat::Color grey = rgb(std::uint8_t(v), std::uint8_t(v), std::uint8_t(v));
        const std::uint32_t hls = ColorToHls(grey);
        EXPECT_EQ(hls & 0xFF, 0u) << v;
        EXPECT_EQ((hls >> 16) & 0xFF, 0u) << v;
        EXPECT_EQ(HlsToColor(hls), grey) << v;
    }
    EXPECT_EQ((ColorToHls(rgb(128, 128, 128)) >> 8) & 0xFF, 128u);
}

TEST(XpHls, TintsOfTheSystemColours)
{
    const struct {
        plat::Color base;
        int lightness, saturation;
        plat::Color expected;
    } cases[] = {
        {rgb(255, 0, 0), 0, 0, rgb(254, 0, 0)},  // the rounding of the two conversions
        {kFace, 20, 0, rgb(219, 216, 210)},
        {kFace, 75, 0, rgb(243, 242, 240)},
        {kHighlight, 70, -57, rgb(204, 212, 225)},
        {kHighlight, 80, -66, rgb(222, 226, 233)},
        {kHighlight, 50, -50, rgb(169, 185, 208)},
    };
    for (const auto& c : cases) {
        const plat::Color got = ShiftHls(c.base, c.lightness, c.saturation);
        EXPECT_EQ(got, c.expected) << std::hex << c.base << std::dec << " " << c.lightness << " " << c.saturation
                                   << " gave " << int(plat::redOf(got)) << "," << int(plat::greenOf(got)) << ","
                                   << int(plat::blueOf(got));
    }
}

TEST(XpHls, PercentsMoveLightnessTowardTheEnds)
{
    // Full lightness is white, none is black, whatever the hue.
    EXPECT_EQ(ShiftHls(kHighlight, 100, 0), rgb(255, 255, 255));
    EXPECT_EQ(ShiftHls(kHighlight, -100, 0), rgb(0, 0, 0));
    // No saturation left is a grey.
    const plat::Color grey = ShiftHls(kHighlight, 0, -100);
    EXPECT_EQ(plat::redOf(grey), plat::greenOf(grey));
    EXPECT_EQ(plat::greenOf(grey), plat::blueOf(grey));
}

class XpPaintTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ctltest::EnsureApp(); }
};

TEST_F(XpPaintTest, BufferedDcTouchesOnlyItsRectangle)
{
    QImage target(60, 50, QImage::Format_RGB32);
    target.fill(QColor(1, 2, 3));
    {
        plat::Dc dest(target);
        CBufferDC dc(dest, plat::Rect{10, 10, 40, 30});
        EXPECT_EQ(dc.BufferRect(), (plat::Rect{10, 10, 40, 30}));
        // Drawn over the whole surface; what lies outside the rectangle must not arrive.
        dc.fillSolidRect(plat::Rect{0, 0, 60, 50}, rgb(200, 100, 50));
        EXPECT_EQ(At(target, 20, 20), rgb(1, 2, 3));  // nothing before the copy
    }
    EXPECT_EQ(At(target, 10, 10), rgb(200, 100, 50));
    EXPECT_EQ(At(target, 39, 29), rgb(200, 100, 50));
    for (const plat::Point p : {plat::Point{9, 15}, plat::Point{15, 9}, plat::Point{40, 15}, plat::Point{15, 30},
                                plat::Point{0, 0}, plat::Point{59, 49}})
        EXPECT_EQ(At(target, p.x, p.y), rgb(1, 2, 3)) << p.x << "," << p.y;
}

TEST_F(XpPaintTest, BufferedDcWithoutRectangleTakesTheClipBox)
{
    QImage target(40, 40, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        plat::Dc dest(target);
        dest.intersectClipRect(5, 6, 25, 26);
        CBufferDC dc(dest);
        EXPECT_EQ(dc.BufferRect(), (plat::Rect{5, 6, 25, 26}));
        dc.fillSolidRect(plat::Rect{0, 0, 40, 40}, rgb(0, 0, 255));
    }
    EXPECT_EQ(At(target, 5, 6), rgb(0, 0, 255));
    EXPECT_EQ(At(target, 4, 6), rgb(255, 255, 255));
    EXPECT_EQ(At(target, 25, 20), rgb(255, 255, 255));
}

TEST_F(XpPaintTest, SelectorsPutTheOldObjectsBack)
{
    QImage target(20, 20, QImage::Format_RGB32);
    plat::Dc dc(target);
    const plat::Pen pen0 = dc.pen();
    const plat::Brush brush0 = dc.brush();
    const plat::Font font0 = dc.font();
    dc.setTextColor(rgb(1, 1, 1));
    {
        CPenSelector pen(dc, rgb(10, 20, 30));
        EXPECT_EQ(dc.pen().color(), rgb(10, 20, 30));
        pen.SetColor(rgb(40, 50, 60));
        EXPECT_EQ(pen.GetColor(), rgb(40, 50, 60));
        EXPECT_EQ(dc.pen().color(), rgb(40, 50, 60));
        CBrushSelector brush(dc, kHollowBrushColor);
        EXPECT_TRUE(dc.brush().isNull());
        brush.SetColor(rgb(7, 8, 9));
        EXPECT_EQ(dc.brush().color(), rgb(7, 8, 9));
        CStockFontSelector font(dc, plat::DEFAULT_GUI_FONT, rgb(5, 5, 5));
        EXPECT_EQ(dc.textColor(), rgb(5, 5, 5));
        font.SetTextColor(rgb(6, 6, 6));
        font.SelectStock(plat::ANSI_FIXED_FONT);
        EXPECT_EQ(dc.font().logFont(), plat::stockFont(plat::ANSI_FIXED_FONT).logFont());
        {
            CBoldFontSelector bold(dc, true);
            EXPECT_EQ(dc.font().logFont().weight, plat::FW_BOLD);
            CBoldFontSelector already(dc, true);  // bold already: nothing selected
            EXPECT_EQ(dc.font().logFont().weight, plat::FW_BOLD);
            CBoldFontSelector normal(dc, false);
            EXPECT_EQ(dc.font().logFont().weight, plat::FW_NORMAL);
        }
        EXPECT_EQ(dc.font().logFont(), plat::stockFont(plat::ANSI_FIXED_FONT).logFont());
        font.Restore();
        EXPECT_EQ(dc.textColor(), rgb(1, 1, 1));  // the colour saved before the first change
        EXPECT_EQ(dc.font().logFont(), font0.logFont());
    }
    EXPECT_EQ(dc.pen(), pen0);
    EXPECT_EQ(dc.brush().color(), brush0.color());
    EXPECT_EQ(dc.brush().style(), brush0.style());
    EXPECT_EQ(dc.font().logFont(), font0.logFont());
}

// A window that counts its paints.
class PaintCounter : public plat::Window {
public:
    int paints = 0;

protected:
    void onPaint(plat::Dc&) override { ++paints; }
};

TEST_F(XpPaintTest, HoverTrackerEntersOnceAndIgnoresALeaveWhenNotOver)
{
    PaintCounter a, b;
    plat::CreateParams p;
    p.style = plat::WS_POPUP | plat::WS_VISIBLE;
    p.rect = {0, 0, 40, 30};
    ASSERT_TRUE(a.create(p));
    p.rect = {50, 0, 90, 30};
    ASSERT_TRUE(b.create(p));
    plat::App::processEvents(20);

    CHoverTracker tracker;
    tracker.Init(&a, kHoverRepaint);
    EXPECT_FALSE(tracker.IsOver());
    EXPECT_FALSE(tracker.OnMouseLeave());  // not over: ignored
    a.validate();
    const int before = a.paints;
    EXPECT_TRUE(tracker.OnMouseMove());
    EXPECT_TRUE(tracker.IsOver());
    a.updateWindow();
    EXPECT_GT(a.paints, before);  // repainted on entering
    EXPECT_FALSE(tracker.OnMouseMove());  // still over
    // Moving on to another window: its leaving is tracked now, the old one's is not.
    EXPECT_FALSE(tracker.OnMouseMove(&b));
    EXPECT_FALSE(tracker.OnMouseLeave(&a));
    EXPECT_TRUE(tracker.IsOver());
    EXPECT_TRUE(tracker.OnMouseLeave(&b));
    EXPECT_FALSE(tracker.IsOver());
    EXPECT_FALSE(tracker.OnMouseLeave(&b));  // left already
}

TEST_F(XpPaintTest, ClientRectAndWindowText)
{
    plat::Window w;
    plat::CreateParams p;
    p.style = plat::WS_POPUP;
    p.rect = {0, 0, 33, 22};
    p.text = "标题";
    ASSERT_TRUE(w.create(p));
    EXPECT_EQ(static_cast<const plat::Rect&>(CClientRect(w)), (plat::Rect{0, 0, 33, 22}));
    EXPECT_EQ(static_cast<const std::string&>(CWindowText(w)), "标题");
}

} // namespace xpdraw_test
