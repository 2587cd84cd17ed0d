// The floating quote window: the item it paints, its close box, and its cascade and grid places
// beside the view.
#include "tests/controls/SettingsControlsTestSupport.h"

#include "frame/ChildFrames.h"
#include "dialogs/DialogFloat.h"
#include "platform/frame/MdiFrame.h"
#include "platform/ui/TestSupport.h"
#include "view/ViewUserDefIndex.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

class DialogFloatTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ctltest::EnsureApp(); }
    void SetUp() override
    {
        ASSERT_TRUE(main.createMain("main", {100, 50, 1100, 750}));
        SetMainFrameWindow(&main);
        ASSERT_TRUE(wnd.CreateFloat());
    }
    void TearDown() override
    {
        wnd.destroy();
        FloatItemList().clear();
        SetMainFrameWindow(nullptr);
        main.destroy();
    }
    plat::Point ClientAt() const { return wnd.clientToScreen(plat::Point{0, 0}); }
    plat::MdiFrame main;
    CDialogFloat wnd;
};

TEST_F(DialogFloatTest, ItIsATopMostToolWindowThatPaintsNothingForAnIndexOutsideTheList)
{
    EXPECT_TRUE(wnd.isTopMost());
    EXPECT_NE(wnd.exStyle() & plat::WS_EX_TOOLWINDOW, 0u);
    wnd.m_nIndex = 3;  // the list is empty
    wnd.show(plat::SW_SHOW);
    const QImage empty = plat::test::renderWindow(wnd);
    EXPECT_FALSE(empty.isNull());
    // An item: its price changes the picture.
    FloatItemList().resize(1);
    FloatItemList()[0].name = "上证指数";
    FloatItemList()[0].price = 3000;
    FloatItemList()[0].priceUnit = 1;
    wnd.m_nIndex = 0;
    wnd.invalidate(false);
    EXPECT_NE(plat::test::renderWindow(wnd), empty);
}

TEST_F(DialogFloatTest, TheCloseBoxHidesTheWindowAndClearsItsOpenFlag)
{
    wnd.m_bOpen = true;
    wnd.show(plat::SW_SHOW);
    const plat::Rect close = wnd.CloseRect();
    EXPECT_EQ(close.right, wnd.clientRect().right - 1);
    EXPECT_EQ(close.height(), 16);
    plat::test::injectMouse(wnd, plat::WM_LBUTTONDOWN, plat::Point{close.left + 4, close.top + 4});
    plat::test::injectMouse(wnd, plat::WM_LBUTTONUP, plat::Point{close.left + 4, close.top + 4});
    EXPECT_FALSE(wnd.isVisible());
    EXPECT_FALSE(wnd.m_bOpen);
    EXPECT_TRUE(wnd.exists());
    // Its cancel action takes the window down.
    wnd.OnCancel();
    EXPECT_FALSE(wnd.exists());
}

TEST_F(DialogFloatTest, CascadeAndGridPlacesFollowTheMainWindow)
{
    const plat::Rect view{0, 0, 300, 600};
    const plat::Rect m = main.windowRect();
    const int w = wnd.clientRect().width();
    const int h = wnd.clientRect().height();
    wnd.PlaceCascaded(2, view);
    EXPECT_EQ(ClientAt(), (plat::Point{300 + m.left + 10 + 8, m.top + 10 + 38}));
    const int perRow = (m.right - 300 + 28) / (w + 20);
    ASSERT_GT(perRow, 0);
    EXPECT_TRUE(wnd.PlaceTiled(perRow + 1, view));
    EXPECT_EQ(ClientAt(), (plat::Point{300 + m.left + (w + 20) + 8, m.top + (h + 10) + 38}));
    // A main window without room beside the view leaves the window where it is.
    main.moveWindow(plat::Rect{100, 50, 100 + 300 + w, 700});
    const plat::Point before = ClientAt();
    EXPECT_TRUE(wnd.PlaceTiled(0, view));
    EXPECT_EQ(ClientAt(), before);
    // Partly off the screen's left edge no column fits: no grid place.
    main.moveWindow(plat::Rect{-2000, 50, 300, 700});
    EXPECT_FALSE(wnd.PlaceTiled(0, view));
}

TEST_F(DialogFloatTest, TheLayoutOfA192By115WindowAndTheTextsOfItsValues)
{
    const CDialogFloat::Layout l = CDialogFloat::LayoutFor(plat::Rect{0, 0, 192, 115});
    EXPECT_EQ(l.name, (plat::Rect{0, 10, 192, 115}));
    EXPECT_EQ(l.price, (plat::Rect{31, 35, 161, 61}));
    EXPECT_EQ(l.high, (plat::Rect{40, 73, 192, 88}));
    EXPECT_EQ(l.low, (plat::Rect{132, 73, 192, 88}));
    EXPECT_EQ(l.change, (plat::Rect{40, 88, 192, 115}));
    EXPECT_EQ(l.percent, (plat::Rect{132, 88, 192, 115}));

    UserItemData item;
    item.priceUnit = 100;
    item.decimals = 2;
    struct Case {
        int change;
        double percent;
        const char* changeText;
        const char* percentText;
    } cases[] = {{-120, -0.4, "-1.20", "-0.40%"}, {120, 0.4, "1.20", "0.40%"}, {5, 0.0, "0.05", "-"}, {0, 0.0, "-", "-"}};
    for (const Case& c : cases) {
        item.change = c.change;
        item.changePercent = c.percent;
        EXPECT_EQ(FloatChangeText(item), c.changeText) << c.change;
        EXPECT_EQ(FloatPercentText(item), c.percentText) << c.change;
    }
}

TEST_F(DialogFloatTest, EnterEscAndAltF4LeaveItShown)
{
    wnd.m_bCreated = wnd.m_bOpen = true;
    wnd.show(plat::SW_SHOW);
    wnd.setFocus();
    plat::test::injectKeyStroke(wnd, plat::VK_RETURN);
    plat::test::injectKeyStroke(wnd, plat::VK_ESCAPE);
    plat::test::injectKeyStroke(wnd, plat::VK_F4, plat::test::kAltKey);
    wnd.send(plat::WM_CLOSE, 0, 0);
    plat::App::processEvents(0);
    EXPECT_TRUE(wnd.exists());
    EXPECT_TRUE(wnd.isVisible());
    EXPECT_TRUE(wnd.m_bOpen);
}

} // namespace
