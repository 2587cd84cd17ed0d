// The shaded push button: programmatic clicks, edges, the focus face while pressed, the pushed
// look following the cursor, and the data tip on every move.
#include "controls/OstShadeButton.h"

#include "ControlTestHost.h"
#include "controls/ControlBinding.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/Dialog.h"
#include "platform/ui/Input.h"
#include "platform/ui/TestSupport.h"

#include <QImage>

namespace ostshadebuttontest_local {

using namespace ctltest;
using plat::rgb;

constexpr std::uint32_t kShadeId = 3001;
constexpr plat::Rect kShadePlace{20, 20, 100, 50};  // 80 x 30

class ShadeButtonTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        ASSERT_TRUE(host.Make());
        plat::test::resetInjectedState();
    }
    void TearDown() override
    {
        if (plat::Window::capture())
            plat::Window::releaseCapture();
        button.destroy();
        host.destroy();
        ControlTest::TearDown();
    }
    void Make(std::uint32_t style = plat::BS_PUSHBUTTON)
    {
        ASSERT_TRUE(button.create("确定", style | plat::WS_VISIBLE, kShadePlace, host, kShadeId));
    }
    plat::Color Pixel(int x, int y)
    {
        const QImage img = plat::test::renderWindow(host);
        return At(img, kShadePlace.left + x, kShadePlace.top + y);
    }
    bool Pushed() { return (button.send(plat::BM_GETSTATE) & plat::BST_PUSHED) != 0; }
    CommandHost host;
    COstShadeButton button;
};

TEST_F(ShadeButtonTest, AnyPushButtonStyleBecomesSelfDrawn)
{
    Make(plat::BS_DEFPUSHBUTTON);
    EXPECT_EQ(button.buttonType(), std::uint32_t(plat::BS_OWNERDRAW));
    EXPECT_FALSE(button.DrawFace(nullptr, {0, 0, 5, 5}, kShadeFaceNormal));
}

TEST_F(ShadeButtonTest, ASyntheticPressSendsOneExtraCommandARealClickNone)
{
    Make();
    button.send(plat::WM_LBUTTONDOWN, 0, 0);
    ASSERT_EQ(host.commands.size(), 1u);
    EXPECT_EQ(host.commands[0].id, kShadeId);
    EXPECT_EQ(host.commands[0].code, 0u);
    button.send(plat::WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(host.commands.size(), 1u);
    host.commands.clear();
    plat::test::injectMouse(button, plat::WM_LBUTTONDOWN, {5, 5});
    plat::test::injectMouse(button, plat::WM_LBUTTONUP, {5, 5});
    EXPECT_EQ(host.Count(kShadeId), 1);  // the click itself
}

TEST_F(ShadeButtonTest, WithoutTheEdgeFlagNoEdgeShowsPressedOrDefault)
{
    Make();
    const int inner = 1;
    EXPECT_EQ(Pixel(0, 0), rgb(0, 0, 0));
    EXPECT_EQ(Pixel(inner, inner), kTestFace);
    button.send(plat::BM_SETSTATE, 1);
    EXPECT_EQ(Pixel(inner, inner), kTestFace);
    EXPECT_EQ(Pixel(78, 28), kTestFace);
    button.send(plat::BM_SETSTATE, 0);
    button.setDefault(true);
    EXPECT_EQ(Pixel(inner, inner), kTestFace);
    // With the flag the raised edge shows inside the frame.
    button.m_nEdge = 1;
    button.setDefault(false);
    button.invalidate();
    EXPECT_NE(Pixel(78, 28), kTestFace);
}

TEST_F(ShadeButtonTest, AFocusedPressedButtonHasNoInfoFillButKeepsItsFrame)
{
    Make();
    button.setFocus();
    EXPECT_EQ(Pixel(10, 3), kTestInfoBk);  // focused and not pressed
    plat::test::injectMouse(button, plat::WM_LBUTTONDOWN, {5, 5});
    ASSERT_TRUE(button.IsPressed());
    EXPECT_EQ(Pixel(10, 3), kTestFace);
    EXPECT_EQ(Pixel(0, 0), rgb(0, 0, 0));
    EXPECT_EQ(Pixel(79, 29), rgb(0, 0, 0));
    plat::test::injectMouse(button, plat::WM_LBUTTONUP, {5, 5});
}

TEST_F(ShadeButtonTest, HoldingTheButtonAndCrossingItsBorderTogglesThePushedLook)
{
    Make();
    plat::test::injectMouse(button, plat::WM_LBUTTONDOWN, {5, 5});
    EXPECT_TRUE(Pushed());
    EXPECT_EQ(plat::Window::capture(), button.id());
    plat::test::injectMouse(button, plat::WM_MOUSEMOVE, {120, 5}, plat::MK_LBUTTON);
    EXPECT_FALSE(Pushed());
    plat::test::injectMouse(button, plat::WM_MOUSEMOVE, {6, 5}, plat::MK_LBUTTON);
    EXPECT_TRUE(Pushed());
    plat::test::injectMouse(button, plat::WM_MOUSEMOVE, {6, 80}, plat::MK_LBUTTON);
    EXPECT_FALSE(Pushed());
    plat::test::injectMouse(button, plat::WM_LBUTTONUP, {6, 80});
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(host.Count(kShadeId), 0);
}

TEST_F(ShadeButtonTest, TheHoverFaceFollowsTheMouse)
{
    Make();
    EXPECT_EQ(Pixel(10, 3), kTestFace);
    plat::test::injectMouse(button, plat::WM_MOUSEMOVE, {5, 5});
    EXPECT_TRUE(button.IsHover());
    EXPECT_EQ(Pixel(10, 3), kTestWindow);
    button.send(plat::WM_MOUSELEAVE);
    EXPECT_FALSE(button.IsHover());
    EXPECT_EQ(Pixel(10, 3), kTestFace);
}

TEST_F(ShadeButtonTest, EveryMouseMoveAsksTheDataTipForTheControlsHelp)
{
    Make();
    button.m_strTip = "按下确认";
    plat::test::injectMouse(button, plat::WM_MOUSEMOVE, {11, 7});
    CKtDataTip* tip = FindDataTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->Text(), "按下确认");
    EXPECT_EQ(tip->Title(), "确定");
    EXPECT_NE(tip->Flags() & kTipControlHelp, 0u);
    const plat::Point first = tip->Anchor();
    plat::test::injectMouse(button, plat::WM_LBUTTONDOWN, {12, 7});
    plat::test::injectMouse(button, plat::WM_MOUSEMOVE, {15, 8}, plat::MK_LBUTTON);
    EXPECT_EQ(tip->Anchor().x, first.x + 4);
    EXPECT_EQ(tip->Anchor().y, first.y + 1);
    plat::test::injectMouse(button, plat::WM_LBUTTONUP, {15, 8});
}

TEST_F(ShadeButtonTest, ADialogItemBoundToItIsMadeSelfDrawn)
{
    plat::DialogTemplate t;
    t.id = 120;
    t.caption = "绑定";
    t.rect = {0, 0, 120, 60};
    t.pushButton("确定", plat::IDOK, {10, 10, 50, 14});
    plat::Dialog dialog(t);
    COstShadeButton bound;
    DDX_OstControl(dialog, plat::IDOK, bound);
    ASSERT_TRUE(dialog.createModeless());
    EXPECT_EQ(dialog.item(plat::IDOK), &bound);
    EXPECT_EQ(bound.buttonType(), std::uint32_t(plat::BS_OWNERDRAW));
    const QImage img = plat::test::renderWindow(dialog);
    const plat::Rect r = bound.rectInParent();
    EXPECT_EQ(At(img, r.left, r.top), rgb(0, 0, 0));
    const plat::Color inside = At(img, r.left + 2, r.top + 2);
    EXPECT_TRUE(inside == kTestFace || inside == kTestInfoBk) << inside;
    dialog.destroy();
}

}  // namespace ostshadebuttontest_local
using namespace ostshadebuttontest_local;
