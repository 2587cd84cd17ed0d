// The dialog's page control: "app:" links go to the program, a page that cannot be reached
// gives way to Setting/adv.html.
#include "info/web/HtmlCtrl.h"

#include "frame/FrameTestSupport.h"
#include "info/news/NewsTestSupport.h"
#include "platform/base/Path.h"

#include <gtest/gtest.h>

namespace {

class AppLinks : public CHtmlCtrl {
public:
    void OnAppLink(const std::string& link) override { links.push_back(link); }
    std::vector<std::string> links;
};

class HtmlCtrlTest : public frametest::FrameTest {
protected:
    static void SetUpTestSuite()
    {
        newstest::EnsureApp();
        frametest::FrameTest::SetUpTestSuite();
    }
};

TEST_F(HtmlCtrlTest, HostFlagsAndAppLinks)
{
    AppLinks ctrl;
    std::uint32_t flags = 0x100;
    EXPECT_TRUE(ctrl.OnGetHostInfo(flags));
    EXPECT_EQ(flags, 0x10Cu);
    const struct {
        const char* url;
        bool cancelled;
        const char* link;
    } cases[] = {{"app:close", true, "close"}, {"APP:Open?x=1", true, "Open?x=1"}, {"http://a/app:x", false, ""}, {"ap", false, ""}};
    for (const auto& c : cases) {
        bool cancel = false;
        ctrl.links.clear();
        ctrl.OnBeforeNavigate2(c.url, &cancel);
        EXPECT_EQ(cancel, c.cancelled) << c.url;
        EXPECT_EQ(ctrl.links.empty() ? std::string() : ctrl.links[0], c.link) << c.url;
    }
}

TEST_F(HtmlCtrlTest, AnUnreachablePageShowsAdv)
{
    if (!newstest::EngineWorks()) GTEST_SKIP() << "the browser engine does not run here";
    frametest::WriteFile(dir / "Setting" / "adv.html", "<html><head><title>adv</title></head><body></body></html>");
    AppLinks ctrl;
    ASSERT_TRUE(ctrl.Create(main, plat::Rect {0, 0, 300, 200}, 100));
    EXPECT_FALSE(ctrl.scrollBars());
    ctrl.navigate("http://127.0.0.1:1/none.htm");
    EXPECT_TRUE(newstest::WaitFor([&] { return ctrl.title() == "adv"; }, 15000)) << ctrl.title();
    EXPECT_NE(ctrl.locationUrl().find("Setting/adv.html"), std::string::npos);
    // The page's app: link is the program's. adv.html's load may still finish after the new
    // page is asked for, so the click waits for the link itself, not for a load's end.
    ctrl.loadHtml("<html><body><a id='c' href='app:close'>x</a></body></html>");
    std::string r;
    ASSERT_TRUE(newstest::WaitFor(
        [&] { return ctrl.runScriptAndWait("document.getElementById('c') ? 'y' : 'n'", &r) && r == "y"; }, 15000));
    ASSERT_TRUE(ctrl.runScriptAndWait("document.getElementById('c').click(); 1", &r));
    EXPECT_TRUE(newstest::WaitFor([&] { return !ctrl.links.empty(); }, 15000));
    EXPECT_EQ(ctrl.links, std::vector<std::string> {"close"});
    ctrl.destroy();
}

} // namespace
