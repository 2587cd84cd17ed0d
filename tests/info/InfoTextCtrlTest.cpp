// The information text viewer: its page margins from the profile, the automatic scroll on the
// test clock, text from outside refused, and the F10 colours of their own page only.
#include "info/InfoTextCtrl.h"

#include "common/TestAppServices.h"
#include "frame/FrameTestSupport.h"
#include "frame/KtChildFrame.h"
#include "info/browser/MemoInfoDataBrowseDlg.h"
#include "platform/controls/ControlConstants.h"
#include "platform/paint/Clipboard.h"
#include "platform/ui/TestSupport.h"

#include "tests/info/news/NewsTestSupport.h"

#include <gtest/gtest.h>

namespace infotextctrltest_local {

class InfoTextCtrlTest : public frametest::FrameTest {
protected:
    static void SetUpTestSuite()
    {
        newstest::EnsureApp();
        frametest::FrameTest::SetUpTestSuite();
    }
    void TearDown() override
    {
        plat::test::useSimulatedTimers(false);
        frametest::FrameTest::TearDown();
    }
    commontest::TestAppServices app;
};

TEST_F(InfoTextCtrlTest, StoredMarginsOfAnyOtherFormGiveTheDefaults)
{
    const plat::Rect defaults {612, 1440, 1179, 1440};
    app.WriteProfileString(kPageMarginSection, kPageMarginKey, "ABC");
    EXPECT_EQ(CInfoTextCtrl().GetPageMargins(), defaults);
    const std::uint8_t eight[8] = {1, 0, 0, 0, 2, 0, 0, 0};
    app.WriteProfileBinary(kPageMarginSection, kPageMarginKey, eight, sizeof eight);
    EXPECT_EQ(CInfoTextCtrl().GetPageMargins(), defaults);
    {
        CInfoTextCtrl viewer;
        viewer.SetPageMargins(plat::Rect {100, 200, 300, 400});
    }
    // What the last viewer kept is read by the next one.
    EXPECT_EQ(CInfoTextCtrl().GetPageMargins(), (plat::Rect {100, 200, 300, 400}));
}

TEST_F(InfoTextCtrlTest, PagingDownATextThatFitsStopsOnTheFirstTickAndPastingChangesNothing)
{
    plat::test::useSimulatedTimers(true);
    CInfoTextCtrl viewer;
    ASSERT_TRUE(viewer.Create(plat::Rect {0, 0, 400, 300}, main, plat::WS_CHILD | plat::WS_VISIBLE, 1));
    viewer.SetInfoText("一行");
    viewer.send(plat::WM_COMMAND, kCmdScrollPageDown, 0);
    EXPECT_GT(viewer.GetScrollStep(), 1);
    ASSERT_TRUE(plat::test::hasSimulatedTimer(viewer.id(), 0x6635));
    plat::test::advanceSimulatedTime(plat::test::simulatedTimerInterval(viewer.id(), 0x6635));
    EXPECT_EQ(viewer.GetScrollStep(), 0);
    EXPECT_FALSE(plat::test::hasSimulatedTimer(viewer.id(), 0x6635));
    // A line step runs every second.
    viewer.send(plat::WM_COMMAND, kCmdScrollLineDown, 0);
    EXPECT_EQ(plat::test::simulatedTimerInterval(viewer.id(), 0x6635), 1000u);
    viewer.send(plat::WM_COMMAND, kCmdScrollStop, 0);
    EXPECT_FALSE(plat::test::hasSimulatedTimer(viewer.id(), 0x6635));

    plat::setClipboardText("粘贴");
    viewer.paste();
    viewer.send(plat::WM_PASTE, 0, 0);
    EXPECT_EQ(viewer.text(), "一行");
}

TEST_F(InfoTextCtrlTest, TheF10ColoursApplyOnlyUnderTheirPage)
{
    app.WriteProfileString("F10前景颜色", "system", "1,2,300");
    CKtChildFrame* f10 = Open<CKtChildFrame>("f10");
    CKtChildFrame* other = Open<CKtChildFrame>("other");
    ASSERT_NE(f10, nullptr);
    ASSERT_NE(other, nullptr);
    f10->SetViewTypeId(kF10PageTemplate);
    const plat::Color fallback = plat::rgb(9, 9, 9);
    EXPECT_EQ(CInfoTextCtrl::LookupPageColour(f10, "F10前景颜色", "system", fallback), plat::rgb(1, 2, 300 & 0xFF));
    EXPECT_EQ(CInfoTextCtrl::LookupPageColour(other, "F10前景颜色", "system", fallback), fallback);
    EXPECT_EQ(CInfoTextCtrl::LookupPageColour(nullptr, "F10前景颜色", "system", fallback), fallback);
    EXPECT_EQ(CInfoTextCtrl::LookupPageColour(f10, "F10背景颜色", "system", fallback), fallback);
    app.WriteProfileString("F10前景颜色", "system", "7");
    EXPECT_EQ(CInfoTextCtrl::LookupPageColour(f10, "F10前景颜色", "system", fallback), plat::rgb(7, 0, 0));
}

TEST_F(InfoTextCtrlTest, TheMemoCommandShowsTheOneMemoBrowser)
{
    CInfoTextCtrl viewer;
    ASSERT_TRUE(viewer.Create(plat::Rect {0, 0, 400, 300}, main, plat::WS_CHILD | plat::WS_VISIBLE, 1));
    viewer.send(plat::WM_COMMAND, 10019, 0);
    CMemoInfoDataBrowseDlg* memo = GetMemoBrowser();
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->isVisible());
    memo->show(plat::SW_MINIMIZE);
    viewer.send(plat::WM_COMMAND, 10019, 0);
    EXPECT_EQ(GetMemoBrowser(), memo);
    EXPECT_EQ(memo->style() & plat::WS_MINIMIZE, 0u);
    memo->destroy();  // it frees itself and its slot
    EXPECT_EQ(GetMemoBrowser(), nullptr);
}

}  // namespace infotextctrltest_local
