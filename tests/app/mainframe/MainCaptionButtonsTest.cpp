// The caption buttons of the title bar: loading [标题按钮], the layout from the right, the hot
// image, hovering, and the click actions (an address, the mini window, a program of the program
// folder) with what they refuse.
#include "app/mainframe/CaptionBar.h"
#include "app/mainframe/MainFrameTestSupport.h"
#include "app/resources/AppResources.h"
#include "common/RunLog.h"
#include "dialogs/DlgMini.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"
#include "platform/system/Process.h"
#include "platform/ui/App.h"
#include "platform/ui/Desktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace main_caption_buttons_test {

using mainframetest::TitleBarTest;
using plat::rgb;

class CaptionButtonTest : public TitleBarTest {
protected:
    void SetUp() override
    {
        TitleBarTest::SetUp();
        CloseRunLog();
        plat::setOpenUrlHookForTests([this](const std::string& url) { opened.push_back(url); });
        WriteSkin(3, "a.bmp", 16, 20, rgb(200, 0, 0));
        WriteSkin(3, "a.bmp.bmp", 20, 20, rgb(0, 200, 0));
        WriteSkin(3, "b.bmp", 10, 20, rgb(0, 0, 200));
        WriteSkin(3, "c.bmp", 8, 20, rgb(100, 100, 100));
    }
    void TearDown() override
    {
        DestroyMiniDialog();
        plat::setOpenUrlHookForTests(nullptr);
        CloseRunLog();
        TitleBarTest::TearDown();
    }
    void WriteButtons(const std::string& lines) { WriteSetting("Brannock.ini", "[标题按钮]\n" + lines); }
    void Layout(CMainFrame& frame, int width = 300)
    {
        plat::Bitmap bitmap(width, 20);
        plat::Dc dc;
        dc.selectBitmap(bitmap);
        ASSERT_TRUE(frame.LayoutCaptionButtons(&dc, plat::Rect{0, 0, width, 20}));
        last = bitmap;
    }
    std::string RunLog()
    {
        CloseRunLog();
        return apptest::ReadFile(dir / "Setting/runlog.dat");
    }
    std::vector<std::string> opened;
    plat::Bitmap last;
};

TEST_F(CaptionButtonTest, FirstButtonIsTheRightmostAndTheNextThreePixelsLeft)
{
    WriteButtons("x=a.bmp;0;100;https://h.example/r;说明\ny=b.bmp;0;1002;;迷你\n"
                 "four=c.bmp;0;100;https://h.example/4\nempty=\n");
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    auto& buttons = frame.GetCaptionButtons();
    ASSERT_EQ(buttons.size(), 2u);  // the four-part and the empty values add nothing
    EXPECT_EQ(buttons[0].strImage, "a.bmp");
    EXPECT_EQ(buttons[0].nAction, kCaptionActionOpen);
    EXPECT_EQ(buttons[0].strTarget, "https://h.example/r");
    EXPECT_EQ(buttons[0].strTip, "说明");
    EXPECT_EQ(buttons[0].nLaunchKind, kLaunchOpen);
    EXPECT_EQ(buttons[1].nAction, kCaptionActionMiniWindow);
    EXPECT_EQ(buttons[1].strTarget, "");
    EXPECT_TRUE(buttons[0].rcButton.isEmpty());

    Layout(frame);
    EXPECT_EQ(buttons[0].rcButton, (plat::Rect{284, 0, 300, 20}));
    EXPECT_EQ(buttons[1].rcButton, (plat::Rect{271, 0, 281, 20}));
    EXPECT_EQ(last.pixel(290, 10), rgb(200, 0, 0));
    EXPECT_EQ(last.pixel(275, 10), rgb(0, 0, 200));
    EXPECT_EQ(frame.HitTestCaptionButton(290, 5), 0);
    EXPECT_EQ(frame.HitTestCaptionButton(275, 5), 1);
    EXPECT_EQ(frame.HitTestCaptionButton(282, 5), -1);

    // Hot: the image name gets ".bmp" appended (a wider picture here).
    buttons[0].bHot = 1;
    EXPECT_EQ(buttons[0].ImageName(), "a.bmp.bmp");
    Layout(frame);
    EXPECT_EQ(buttons[0].rcButton, (plat::Rect{280, 0, 300, 20}));
    EXPECT_EQ(last.pixel(290, 10), rgb(0, 200, 0));
    frame.destroy();
}

TEST_F(CaptionButtonTest, HoverFollowsThePointerAndLeaveClearsIt)
{
    WriteButtons("x=a.bmp;0;100;https://h.example/r;说明\ny=b.bmp;1;1002;;迷你\n");
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    auto& buttons = frame.GetCaptionButtons();
    EXPECT_EQ(buttons[1].bHot, 1);  // the definition's second part
    Layout(frame);
    EXPECT_EQ(OnCaptionHover(buttons[0].rcButton.left + 1, 5), 0);
    EXPECT_EQ(buttons[0].bHot, 1);
    EXPECT_EQ(buttons[1].bHot, 0);
    OnCaptionLeave();
    EXPECT_EQ(buttons[0].bHot, 0);
    frame.destroy();
}

TEST_F(CaptionButtonTest, ClicksOpenTheAddressAndShowTheMiniWindowCentred)
{
    WriteButtons("x=a.bmp;0;100;https://h.example/r;说明\ny=b.bmp;0;1002;;迷你\n"
                 "z=c.bmp;0;100;readme.txt;说明\n");
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    Layout(frame);
    const auto& buttons = frame.GetCaptionButtons();
    EXPECT_FALSE(frame.OnCaptionButtonClick(5, 5));
    EXPECT_TRUE(frame.OnCaptionButtonClick(290, 5, 0));
    EXPECT_TRUE(opened.empty());  // a test only
    EXPECT_TRUE(frame.OnCaptionButtonClick(290, 5));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://h.example/r"}));

    EXPECT_EQ(GetMiniDialog(), nullptr);
    EXPECT_TRUE(frame.OnCaptionButtonClick(buttons[1].rcButton.left + 1, 5));
    CDlgMini* mini = GetMiniDialog();
    ASSERT_NE(mini, nullptr);
    EXPECT_TRUE(mini->isVisible());
    EXPECT_TRUE(mini->m_bStayShown);
    const plat::Rect r = mini->windowRect();
    EXPECT_NEAR((r.left + r.right) / 2, plat::getSystemMetrics(plat::SM_CXSCREEN) / 2, 2);
    EXPECT_NEAR((r.top + r.bottom) / 2, plat::getSystemMetrics(plat::SM_CYSCREEN) / 2, 2);

    // A document is not opened: no file-type associations here.
    EXPECT_TRUE(frame.OnCaptionButtonClick(buttons[2].rcButton.left + 1, 5));
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_NE(RunLog().find("readme.txt"), std::string::npos);
    frame.destroy();
}

TEST_F(CaptionButtonTest, ProgramOfTheProgramFolderStartsWithTheFourArguments)
{
    apptest::WriteFile(dir / "quoter",
                       "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.part\"\n"
                       "mv \"$(dirname \"$0\")/args.part\" \"$(dirname \"$0\")/args.txt\"\n");
    std::filesystem::permissions(dir / "quoter", std::filesystem::perms::owner_all);
    WriteButtons("x=a.bmp;0;1000;quoter;行情\ny=b.bmp;0;1000;../quoter;坏\n");
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    Layout(frame);
    const auto& buttons = frame.GetCaptionButtons();

    // A name that is no plain file name of the program folder starts nothing.
    EXPECT_TRUE(frame.OnCaptionButtonClick(buttons[1].rcButton.left + 1, 5));
    EXPECT_NE(RunLog().find("../quoter"), std::string::npos);

    EXPECT_TRUE(frame.OnCaptionButtonClick(290, 5));
    const auto args = dir / "args.txt";
    for (int i = 0; i < 1000 && !std::filesystem::exists(args); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(std::filesystem::exists(args));
    const std::string expected = "/" + std::to_string(frame.id()) + "\n/1\n/1\n/Class:Quote" +
                                 std::to_string(plat::currentProcessId()) + "\n";
    EXPECT_EQ(apptest::ReadFile(args), expected);
    frame.destroy();
}

TEST_F(CaptionButtonTest, LaunchKinds)
{
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    SRightTopButtonInfo button;
    button.strTarget = "https://h.example/launch";
    button.Launch();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://h.example/launch"}));
    button.strTarget = "notes.doc";
    button.Launch();
    EXPECT_EQ(opened.size(), 1u);
    button.nLaunchKind = kLaunchExternal;
    button.strTarget = "/bin/sh";
    button.Launch();  // refused: not a name of the program folder
    EXPECT_NE(RunLog().find("/bin/sh"), std::string::npos);
    frame.destroy();
}

} // namespace main_caption_buttons_test
