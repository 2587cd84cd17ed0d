// The frames' news ticker: made in the status window when there is no page-tab strip, on the
// top-window list and in the watch slot, switched by the menu, reloaded by a news file, and
// released with its settings saved.
#include "frame/NewsTicker.h"

#include "app/mainframe/KtStatusWnd.h"
#include "app/mainframe/MainFrame.h"
#include "app/resources/AppResources.h"
#include "controls/OstButton.h"
#include "frame/FrameServices.h"
#include "frame/FrameTestSupport.h"
#include "frame/TopWindows.h"
#include "frame/requests/FormulaRequests.h"
#include "frame/StatusStrip.h"
#include "info/news/ScollNewsCtrl.h"
#include "platform/controls/CmdTarget.h"
#include "platform/frame/ControlBar.h"
#include "tests/common/TestAppServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace newstickertest_local {

using frametest::FrameTest;

class NewsTickerTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        if (!GetAppServices()) app = std::make_unique<commontest::TestAppServices>();
        CScollNewsCtrl::ReleaseShared();
    }
    void TearDown() override
    {
        ReleaseNewsTickers();
        CScollNewsCtrl::ReleaseShared();
        app.reset();
        FrameTest::TearDown();
    }
    // The main frame shown with its status bar and status window.
    static bool OpenWithStatusBar(CMainFrame& mainFrame)
    {
        RegisterAppResources();
        if (!mainFrame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle)) return false;
        mainFrame.show(plat::SW_SHOW);
        return CreateStatusBar(&mainFrame) && g_pStatusWnd;
    }
    std::unique_ptr<commontest::TestAppServices> app;
};

TEST_F(NewsTickerTest, TheTickerLivesInTheStatusWindowAndTheMenuSwitchesIt)
{
    EXPECT_EQ(CreateFrameNewsTicker(nullptr), nullptr);  // no host: no ticker
    CMainFrame mainFrame;
    ASSERT_TRUE(OpenWithStatusBar(mainFrame));
    frametest::WriteFile(dir / "Setting" / "dynnews.ini", "[a]\nt=一\nx=二\n");

    CScollNewsCtrl* ticker = CreateFrameNewsTicker(&mainFrame);
    ASSERT_NE(ticker, nullptr);
    EXPECT_EQ(ticker->parent(), g_pStatusWnd);
    EXPECT_EQ(GetNewsTicker(), ticker);
    EXPECT_EQ(GetCompileWindows().newsTicker, ticker->id());
    const std::vector<plat::Window*> tops = GetTopWindows();
    EXPECT_NE(std::find(tops.begin(), tops.end(), ticker), tops.end());
    EXPECT_EQ(ticker->Items().size(), 1u);

    ASSERT_TRUE(ToggleNewsTicker(&mainFrame));
    EXPECT_FALSE(ticker->isVisible());
    EXPECT_EQ(GetAppServices()->GetProfileInt("system", "滚动条是否显示", -1), 0);
    ASSERT_TRUE(ToggleNewsTicker(&mainFrame));
    EXPECT_EQ(GetAppServices()->GetProfileInt("system", "滚动条是否显示", -1), 5);

    // A new news file from the server reaches every ticker.
    frametest::WriteFile(dir / "Setting" / "dynnews.ini", "[a]\nt=一\nx=二\n[b]\nt=三\nx=四\n");
    g_pStatusWnd->ReloadScrollNews();
    EXPECT_EQ(ticker->Items().size(), 2u);

    ReleaseNewsTickers();
    EXPECT_TRUE(CScollNewsCtrl::Instances().empty());
    EXPECT_EQ(GetCompileWindows().newsTicker, 0u);
    EXPECT_EQ(GetAppServices()->GetProfileBinary(kScrollNewsSection, kScrollNewsEntry).size(), kScrollNewsSettingsSize);
    EXPECT_FALSE(ToggleNewsTicker(&mainFrame));
}

// 跑马灯 goes with the status strip, which the main frame keeps among its bars: checked while
// both show, greyed once the strip is hidden. It stayed greyed when the strip was looked for
// as a control bar of its key.
TEST_F(NewsTickerTest, TheTickerItemFollowsTheStatusStrip)
{
    CMainFrame mainFrame;
    ASSERT_TRUE(OpenWithStatusBar(mainFrame));
    ASSERT_NE(CreateFrameNewsTicker(&mainFrame), nullptr);
    plat::ControlBar* strip = mainFrame.FindBar(kStatusStripBarKey);
    ASSERT_NE(strip, nullptr);
    mainFrame.showControlBar(*strip, true);
    GetNewsTicker()->show(plat::SW_SHOW);
    plat::CmdUi shown;
    UpdateNewsTickerCommand(&mainFrame, shown);
    EXPECT_TRUE(shown.enabled());
    EXPECT_EQ(shown.check(), 1);
    mainFrame.showControlBar(*strip, false);
    plat::CmdUi hidden;
    UpdateNewsTickerCommand(&mainFrame, hidden);
    EXPECT_FALSE(hidden.enabled());
    EXPECT_EQ(hidden.check(), 0);
}

// The status window gives its strip the room: a ticker living in it is moved to an empty
// rectangle and hidden whenever the window is laid out; its operation button has its picture.
TEST_F(NewsTickerTest, TheStatusWindowLayoutHidesItsTicker)
{
    CMainFrame mainFrame;
    ASSERT_TRUE(OpenWithStatusBar(mainFrame));
    CScollNewsCtrl* ticker = CreateFrameNewsTicker(&mainFrame);
    ASSERT_NE(ticker, nullptr);
    ASSERT_NE(ticker->Button(), nullptr);
    EXPECT_FALSE(ticker->Button()->PictureSize().cx == 0);
    EXPECT_TRUE(ticker->Button()->isVisible());

    const plat::Rect status = g_pStatusWnd->rectInParent();
    g_pStatusWnd->moveWindow(plat::Rect{status.left, status.top, status.right + 40, status.bottom});
    EXPECT_FALSE(ticker->isVisible());
    EXPECT_TRUE(ticker->rectInParent().isEmpty());
}

} // namespace newstickertest_local
