// The information browser view in a tabbed page and on its own: the address filter, the words of
// an address, tab titles cut by GBK bytes, status texts, the local default page after a network
// failure, new windows as tabs and the links a view on its own follows.
#include "info/browser/KtIEView.h"

#include "../web/WebTestSupport.h"
#include "info/web/KtHtmlManView.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/web/Browser.h"
#include "tests/platform/system/LoopbackHttpServer.h"

#include <filesystem>
#include <fstream>

namespace ieview_local {

// A page that keeps what its tabs post to it.
class RecordingPage : public CKtHtmlManView {
public:
    std::vector<std::pair<plat::WParam, plat::LParam>> clicks;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage("HTML_MSG_CLICKURL") && l == 0) {
            clicks.emplace_back(w, l);
            return 1;
        }
        return CKtHtmlManView::onMessage(msg, w, l);
    }
};

class IEViewTest : public webtest::WebTest {
protected:
    void SetUp() override
    {
        webtest::WebTest::SetUp();
        page = std::make_unique<RecordingPage>();
        ASSERT_TRUE(page->createView(*child, plat::Rect {0, 0, 640, 400}, 0xE901, nullptr));
        tab = page->NewTab(true);
        ASSERT_NE(tab, nullptr);
    }
    void TearDown() override
    {
        page.reset();
        plat::App::processEvents(0);
        webtest::WebTest::TearDown();
    }
    bool Cancelled(const std::string& url)
    {
        bool cancel = false;
        tab->OnBeforeNavigate2(url, 0, {}, {}, {}, &cancel);
        return cancel;
    }
    std::string Profile() const { return (dir / "Setting" / "Brannock.ini").string(); }
    std::unique_ptr<RecordingPage> page;
    CKtIEView* tab = nullptr;
};

std::string Repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

} // namespace ieview_local
using namespace ieview_local;

TEST_F(IEViewTest, ListedAddressesAreFilteredExactly)
{
    plat::profile::writeString("过滤地址", "http://bad.cn/x", "1", Profile());
    plat::profile::writeString("过滤地址", "http://ok.cn/x", "0", Profile());
    const struct {
        const char* url;
        bool cancelled;
    } cases[] = {{"http://bad.cn/x", true}, {"http://ok.cn/x", false}, {"http://bad.cn/x/", false},
                 {"http://BAD.cn/x", false}, {"http://other.cn/", false}};
    for (const auto& c : cases) EXPECT_EQ(Cancelled(c.url), c.cancelled) << c.url;
    // While offline everything but the program's own loads is cancelled.
    tab->SetOfflineMode(1);
    EXPECT_TRUE(Cancelled("http://other.cn/"));
    tab->SetOfflineMode(0);
    EXPECT_FALSE(Cancelled("http://other.cn/"));
}

TEST_F(IEViewTest, AViewOnItsOwnGoesOfflineButATabAndTheProgramsOwnLoadsDoNot)
{
    EXPECT_FALSE(tab->IsOffline());  // the tab manager's initial update left it online
    CKtIEView alone;
    ASSERT_TRUE(alone.createView(*child, plat::Rect {0, 0, 200, 100}, 0xE902, nullptr));
    alone.onInitialUpdate();
    EXPECT_TRUE(alone.IsOffline());
    bool cancel = false;
    alone.OnBeforeNavigate2("http://a.cn/link", 0, {}, {}, {}, &cancel);
    EXPECT_TRUE(cancel);
    alone.NavigateTo(CKtIEView::DefaultPagePath());
    cancel = false;
    alone.OnBeforeNavigate2("file://" + CKtIEView::DefaultPagePath(), 0, {}, {}, {}, &cancel);
    EXPECT_FALSE(cancel);
    alone.destroy();
}

TEST_F(IEViewTest, AViewOnItsOwnFollowsTheLinksOfItsPage)
{
    if (!newstest::EngineWorks()) GTEST_SKIP() << "QtWebEngine does not run in this environment";
    const std::string second = (dir / "second.htm").string();
    ASSERT_TRUE(plat::writeFileAtomic(second, "<html><head><title>second</title></head><body>2</body></html>"));
    const std::string first = (dir / "first.htm").string();
    ASSERT_TRUE(plat::writeFileAtomic(first, "<html><head><title>first</title></head><body>"
                                             "<a id='next' href='second.htm'>next</a></body></html>"));
    CKtIEView alone;
    ASSERT_TRUE(alone.createView(*child, plat::Rect {0, 0, 400, 300}, 0xE903, nullptr));
    alone.onInitialUpdate();
    ASSERT_TRUE(alone.IsOffline());
    alone.NavigateTo(first);
    plat::Browser* browser = alone.GetBrowser();
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(newstest::WaitFor([&] { return browser->title() == "first"; }, 15000));
    // Once the program's own load has ended, other loads are refused...
    ASSERT_TRUE(newstest::WaitFor([&] {
        bool cancel = false;
        alone.OnBeforeNavigate2("http://a.cn/other", 0, {}, {}, {}, &cancel);
        return cancel;
    }, 15000));
    // ...but the link the user follows still loads.
    browser->runScript("document.getElementById('next').click()");
    EXPECT_TRUE(newstest::WaitFor([&] { return browser->title() == "second"; }, 15000)) << browser->title();
    EXPECT_TRUE(alone.IsOffline());
    alone.destroy();
}

TEST_F(IEViewTest, CloseWindowAsksThePageAndTextLinksWithoutPartsOpenNothing)
{
    EXPECT_TRUE(Cancelled("http://a.cn/closewindow.htm"));
    ASSERT_TRUE(newstest::WaitFor([&] { return !page->clicks.empty(); }));
    const plat::MsgId click = plat::registerMessage("HTML_MSG_CLICKURL");
    EXPECT_EQ(page->clicks[0], (std::pair<plat::WParam, plat::LParam>(click, 0)));
    // Without "&" no download starts, and the link is still cancelled.
    EXPECT_TRUE(Cancelled("http://a.cn/KTINFOKTURL"));
    EXPECT_TRUE(Cancelled("http://a.cn/ktinfokturl"));
}

TEST_F(IEViewTest, TabTitlesAreCutByGbkBytes)
{
    const std::string han = "行";
    const struct {
        std::string title;
        std::string tabText;
    } cases[] = {
        {std::string(20, 'a'), std::string(20, 'a')},
        {std::string(21, 'a'), std::string(20, 'a') + "..."},
        {Repeat(han, 11), Repeat(han, 10) + "..."},
        {std::string(19, 'a') + han + han, std::string(19, 'a') + han + "..."},
    };
    COstCoolTab* strip = page->GetTabCtrl();
    ASSERT_NE(strip, nullptr);
    for (const auto& c : cases) {
        tab->OnTitleChange(c.title);
        const int index = strip->FindItemByWnd(reinterpret_cast<std::uintptr_t>(static_cast<plat::Window*>(tab)));
        ASSERT_GE(index, 0);
        EXPECT_EQ(strip->GetItemPtr(index)->text, c.tabText) << c.title;
        EXPECT_EQ(tab->GetBrowserTitle(), c.title);
    }
}

TEST_F(IEViewTest, StatusTextsEqualToTheTitleOrProgressWordsAreEmptied)
{
    tab->OnTitleChange("Market News");
    const struct {
        const char* text;
        const char* kept;
    } cases[] = {{"market NEWS", ""}, {"完毕", ""}, {"正在打开网页 http://x", ""}, {"http://x.cn/", "http://x.cn/"}};
    for (const auto& c : cases) {
        tab->OnStatusTextChange(c.text);
        EXPECT_EQ(tab->GetStatusText(), c.kept) << c.text;
    }
}

TEST_F(IEViewTest, NetworkFailuresLoadTheDefaultPageAndAStopIsOnlyCancelled)
{
    const std::string def = (dir / "Setting" / "default.htm").string();
    // The tab itself shows a blank page, so that no real failure comes in between.
    tab->NavigateTo("about:blank");
    bool cancel = false;
    tab->OnNavigateError("http://a.cn/", {}, plat::Browser::kErrorConnectionRefused, &cancel);
    EXPECT_TRUE(cancel);
    plat::App::processEvents(0);
    EXPECT_EQ(tab->GetRequestedUrl(), "about:blank");  // no default page there

    ASSERT_TRUE(plat::writeFileAtomic(def, "<html><body>default</body></html>"));
    const struct {
        int status;
        bool loadsDefault;
    } cases[] = {{plat::Browser::kErrorAborted, false}, {plat::Browser::kErrorNameNotResolved, true},
                 {plat::Browser::kErrorConnectionRefused, true}, {404, false}};
    for (const auto& c : cases) {
        tab->NavigateTo("about:blank");
        cancel = false;
        tab->OnNavigateError("http://a.cn/", {}, c.status, &cancel);
        EXPECT_TRUE(cancel);
        newstest::WaitFor([&] { return tab->GetRequestedUrl() == def; }, 200);
        EXPECT_EQ(tab->GetRequestedUrl() == def, c.loadsDefault) << c.status;
    }

    // A real refused connection (a loopback port nobody listens on) ends on the default page.
    if (!newstest::EngineWorks()) GTEST_SKIP() << "QtWebEngine does not run in this environment";
    int port = 0;
    {
        plat_test::LoopbackHttpServer server;
        port = server.port();
    }
    ASSERT_GT(port, 0);
    tab->NavigateTo("http://127.0.0.1:" + std::to_string(port) + "/x");
    EXPECT_TRUE(newstest::WaitFor([&] { return tab->GetRequestedUrl() == def; }, 15000));
}

TEST_F(IEViewTest, ANewWindowBecomesANewTabThatLoads)
{
    EXPECT_EQ(page->GetInnerViews().size(), 1u);
    tab->OnNewWindow2();
    EXPECT_EQ(page->GetInnerViews().size(), 2u);
    if (!newstest::EngineWorks()) GTEST_SKIP() << "QtWebEngine does not run in this environment";
    // A page's window.open comes as a new tab, which loads the page asked for.
    const std::string second = (dir / "second.htm").string();
    ASSERT_TRUE(plat::writeFileAtomic(second, "<html><head><title>second</title></head><body>2</body></html>"));
    const std::string first = (dir / "first.htm").string();
    ASSERT_TRUE(plat::writeFileAtomic(first, "<html><head><title>first</title></head><body>1</body></html>"));
    CKtIEView* shown = page->GetActiveTab();  // the new tab, as the newest is activated
    ASSERT_NE(shown, nullptr);
    page->OpenUrl(first);
    ASSERT_TRUE(newstest::WaitFor([&] { return shown->GetBrowserTitle() == "first"; }, 15000));
    shown->GetBrowser()->runScript("window.open('second.htm')");
    ASSERT_TRUE(newstest::WaitFor([&] { return page->GetInnerViews().size() == 3u; }, 15000));
    auto* opened = dynamic_cast<CKtIEView*>(page->GetInnerViews().back());
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(newstest::WaitFor([&] { return opened->GetBrowserTitle() == "second"; }, 15000));
}
