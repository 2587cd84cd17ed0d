// The bitmap button, rendered: border looks, the hot look following the mouse, pressing and
// dragging out, the picture's place and the tooltip.
#include "controls/OstButton.h"

#include "ControlTestHost.h"
#include "platform/ui/TestSupport.h"

#include <QImage>

namespace ostbuttontest_local {

using ctltest::At;
using namespace ctltest;
using plat::rgb;

constexpr std::uint32_t kButtonId = 2001;
constexpr plat::Rect kButtonPlace{10, 10, 50, 40};  // 40 x 30

class OstButtonTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        ASSERT_TRUE(host.Make());
        plat::test::resetInjectedState();
    }
    void TearDown() override
    {
        button.destroy();
        host.destroy();
        ControlTest::TearDown();
    }
    void Make(const std::string& caption, int border)
    {
        button.m_nBorderStyle = border;
        ASSERT_TRUE(button.create(caption, plat::BS_PUSHBUTTON | plat::WS_VISIBLE, kButtonPlace, host, kButtonId));
    }
    // The button's pixel at a point of its own.
    plat::Color Pixel(int x, int y)
    {
        const QImage img = plat::test::renderWindow(host);
        return At(img, kButtonPlace.left + x, kButtonPlace.top + y);
    }
    CommandHost host;
    COstButton button;
};

TEST_F(OstButtonTest, ItIsAlwaysSelfDrawnAndNeverTheDefault)
{
    button.m_nBorderStyle = 0;
    ASSERT_TRUE(button.create("x", plat::BS_DEFPUSHBUTTON | plat::WS_VISIBLE, kButtonPlace, host, kButtonId));
    EXPECT_EQ(button.buttonType(), std::uint32_t(plat::BS_OWNERDRAW));
}

TEST_F(OstButtonTest, TheFull3dBorderShowsNoHotLookOnMovesWithoutAHeldButton)
{
    Make("", kOstButtonBorder3d);
    plat::test::injectMouse(button, plat::WM_MOUSEMOVE, {5, 5});
    EXPECT_FALSE(button.IsHot());
    EXPECT_FALSE(button.IsCaptured());
    // Outer line highlight and dark shadow, inner line light and shadow.
    EXPECT_EQ(Pixel(0, 0), kTestHilite);
    EXPECT_EQ(Pixel(39, 29), kTestDkShadow);
    EXPECT_EQ(Pixel(1, 1), kTestLight);
    EXPECT_EQ(Pixel(38, 28), kTestShadow);
}

TEST_F(OstButtonTest, AFlatButtonDrawsOneRaisedLineOnlyWhileTheMouseIsOverIt)
{
    Make("", kOstButtonBorderFlat);
    EXPECT_EQ(Pixel(0, 0), kTestFace);
    EXPECT_EQ(Pixel(39, 29), kTestFace);
    plat::test::injectMouse(button, plat::WM_MOUSEMOVE, {7, 6});
    EXPECT_TRUE(button.IsHot());
    EXPECT_TRUE(button.IsCaptured());
    EXPECT_EQ(Pixel(0, 0), kTestHilite);
    EXPECT_EQ(Pixel(39, 29), kTestDkShadow);
    EXPECT_EQ(Pixel(1, 1), kTestFace);
    EXPECT_EQ(Pixel(38, 28), kTestFace);
    plat::test::injectMouse(button, plat::WM_MOUSEMOVE, {60, 5});
    EXPECT_FALSE(button.IsHot());
    EXPECT_FALSE(button.IsCaptured());
    EXPECT_EQ(Pixel(0, 0), kTestFace);
}

TEST_F(OstButtonTest, DraggingOutKeepsHotDropsPressedAndReleasingOutsideGivesNoClick)
{
    Make("按", kOstButtonBorder3d);
    plat::test::injectMouse(button, plat::WM_LBUTTONDOWN, {5, 5});
    EXPECT_TRUE(button.IsPressed());
    EXPECT_TRUE(button.IsHot());
    EXPECT_EQ(Pixel(0, 0), kTestDkShadow);  // sunken
    plat::test::injectMouse(button, plat::WM_MOUSEMOVE, {60, 5}, plat::MK_LBUTTON);
    EXPECT_FALSE(button.IsPressed());
    EXPECT_TRUE(button.IsHot());
    EXPECT_EQ(Pixel(0, 0), kTestHilite);  // raised again
    plat::test::injectMouse(button, plat::WM_LBUTTONUP, {60, 5});
    EXPECT_FALSE(button.IsPressed());
    EXPECT_FALSE(button.IsHot());
    EXPECT_FALSE(button.IsCaptured());
    EXPECT_EQ(host.Count(kButtonId), 0);
    // A press and release inside is a click.
    plat::test::injectMouse(button, plat::WM_LBUTTONDOWN, {5, 5});
    plat::test::injectMouse(button, plat::WM_LBUTTONUP, {5, 5});
    EXPECT_EQ(host.Count(kButtonId), 1);
}

TEST_F(OstButtonTest, AButtonWithoutCaptionCentresItsPicture)
{
    Make("", kOstButtonBorder3d);
    plat::Bitmap red(10, 10);
    red.fill(rgb(255, 0, 0));
    button.SetBitmaps(plat::Image(red), true);
    EXPECT_EQ(button.PictureSize().cx, 10);
    // Inside the 2-pixel border: 36 x 26, so the picture starts at (2 + 13, 2 + 8).
    const QImage img = plat::test::renderWindow(host);
    EXPECT_EQ(At(img, kButtonPlace.left + 15, kButtonPlace.top + 10), rgb(255, 0, 0));
    EXPECT_EQ(At(img, kButtonPlace.left + 24, kButtonPlace.top + 19), rgb(255, 0, 0));
    EXPECT_EQ(At(img, kButtonPlace.left + 14, kButtonPlace.top + 10), kTestFace);
    EXPECT_EQ(At(img, kButtonPlace.left + 25, kButtonPlace.top + 19), kTestFace);
    EXPECT_EQ(At(img, kButtonPlace.left + 15, kButtonPlace.top + 9), kTestFace);
    button.FreeImages();
    EXPECT_EQ(button.PictureSize().cx, 0);
}

TEST_F(OstButtonTest, AMissingBitmapHidesTheButtonAndALoadedOneIsMapped)
{
    Make("", kOstButtonBorder3d);
    button.LoadBitmaps(kIdbTipClose);
    EXPECT_EQ(button.PictureSize().cx, 14);
    EXPECT_TRUE(button.isVisible());
    button.LoadBitmaps(39990);
    EXPECT_FALSE(button.isVisible());
}

TEST_F(OstButtonTest, AnEmptyTooltipTextAfterATextLeavesTheTooltipInactive)
{
    Make("", kOstButtonBorderFlat);
    EXPECT_EQ(button.Tooltip(), nullptr);
    button.SetTooltipText("关闭提示");
    ASSERT_NE(button.Tooltip(), nullptr);
    EXPECT_TRUE(button.TooltipActive());
    EXPECT_EQ(button.Tooltip()->getText(button), "关闭提示");
    button.SetTooltipText("");
    ASSERT_NE(button.Tooltip(), nullptr);
    EXPECT_FALSE(button.TooltipActive());
    button.SetTooltipText("新");
    EXPECT_TRUE(button.TooltipActive());
    EXPECT_EQ(button.Tooltip()->getText(button), "新");
}

TEST_F(OstButtonTest, TheIdealSizeIsCaptionAndPicturePlusTheMargins)
{
    Make("", kOstButtonBorder3d);
    plat::Bitmap pic(20, 12);
    button.SetBitmaps(plat::Image(pic), true);
    const plat::Size empty = button.GetIdealSize(true);
    EXPECT_EQ(empty.cx, 30);
    EXPECT_GE(empty.cy, 22);
    button.setText("确定");
    const plat::Size withText = button.GetIdealSize();
    EXPECT_GT(withText.cx, 40);
    EXPECT_EQ(button.clientRect().width(), withText.cx);
}

}  // namespace ostbuttontest_local
using namespace ostbuttontest_local;
