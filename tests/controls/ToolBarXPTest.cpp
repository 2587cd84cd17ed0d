// The child frames' and the XP tool bars: loading from a tool bar resource, the XP bar's
// borders and styles, a double-click that does nothing, embedded controls that vanish in a
// vertical dock, and the XP look of a checked button.
#include "tests/common/TestAppServices.h"
#include "common/settings/PublicData.h"
#include "controls/ToolBarXP.h"
#include "ControlTestHost.h"
#include "platform/paint/Bitmap.h"
#include "platform/ui/TestSupport.h"

#include <gtest/gtest.h>

namespace toolbarxptest_local {

constexpr std::uint32_t kBarRes = 43000;
constexpr std::uint32_t kMissingRes = 43999;
constexpr std::uint32_t kXpA = 43001;
constexpr std::uint32_t kXpB = 43002;
constexpr std::uint32_t kXpCombo = 43003;

void RegisterXpResources()
{
    static bool done = false;
    if (done) return;
    done = true;
    plat::resources::addString(kXpA, "甲\n甲");
    plat::resources::addString(kXpB, "乙\n乙");
    AddToolBarResource(kBarRes, 16, 15, {std::uint16_t(kXpA), 0, std::uint16_t(kXpB), std::uint16_t(kXpCombo)}, [] {
        plat::Bitmap b(16 * 3, 15);
        b.fill(plat::rgb(192, 192, 192));  // the face, transparent on the bar
        plat::Dc dc;
        dc.selectBitmap(b);
        for (int i = 0; i < 3; ++i) dc.fillSolidRect(plat::Rect{i * 16 + 5, 5, i * 16 + 11, 10}, plat::rgb(255, 0, 0));
        return plat::Image(b);
    });
}

class ToolBarXPTest : public ctltest::ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        RegisterXpResources();
        SetFontZoomStorePathForTests((dir / "UserSettings.ini").string());
        ASSERT_TRUE(host.Make(plat::Rect{0, 0, 600, 200}));
        bar.setBarStyle(plat::CBRS_ALIGN_TOP);
        ASSERT_TRUE(bar.createCtrl(host, plat::Rect{0, 0, 500, 30}, 59393, plat::TBSTYLE_FLAT));
    }
    void TearDown() override
    {
        bar.destroy();
        host.destroy();
        SetFontZoomStorePathForTests("");
        ControlTest::TearDown();
    }
    ctltest::CommandHost host;
    CToolBarXP bar;
};

}  // namespace toolbarxptest_local
using namespace toolbarxptest_local;

TEST_F(ToolBarXPTest, LoadsButtonsImagesAndTheBarIdFromTheResource)
{
    ASSERT_TRUE(bar.LoadToolBar(kBarRes));
    EXPECT_EQ(bar.GetBarID(), int(kBarRes));
    ASSERT_EQ(bar.buttonCount(), 4);
    plat::TbButton sep;
    bar.getButton(1, &sep);
    EXPECT_TRUE(sep.style & plat::TBSTYLE_SEP);
    EXPECT_EQ(bar.commandToIndex(kXpB), 2);
    EXPECT_EQ(bar.imageList().count(), 3);
    EXPECT_EQ(bar.buttonSize(), (plat::Size{23, 22}));
    EXPECT_EQ(bar.GetButtonRecords().size(), 4u);
    EXPECT_EQ(bar.GetButtonRecords()[0].btnText, "甲");
    EXPECT_FALSE(bar.m_bDelayedButtonLayout);
}

TEST_F(ToolBarXPTest, XPLoadClearsTheBordersAndAMissingResourceChangesNothing)
{
    const int left = bar.m_cxLeftBorder, top = bar.m_cyTopBorder;
    const std::uint32_t ex = bar.extendedStyle();
    EXPECT_FALSE(bar.LoadToolBarXP(kMissingRes));
    EXPECT_EQ(bar.m_cxLeftBorder, left);
    EXPECT_EQ(bar.m_cyTopBorder, top);
    EXPECT_EQ(bar.extendedStyle(), ex);
    EXPECT_EQ(bar.GetBarID(), -1);

    ASSERT_TRUE(bar.LoadToolBarXP(kBarRes));
    EXPECT_EQ(bar.m_cxLeftBorder + bar.m_cxRightBorder + bar.m_cyTopBorder + bar.m_cyBottomBorder, 0);
    EXPECT_EQ(bar.extendedStyle(), plat::TBSTYLE_EX_DRAWDDARROWS);
}

TEST_F(ToolBarXPTest, ADoubleClickOnAnEmptyPartDoesNothing)
{
    ASSERT_TRUE(bar.LoadToolBar(kBarRes));
    bar.send(plat::WM_LBUTTONDBLCLK, 0, plat::makeLParam(480, 10));
    for (int i = 0; i < 3; ++i) plat::App::processEvents(0);
    EXPECT_TRUE(host.commands.empty());
    EXPECT_EQ(bar.buttonCount(), 4);
    EXPECT_TRUE(bar.isVisible());
}

TEST_F(ToolBarXPTest, EmbeddedControlsVanishInAVerticalDockAndComeBack)
{
    ASSERT_TRUE(bar.LoadToolBarXP(kBarRes));
    plat::Window combo;
    ASSERT_TRUE(combo.createChild(bar, plat::Rect{0, 0, 90, 18}, kXpCombo));
    plat::Rect r{0, 0, 90, 18};
    bar.InsertControl(&combo, r, kXpCombo);
    const int at = bar.commandToIndex(kXpCombo);

    bar.setBarStyle(plat::CBRS_ALIGN_LEFT);
    const plat::Size vertical = bar.CalcDynamicLayout(0, plat::LM_VERTDOCK | plat::LM_COMMIT);
    EXPECT_FALSE(combo.isVisible());
    EXPECT_EQ(bar.LayoutMode(), kXPLayoutNone);
    EXPECT_LT(vertical.cx, 90);  // the placeholder measures nothing

    bar.setBarStyle(plat::CBRS_ALIGN_TOP);
    bar.CalcDynamicLayout(0, plat::LM_HORZ | plat::LM_HORZDOCK | plat::LM_COMMIT);
    EXPECT_TRUE(combo.isVisible());
    EXPECT_EQ(bar.itemRect(at).width(), 90);
}

TEST_F(ToolBarXPTest, ACheckedButtonThatIsNotHotHasTheLightFillAndASunkIcon)
{
    // A black highlight makes the tints plain greys: 80 % lighter is 204.
    plat::setSysColor(plat::COLOR_HIGHLIGHT, plat::rgb(0, 0, 0));
    ASSERT_TRUE(bar.LoadToolBarXP(kBarRes));
    bar.checkButton(kXpB, true);
    bar.setHotItem(-1);
    const QImage img = plat::test::renderWindow(bar);
    const plat::Rect r = bar.itemRect(bar.commandToIndex(kXpB));
    EXPECT_EQ(QColor(img.pixel(r.left + 1, r.top + 1)), QColor(204, 204, 204));
    EXPECT_EQ(QColor(img.pixel(r.left, r.top)), QColor(0, 0, 0));  // the frame in the highlight
    // The icon sits at offset 3 (red from 3 + 5), with no shadow below it.
    EXPECT_EQ(QColor(img.pixel(r.left + 3 + 5, r.top + 3 + 5)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(img.pixel(r.left + 2 + 5, r.top + 2 + 5)), QColor(204, 204, 204));

    bar.setHotItem(bar.commandToIndex(kXpA));
    const QImage hot = plat::test::renderWindow(bar);
    const plat::Rect a = bar.itemRect(bar.commandToIndex(kXpA));
    EXPECT_EQ(QColor(hot.pixel(a.left + 1, a.top + 1)), QColor(178, 178, 178));  // hot: 70 %
    EXPECT_EQ(QColor(hot.pixel(a.left + 2 + 5, a.top + 2 + 5)), QColor(255, 0, 0));  // lifted
}

TEST_F(ToolBarXPTest, LargeIconsRebuildTheImagesFromTheResource)
{
    ASSERT_TRUE(bar.LoadToolBar(kBarRes));
    bar.SetIconOptions(kIconOptionLarge, true);
    EXPECT_EQ(bar.GetIconOptions(), kIconOptionLarge);
    EXPECT_EQ(bar.bitmapSize(), kLargeIconSize);
    EXPECT_EQ(bar.imageList().imageSize(), kLargeIconSize);
    EXPECT_EQ(bar.imageList().count(), 3);  // one per button with a command
    bar.SetIconOptions(kIconOptionSmall, true);
    EXPECT_EQ(bar.imageList().imageSize(), kSmallIconSize);
}

TEST_F(ToolBarXPTest, WholeDropDownsAndTheirArrows)
{
    ASSERT_TRUE(bar.LoadToolBarXP(kBarRes));
    EXPECT_TRUE(bar.SetDropDown(kXpA, 0x10000));
    plat::TbButton b;
    bar.getButton(bar.commandToIndex(kXpA), &b);
    EXPECT_TRUE(b.style & plat::TBSTYLE_DROPDOWN);
    EXPECT_TRUE(b.style & plat::BTNS_WHOLEDROPDOWN);
    // The arrow part widens the button.
    EXPECT_EQ(bar.itemRect(bar.commandToIndex(kXpA)).width(), bar.itemRect(bar.commandToIndex(kXpB)).width() + 14);
}
