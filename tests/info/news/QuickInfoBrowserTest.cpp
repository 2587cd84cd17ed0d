// The flash-news list view in the real browser engine, offscreen, with both stand-ins: the page
// ready takes clicks, a pushed item leads the body, and a web link goes to the desktop instead
// of the page.
#include "info/news/QuickInfoLibApp.h"
#include "info/news/ViewQuickinfo.h"
#include "platform/ui/Desktop.h"
#include "platform/web/Browser.h"
#include "tools/newspush/NewsPushServer.h"
#include "tools/newsws/NewsWsServer.h"

#include "NewsTestSupport.h"

#include <gtest/gtest.h>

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

}  // namespace
