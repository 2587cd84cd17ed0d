// The flash-news list view in the real browser engine, offscreen, with both stand-ins: the page
// ready takes clicks, a pushed item leads the body, and a web link goes to the desktop instead
// of the page; the keys the page leaves reach the page holding the list.
#include "info/news/QuickInfoLibApp.h"
#include "info/news/ViewQuickinfo.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/TestSupport.h"
#include "platform/web/Browser.h"
#include "tools/newspush/NewsPushServer.h"
#include "tools/newsws/NewsWsServer.h"

#include "NewsTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

namespace {

using newstest::EngineWorks;

std::string Eval(plat::Browser& b, const std::string& script)
{
    std::string r;
    b.runScriptAndWait(script, &r, 10000);
    return r;
}

TEST(QuickInfoBrowserTest, APushedItemLeadsTheBodyAndAWebLinkGoesToTheDesktop)
{
    newstest::EnsureApp();
    if (!EngineWorks()) GTEST_SKIP() << "QtWebEngine does not run in this environment";
    newsws::Server ws;
    newspush::Server push;
    ASSERT_TRUE(ws.start() && push.start());
    newstest::ProgramDir dir("ip=127.0.0.1\nport=" + std::to_string(push.port()) + "\nSoapHost=127.0.0.1\nSoapPort="
                             + std::to_string(ws.port()) + "\nNewsSite=http://news.example:8933\n");
    std::vector<std::string> opened;
    plat::setOpenUrlHookForTests([&opened](const std::string& url) { opened.push_back(url); });
    plat::Window host;
    ASSERT_TRUE(host.create(plat::CreateParams {"", "", plat::WS_VISIBLE, 0, plat::Rect {0, 0, 400, 300}}));
    CQuickInfoLibApp lib;
    {
        CViewQuickinfo view;
        ASSERT_TRUE(view.Create(host, host.clientRect()));
        lib.RegisterView(view.id());
        ASSERT_NE(view.GetBrowser(), nullptr);
        plat::Browser& b = *view.GetBrowser();
        ASSERT_TRUE(newstest::WaitFor([&] { return view.IsPageBuilt(); }, 10000));
        // Ready once the engine has the page: its clicks then reach the view's sink.
        ASSERT_TRUE(newstest::WaitFor([&] { return view.IsPageReady(); }, 15000));
        EXPECT_EQ(Eval(b, "document.querySelectorAll('.flashrow').length"), "3");
        const int clicks = GetDeliveredPageEvents().clicks;
        Eval(b, "document.querySelector('.flashrow td').click(); 1");
        EXPECT_TRUE(newstest::WaitFor([&] { return GetDeliveredPageEvents().clicks > clicks; }, 10000));
        EXPECT_EQ(GetDeliveredPageEvents().tag, "TD");

        lib.StartPushClient();
        lib.StartDelivery();
        ASSERT_TRUE(push.waitForLogins(1, 5000));
        ASSERT_TRUE(push.sendToLatest(newstest::PushFrame(514, newstest::NewsJson("P1", "推送快讯", 2))));
        ASSERT_TRUE(newstest::WaitFor(
            [&] { return Eval(b, "document.body.firstElementChild.textContent.indexOf('推送快讯')>=0") == "true"; },
            15000));

        const std::string page = b.locationUrl();
        Eval(b, "document.querySelector('a').click(); 1");
        ASSERT_TRUE(newstest::WaitFor([&] { return !opened.empty(); }, 10000));
        EXPECT_EQ(opened[0].rfind("http://news.example:8933/content/H", 0), 0u) << opened[0];
        EXPECT_EQ(b.locationUrl(), page);
        lib.UnregisterView(view.id());
    }
    lib.StopDelivery();
    plat::setOpenUrlHookForTests(nullptr);
}

// Stands for the page that holds the list: the keys and characters it is given.
class KeyPage : public plat::Window {
public:
    std::vector<std::pair<plat::MsgId, std::uint32_t>> keys;

protected:
    void onKeyDown(std::uint32_t key, std::uint32_t, std::uint32_t) override { keys.emplace_back(plat::WM_KEYDOWN, key); }
    void onChar(std::uint32_t ch, std::uint32_t, std::uint32_t) override { keys.emplace_back(plat::WM_CHAR, ch); }
};

TEST(QuickInfoBrowserTest, KeysThePageLeavesGoToThePageHoldingTheListButEsc)
{
    newstest::EnsureApp();
    if (!EngineWorks()) GTEST_SKIP() << "QtWebEngine does not run in this environment";
    newsws::Server ws;
    ASSERT_TRUE(ws.start());
    newstest::ProgramDir dir("SoapHost=127.0.0.1\nSoapPort=" + std::to_string(ws.port()) + "\n");
    KeyPage page;
    ASSERT_TRUE(page.create(plat::CreateParams {"", "", plat::WS_VISIBLE, 0, plat::Rect {0, 0, 400, 300}}));
    CViewQuickinfo view;
    ASSERT_TRUE(view.Create(page, page.clientRect()));
    ASSERT_NE(view.GetBrowser(), nullptr);
    plat::Browser& b = *view.GetBrowser();
    ASSERT_TRUE(newstest::WaitFor([&] { return view.IsPageReady(); }, 15000));
    b.widget()->activateWindow();
    b.widget()->setFocus();
    ASSERT_TRUE(newstest::WaitFor([&] { return QApplication::focusWidget() != nullptr; }));
    // The document notes the keys it sees, to tell an engine that takes none here.
    Eval(b, "document.addEventListener('keydown',function(e){document.documentElement.dataset.keys="
            "(document.documentElement.dataset.keys||'')+e.key+' ';},true); 1");
    plat::test::injectKeyStroke(b, plat::VK_ESCAPE, 0, "\x1b");
    plat::test::injectKeyStroke(b, '6', 0, "6");
    plat::test::injectKeyStroke(b, plat::VK_RETURN, 0, "\r");
    plat::test::injectKeyStroke(b, plat::VK_F5, 0, "");
    if (!newstest::WaitFor([&] { return Eval(b, "document.documentElement.dataset.keys||''").find("F5") != std::string::npos; },
                           10000))
        GTEST_SKIP() << "the browser engine took no key input in this environment";
    // The engine hands each key it leaves back in order: the last one closes the wait.
    const std::pair<plat::MsgId, std::uint32_t> f5 {plat::WM_KEYDOWN, plat::VK_F5};
    ASSERT_TRUE(newstest::WaitFor([&] { return !page.keys.empty() && page.keys.back() == f5; }, 10000));
    const std::vector<std::pair<plat::MsgId, std::uint32_t>> expected {
        {plat::WM_KEYDOWN, '6'}, {plat::WM_CHAR, '6'}, {plat::WM_KEYDOWN, plat::VK_RETURN}, {plat::WM_CHAR, '\r'}, f5};
    EXPECT_EQ(page.keys, expected);
}

}  // namespace
