// The HTML control of the login page: it takes the placeholder's place, "app:" links are kept
// from navigating, and a failed page is replaced by adv.html once.
#include "comm/settings/HtmlCtrl.h"
#include "controls/LoginPos.h"
#include "SettingsTestSupport.h"
#include "platform/ui/App.h"

#include <chrono>
#include <fstream>

namespace {

using settingstest::SettingsFixture;

constexpr int kIdcEdit = 1007;
constexpr int kIdcHtml = 10465;

bool WaitUntil(const std::function<bool()>& pred, int ms = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return pred();
        plat::App::processEvents(10);
    }
    return true;
}

void Settle(int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end)
        plat::App::processEvents(10);
}

class LoginPosTest : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        file = folder->Setting() + kLoginPosFile;
        plat::DialogTemplate t;
        t.caption = "login";
        t.rect = {0, 0, 300, 200};
        t.editText(kIdcEdit, {5, 5, 60, 12});
        t.ltext("", kIdcHtml, {80, 40, 150, 100});
        dialog = std::make_unique<plat::Dialog>(t);
        ASSERT_TRUE(dialog->createModeless(nullptr));
    }
    void TearDown() override
    {
        dialog.reset();
        SettingsFixture::TearDown();
    }
    void Entry(const std::string& key, const std::string& value)
    {
        plat::profile::writeString(kLoginPosSection, key, value, file);
    }
    bool Shown(int id) { return (dialog->item(id)->style() & plat::WS_VISIBLE) != 0; }

    std::string file;
    std::unique_ptr<plat::Dialog> dialog;
};

TEST_F(LoginPosTest, HtmlControlTakesThePlaceholdersPlace)
{
    comm::CHtmlCtrl html;
    EXPECT_FALSE(html.CreateFromStatic(4242, *dialog));
    const plat::Rect place = dialog->item(kIdcHtml)->rectInParent();
    ASSERT_TRUE(html.CreateFromStatic(kIdcHtml, *dialog));
    EXPECT_EQ(html.rectInParent(), place);
    EXPECT_EQ(html.controlId(), std::uint32_t(kIdcHtml));
    EXPECT_FALSE(html.scrollBars());
}

// Records what the control hears.
class ProbeHtml : public comm::CHtmlCtrl {
public:
    std::vector<std::string> navigations;
    std::vector<std::string> commands;
    std::vector<std::string> failures;
    void OnAppCmd(const std::string& command) override { commands.push_back(command); }

protected:
    void onBeforeNavigate(const std::string& url, bool mainFrame, bool* cancel) override
    {
        navigations.push_back(url);
        comm::CHtmlCtrl::onBeforeNavigate(url, mainFrame, cancel);
    }
    void onNavigateError(const std::string& url, int status, bool* cancel) override
    {
        failures.push_back(url);
        comm::CHtmlCtrl::onNavigateError(url, status, cancel);
    }
};

bool EngineWorks(plat::Dialog& dialog)
{
    plat::Browser b;
    if (!b.createBrowser(dialog, {0, 0, 50, 50}))
        return false;
    b.loadHtml("<html><body>x</body></html>");
    std::string r;
    return b.waitForDocument(15000) && b.runScriptAndWait("1+1", &r, 10000) && r == "2";
}

TEST_F(LoginPosTest, AppLinksInAnyCaseDoNotNavigate)
{
    if (!EngineWorks(*dialog))
        GTEST_SKIP() << "QtWebEngine does not run here";
    const std::string page = folder->Setting() + "news.html";
    std::ofstream(page) << "<html><body><a id='l' href='APP:open?x=1'>x</a></body></html>";
    ProbeHtml html;
    ASSERT_TRUE(html.CreateFromStatic(kIdcHtml, *dialog));
    html.Navigate(page);
    ASSERT_TRUE(html.waitForDocument(15000));
    std::string r;
    ASSERT_TRUE(html.runScriptAndWait("document.getElementById('l').click(); 'ok'", &r));
    EXPECT_TRUE(WaitUntil([&] { return !html.commands.empty(); }));
    ASSERT_EQ(html.commands.size(), 1u);
    EXPECT_EQ(html.commands[0], "open?x=1");
    Settle(200);
    EXPECT_NE(html.locationUrl().find("news.html"), std::string::npos);
}

TEST_F(LoginPosTest, FailedPageGoesToAdvOnceEvenWhenAdvIsMissing)
{
    if (!EngineWorks(*dialog))
        GTEST_SKIP() << "QtWebEngine does not run here";
    ProbeHtml html;
    ASSERT_TRUE(html.CreateFromStatic(kIdcHtml, *dialog));
    html.Navigate(folder->Setting() + "missing.html");
    EXPECT_TRUE(WaitUntil([&] { return html.failures.size() >= 2; }));
    Settle(500);
    ASSERT_EQ(html.failures.size(), 2u);
    EXPECT_NE(html.failures[0].find("missing.html"), std::string::npos);
    EXPECT_NE(html.failures[1].find("adv.html"), std::string::npos);
    EXPECT_EQ(std::count_if(html.navigations.begin(), html.navigations.end(),
                            [](const std::string& u) { return u.find("adv.html") != std::string::npos; }),
              1);
}

TEST_F(LoginPosTest, FailedPageShowsAdvWhenItExists)
{
    if (!EngineWorks(*dialog))
        GTEST_SKIP() << "QtWebEngine does not run here";
    std::ofstream(folder->Setting() + "adv.html") << "<html><head><title>adv</title></head><body>ad</body></html>";
    ProbeHtml html;
    ASSERT_TRUE(html.CreateFromStatic(kIdcHtml, *dialog));
    html.Navigate(folder->Setting() + "missing.html");
    EXPECT_TRUE(WaitUntil([&] { return html.title() == "adv"; }));
    EXPECT_EQ(html.failures.size(), 1u);
}

}  // namespace
