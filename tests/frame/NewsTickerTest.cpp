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
#include "host/TopWindows.h"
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

// The status window lays out the ticker living in it: a hidden one is kept out of the way, a
// shown one (跑马灯) gets the strip's right half, or the whole strip when a half is too narrow.
// A shown ticker used to be moved to an empty rectangle and hidden by every layout, so 跑马灯
// showed nothing. Its operation button keeps its picture.
TEST_F(NewsTickerTest, TheStatusWindowLayoutPlacesAShownTickerAndKeepsAHiddenOneAway)
{
    CMainFrame mainFrame;
    ASSERT_TRUE(OpenWithStatusBar(mainFrame));
    CScollNewsCtrl* ticker = CreateFrameNewsTicker(&mainFrame);
    ASSERT_NE(ticker, nullptr);
    ASSERT_NE(ticker->Button(), nullptr);
    EXPECT_FALSE(ticker->Button()->PictureSize().cx == 0);
    EXPECT_TRUE(ticker->Button()->isVisible());

    const plat::Rect status = g_pStatusWnd->rectInParent();
    struct Case {
        const char* what;
        bool shown;
        int width;  // of the status window
        bool half;  // the ticker on the strip's right half (else all of it)
    };
    const Case cases[] = {
        {"shown, wide", true, 1600, true},
        {"shown, narrow", true, 900, false},
        {"hidden", false, 1600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ticker->show(c.shown ? plat::SW_SHOW : plat::SW_HIDE);
        g_pStatusWnd->moveWindow(plat::Rect{status.left, status.top, status.left + c.width, status.bottom});
        g_pStatusWnd->RecalcLayout();
        const plat::Rect strip = g_pStatusWnd->GetStripRect();
        const plat::Rect at = ticker->rectInParent();
        EXPECT_EQ(ticker->isVisible(), c.shown);
        if (!c.shown) {
            EXPECT_TRUE(at.isEmpty());
            continue;
        }
        ASSERT_FALSE(strip.isEmpty());
        EXPECT_EQ(at.right, strip.right);
        EXPECT_EQ(at.left, c.half ? strip.left + strip.width() / 2 : strip.left);
        EXPECT_EQ(at.height(), g_pStatusWnd->clientRect().height());
    }
}

// 跑马灯 in the running frame: the ticker of the status window comes with a place and goes again.
TEST_F(NewsTickerTest, TheMenuGivesTheStatusWindowsTickerAPlace)
{
    CMainFrame mainFrame;
    ASSERT_TRUE(OpenWithStatusBar(mainFrame));
    const plat::Rect status = g_pStatusWnd->rectInParent();
    g_pStatusWnd->moveWindow(plat::Rect{status.left, status.top, status.left + 1600, status.bottom});
    CScollNewsCtrl* ticker = CreateFrameNewsTicker(&mainFrame);
    ASSERT_NE(ticker, nullptr);
    ticker->show(plat::SW_HIDE);
    g_pStatusWnd->RecalcLayout();
    ASSERT_TRUE(ToggleNewsTicker(&mainFrame));
    EXPECT_TRUE(ticker->isVisible());
    EXPECT_GE(ticker->rectInParent().width(), kTickerMinWidth);
    ASSERT_TRUE(ToggleNewsTicker(&mainFrame));
    EXPECT_FALSE(ticker->isVisible());
    EXPECT_TRUE(ticker->rectInParent().isEmpty());
}

// The stored 跑马灯 choice comes back with the next start: the ticker is made while the main
// window is still hidden and its status window has no width yet, and shows once they are laid
// out (made shown when nothing is stored). The first layout took the hidden window's ticker for
// a hidden one and hid it for good.
TEST_F(NewsTickerTest, TheStoredChoiceShowsTheTickerOnceTheMainWindowIsUp)
{
    struct Case {
        const char* what;
        int stored;  // "滚动条是否显示"; -1 nothing chosen yet
        bool shown;
    };
    const Case cases[] = {
        {"never chosen", -1, true},
        {"shown before the restart", plat::SW_SHOW, true},
        {"hidden before the restart", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GetAppServices()->WriteProfileInt("system", "滚动条是否显示", c.stored);
        CMainFrame mainFrame;
        RegisterAppResources();
        ASSERT_TRUE(mainFrame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
        ASSERT_TRUE(CreateStatusBar(&mainFrame) && g_pStatusWnd);
        CScollNewsCtrl* ticker = CreateFrameNewsTicker(&mainFrame);
        ASSERT_NE(ticker, nullptr);
        g_pStatusWnd->RecalcLayout();
        mainFrame.show(plat::SW_SHOW);
        const plat::Rect status = g_pStatusWnd->rectInParent();
        g_pStatusWnd->moveWindow(plat::Rect{status.left, status.top, status.left + 1600, status.bottom});
        g_pStatusWnd->RecalcLayout();
        EXPECT_EQ(ticker->isVisible(), c.shown);
        EXPECT_EQ(ticker->rectInParent().width() >= kTickerMinWidth, c.shown);
        ReleaseNewsTickers();
    }
}

} // namespace newstickertest_local
