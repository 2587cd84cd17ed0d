// The bitmap tool bar: its eighteen buttons and tips, the help address opened only when it is
// a web address, and the side-bar button toggling the left dock bar.
#include "app/bars/TaiToolBar.h"

#include "app/AppTestSupport.h"
#include "app/bars/DlgToolBarInfoTree.h"
#include "app/mainframe/MainFrame.h"
#include "app/resources/AppResources.h"
#include "host/CommandIds.h"
#include "platform/ui/Desktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace TaiToolBarTest_local {

using apptest::ProgramDirTest;

class TaiToolBarTest : public ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        opened.clear();
        plat::setOpenUrlHookForTests([this](const std::string& url) { opened.push_back(url); });
        plat::CreateParams p;
        p.style = plat::WS_POPUP | plat::WS_VISIBLE;
        p.rect = {0, 0, 900, 80};
        ASSERT_TRUE(panel.create(p));
    }
    void TearDown() override
    {
        plat::setOpenUrlHookForTests(nullptr);
        ProgramDirTest::TearDown();
    }
    plat::Window panel;
    std::vector<std::string> opened;
};

TEST_F(TaiToolBarTest, EighteenButtonsInOrderWithTheirTips)
{
    CTaiToolBar bar;
    ASSERT_TRUE(bar.Create(panel));
    plat::ToolBarCtrl* tb = bar.GetToolBar();
    ASSERT_NE(tb, nullptr);
    ASSERT_EQ(tb->buttonCount(), kTaiButtonCount);
    const std::vector<std::uint32_t> ids = {29878, 30013, 30012, 29862, 29981, 29925,
                                            29901, 29864, 29813, 29870, 29876, 29996,
                                            30006, 29804, 28508, 30014, 57669, 30451};
    for (int i = 0; i < kTaiButtonCount; ++i) {
        plat::TbButton b;
        ASSERT_TRUE(tb->getButton(i, &b));
        EXPECT_EQ(b.command, ids[static_cast<std::size_t>(i)]) << "button " << i;
        EXPECT_EQ(b.bitmap, i);
    }
    EXPECT_EQ(tb->buttonText(0), "打开");
    EXPECT_EQ(tb->buttonText(17), "服务");
    EXPECT_EQ(tb->tipText(29878), "选择股票");
    EXPECT_EQ(tb->tipText(30014), "上市公司F10资料");
    EXPECT_EQ(tb->tipText(30451), "");  // "服务" has none
    EXPECT_EQ(CTaiToolBar::GetToolTipText(12345), "");
    // The image strips are made when missing, and the bar draws from them.
    EXPECT_TRUE(std::filesystem::exists(dir / "Setting" / "ToolBar_Hot.bmp"));
    EXPECT_TRUE(std::filesystem::exists(dir / "Setting" / "toolbar_normal.bmp"));
    EXPECT_EQ(tb->imageList().count(), kTaiButtonCount);
    EXPECT_EQ(tb->hotImageList().count(), kTaiButtonCount);
    // Placed 2 pixels in from the panel's corner.
    EXPECT_EQ(bar.rectInParent().left, 2);
    EXPECT_EQ(bar.rectInParent().top, 2);
}

TEST_F(TaiToolBarTest, HelpOpensOnlyAWebAddress)
{
    CTaiToolBar bar;
    ASSERT_TRUE(bar.Create(panel));
    plat::ToolBarCtrl* tb = bar.GetToolBar();
    ASSERT_TRUE(tb->clickButton(kCmdContextHelp));  // no file: nothing
    EXPECT_TRUE(opened.empty());

    const auto cfg = dir / "Setting" / "userCheckAddr.cfg";
    apptest::WriteFile(cfg, "[Url]\nother=x\n");
    tb->clickButton(kCmdContextHelp);
    EXPECT_TRUE(opened.empty());

    apptest::WriteFile(cfg, "[Url]\nhelp=https://h.example/help\n");
    tb->clickButton(kCmdContextHelp);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://h.example/help");

    apptest::WriteFile(cfg, "[Url]\nhelp=file:///etc/passwd\n");
    tb->clickButton(kCmdContextHelp);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(TaiToolBarTest, TheSideBarButtonShowsAndHidesTheLeftDockBar)
{
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
    CDlgToolBarInfoTree* left = CreateLeftDockBar(frame);
    ASSERT_NE(left, nullptr);
    frame.showControlBar(*left, false);
    CTaiToolBar bar;
    ASSERT_TRUE(bar.Create(panel));
    bar.GetToolBar()->clickButton(kSideBarCommand);
    EXPECT_TRUE(frame.isControlBarVisible(*left));
    bar.GetToolBar()->clickButton(kSideBarCommand);
    EXPECT_FALSE(frame.isControlBarVisible(*left));
}

} // namespace TaiToolBarTest_local
