// The news figure's RSS hooks: no list is ever made from a chart, a list window releases its
// feeds and goes, and any other window is left alone.
#include "dialogs/trading/RssBrowserHooks.h"

#include "app/AppTestSupport.h"
#include "info/RSSDataBrowser.h"
#include "platform/ui/TestSupport.h"

#include <gtest/gtest.h>

namespace rssbrowserhookstest_local {

class RssBrowserHooksTest : public apptest::ProgramDirTest {};

// Counts its own destruction, so the test sees the object go.
class CountedBrowser : public CRSSDataBrowser {
public:
    explicit CountedBrowser(int* gone) : m_gone(gone) {}
    ~CountedBrowser() override { ++*m_gone; }
    int* m_gone;
};

} // namespace rssbrowserhookstest_local
using namespace rssbrowserhookstest_local;

TEST_F(RssBrowserHooksTest, OnlyAListWindowIsClosed)
{
    plat::Window parent;
    ASSERT_TRUE(parent.createPopup(0, plat::Rect{0, 0, 100, 100}));
    EXPECT_EQ(CreateRssBrowser(&parent), nullptr);
    EXPECT_EQ(CreateRssBrowser(nullptr), nullptr);
    EXPECT_EQ(CloseRssBrowser(nullptr), 0);
    EXPECT_EQ(CloseRssBrowser(&parent), 0);
    EXPECT_TRUE(parent.exists());

    int gone = 0;
    auto* browser = new CountedBrowser(&gone);
    ASSERT_TRUE(browser->CreateBrowser());
    EXPECT_EQ(browser->className(), CRSSDataBrowser::kClassName);
    const plat::WindowId id = browser->id();
    browser->m_items.resize(3);
    browser->m_feeds["http://a"] = std::make_unique<CFeedItem>();
    browser->setTimer(CRSSDataBrowser::kRefreshTimer, 1000);
    browser->setTimer(CRSSDataBrowser::kScrollTimer, 50);
    EXPECT_EQ(CloseRssBrowser(browser), 1);
    EXPECT_EQ(gone, 1);
    EXPECT_FALSE(plat::isWindow(id));
}

TEST_F(RssBrowserHooksTest, ReleaseFeedsStopsBothTimersAndEmptiesTheLists)
{
    plat::test::useSimulatedTimers(true);
    CRSSDataBrowser browser;
    ASSERT_TRUE(browser.CreateBrowser());
    browser.m_items.resize(2);
    browser.m_feeds["a"] = std::make_unique<CFeedItem>();
    browser.setTimer(CRSSDataBrowser::kRefreshTimer, 1000);
    browser.setTimer(CRSSDataBrowser::kScrollTimer, 50);
    browser.ReleaseFeeds();
    EXPECT_TRUE(browser.m_items.empty());
    EXPECT_TRUE(browser.m_feeds.empty());
    EXPECT_FALSE(plat::test::hasSimulatedTimer(browser.id(), CRSSDataBrowser::kRefreshTimer));
    EXPECT_FALSE(plat::test::hasSimulatedTimer(browser.id(), CRSSDataBrowser::kScrollTimer));
    plat::test::useSimulatedTimers(false);
}
