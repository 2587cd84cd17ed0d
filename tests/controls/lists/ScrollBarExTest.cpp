// The grey overlay of a window's own scroll bar: where it lies, what it composes from the bar's
// geometry (arrow boxes, reversed channel, a thumb only on bars long enough) and what fails.
#include "tests/controls/ControlsTestApp.h"

#include "controls/lists/ScrollBarEx.h"
#include "platform/controls/ControlConstants.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"
#include "platform/ui/TestSupport.h"

#include <QImage>

namespace scrollbarextest_local {

// Grey level of brush i.
int Grey(int i) { return kScrollGreyFirst + kScrollGreyStep * i; }

class Overlay : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ctltest::EnsureApp(); }
    void SetUp() override
    {
        plat::CreateParams p;
        p.style = plat::WS_POPUP | plat::WS_VISIBLE;
        p.rect = {0, 0, 300, 300};
        ASSERT_TRUE(host.create(p));
        p.style = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_VSCROLL;
        p.parent = &host;
        p.rect = {20, 10, 220, 250};
        ASSERT_TRUE(owner.create(p));
        plat::ScrollInfo si;
        si.mask = plat::SIF_RANGE | plat::SIF_PAGE | plat::SIF_POS;
        si.nMax = 99;
        si.nPage = 25;
        owner.setScrollInfo(plat::SB_VERT, si);
    }
    // Composes a vertical bar of the height with a thumb at 16 ... 24.
    QImage ComposeVertical(CScrollBarEx& bar, int height, bool* drew = nullptr)
    {
        plat::ScrollBarInfo info;
        const int w = plat::getSystemMetrics(plat::SM_CXVSCROLL);
        info.rcScrollBar = {100, 100, 100 + w, 100 + height};
        info.dxyLineButton = w;
        info.xyThumbTop = 16;
        info.xyThumbBottom = 24;
        plat::Bitmap image(w, height);
        image.fill(plat::rgb(255, 0, 255));
        plat::Dc dc;
        dc.selectBitmap(image);
        const bool ok = bar.Compose(dc, info);
        if (drew) *drew = ok;
        return dc.targetImage()->copy();
    }
    plat::Window host;
    plat::Window owner;
};

int GreyAt(const QImage& img, int x, int y) { return qRed(img.pixel(x, y)); }

TEST_F(Overlay, AttachLaysItOverTheOwnersBarAndKeepsOutOfThePointersWay)
{
    CScrollBarEx bar;
    EXPECT_FALSE(bar.Attach(nullptr, CScrollBarEx::kVertical));
    EXPECT_FALSE(bar.Attach(&owner, 2));
    ASSERT_TRUE(bar.Attach(&owner, CScrollBarEx::kVertical));
    EXPECT_EQ(bar.parent(), &host);
    EXPECT_EQ(bar.controlId(), CScrollBarEx::kControlId);
    EXPECT_TRUE(bar.style() & plat::SS_GRAYFRAME);
    EXPECT_TRUE(owner.style() & plat::WS_CLIPSIBLINGS);
    plat::test::renderWindow(host);
    bar.UpdatePosition();
    plat::ScrollBarInfo info;
    ASSERT_TRUE(plat::getScrollBarInfo(owner, plat::OBJID_VSCROLL, &info));
    ASSERT_FALSE(info.rcScrollBar.isEmpty());
    EXPECT_EQ(bar.rectInParent(), host.screenToClient(info.rcScrollBar));
    EXPECT_EQ(bar.rectInParent().right, 220);
    // On screen the bar shows the overlay's grey: the up box's dark left column.
    const QImage img = plat::test::renderWindow(host);
    const plat::Rect r = bar.rectInParent();
    EXPECT_EQ(qRed(img.pixel(r.left + 3, r.top + 4)), Grey(3 * 32 / r.width()));
    // An owner without the bar leaves the overlay empty.
    plat::ScrollInfo none;
    none.mask = plat::SIF_RANGE | plat::SIF_PAGE;
    none.nMax = 10;
    none.nPage = 50;
    owner.setScrollInfo(plat::SB_VERT, none);
    plat::test::renderWindow(host);
    bar.UpdatePosition();
    EXPECT_TRUE(bar.rectInParent().isEmpty());
}

TEST_F(Overlay, AFortyPixelBarShowsArrowBoxesAndChannelButNoThumb)
{
    CScrollBarEx bar;
    ASSERT_TRUE(bar.Attach(&owner, CScrollBarEx::kVertical));
    const int w = plat::getSystemMetrics(plat::SM_CXVSCROLL);
    const QImage img = ComposeVertical(bar, 40);
    EXPECT_EQ(GreyAt(img, 3, 4), Grey(3 * 32 / w));            // up box: dark at the left
    EXPECT_EQ(GreyAt(img, 3, 36), Grey(3 * 32 / w));           // down box
    EXPECT_EQ(GreyAt(img, 3, 20), Grey(32 - 3 * 32 / w));      // the channel, reversed, where a thumb would be
    EXPECT_EQ(GreyAt(img, w - 3, 20), Grey(32 - (w - 3) * 32 / w));
    EXPECT_EQ(img.pixel(0, 0), qRgb(130, 130, 130));           // the outer frame
    EXPECT_EQ(img.pixel(1, 1), qRgb(30, 30, 30));              // the inner frame
    // Longer than 45 pixels, the thumb is drawn with the box gradient and its grip.
    const QImage tall = ComposeVertical(bar, 60);
    EXPECT_EQ(GreyAt(tall, 3, 19), Grey(3 * 32 / w));
    EXPECT_EQ(tall.pixel(3, 20), qRgb(140, 140, 140));
}

TEST_F(Overlay, AThirtyPixelBarSharesItsLengthBetweenFourteenPixelArrowBoxes)
{
    CScrollBarEx bar;
    ASSERT_TRUE(bar.Attach(&owner, CScrollBarEx::kVertical));
    ASSERT_GE(plat::getSystemMetrics(plat::SM_CYVSCROLL), 15);
    const QImage img = ComposeVertical(bar, 30);
    EXPECT_EQ(img.pixel(2, 12), qRgb(30, 30, 30));    // the up box's inner frame ...
    EXPECT_EQ(img.pixel(2, 13), qRgb(130, 130, 130)); // ... and its outer one on row 13
    EXPECT_EQ(img.pixel(2, 14), qRgb(130, 130, 130)); // the channel: rows 14 and 15, all frame
    EXPECT_EQ(img.pixel(2, 15), qRgb(130, 130, 130));
    EXPECT_EQ(img.pixel(2, 16), qRgb(130, 130, 130)); // the down box covers rows 16 ... 29
    EXPECT_EQ(img.pixel(2, 17), qRgb(30, 30, 30));
    EXPECT_EQ(GreyAt(img, 2, 20), Grey(2 * 32 / plat::getSystemMetrics(plat::SM_CXVSCROLL)));
    EXPECT_EQ(img.pixel(2, 29), qRgb(130, 130, 130));
}

TEST_F(Overlay, GeometryWithoutAThumbOrArrowsDrawsNothing)
{
    CScrollBarEx bar;
    ASSERT_TRUE(bar.Attach(&owner, CScrollBarEx::kVertical));
    const int w = plat::getSystemMetrics(plat::SM_CXVSCROLL);
    struct Case {
        const char* name;
        int lineButton, top, bottom;
    } cases[] = {{"no arrows", 0, 16, 24}, {"negative top", w, -1, 24}, {"top not above bottom", w, 24, 24}};
    for (const Case& c : cases) {
        plat::ScrollBarInfo info;
        info.rcScrollBar = {0, 0, w, 100};
        info.dxyLineButton = c.lineButton;
        info.xyThumbTop = c.top;
        info.xyThumbBottom = c.bottom;
        plat::Bitmap image(w, 100);
        plat::Dc dc;
        dc.selectBitmap(image);
        EXPECT_FALSE(bar.Compose(dc, info)) << c.name;
    }
    plat::ScrollBarInfo empty;
    plat::Dc dc;
    EXPECT_FALSE(bar.Compose(dc, empty));
}

TEST_F(Overlay, AHorizontalOverlayShadesLightOnTop)
{
    CScrollBarEx bar;
    ASSERT_TRUE(bar.Attach(&owner, CScrollBarEx::kHorizontal));
    const int h = plat::getSystemMetrics(plat::SM_CYHSCROLL);
    plat::ScrollBarInfo info;
    info.rcScrollBar = {0, 0, 100, h};
    info.dxyLineButton = h;
    info.xyThumbTop = 40;
    info.xyThumbBottom = 60;
    plat::Bitmap image(100, h);
    plat::Dc dc;
    dc.selectBitmap(image);
    ASSERT_TRUE(bar.Compose(dc, info));
    const QImage img = dc.targetImage()->copy();
    const int w = plat::getSystemMetrics(plat::SM_CXHSCROLL);
    EXPECT_EQ(GreyAt(img, 4, 3), Grey(std::min(31, 32 - 3 * 32 / h)));   // left box
    EXPECT_EQ(GreyAt(img, w + 4, 3), Grey(3 * 32 / h));                  // channel, reversed
    EXPECT_EQ(GreyAt(img, 45, 3), Grey(std::min(31, 32 - 3 * 32 / h)));  // the thumb
}

}  // namespace scrollbarextest_local
using namespace scrollbarextest_local;
