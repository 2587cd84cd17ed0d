// The mini info view: its three tabs and pages, the page switch, the 20-pixel strip, and a
// calendar in every mini view from the calendar stand-in.
#include "info/ClientHandler.h"
#include "view/pages/ViewMini.h"
#include "platform/web/Browser.h"
#include "view/pages/GridTableTreeDisplay.h"
#include "tools/newsws/NewsWsServer.h"
#include "view/views/TabMini.h"
#include "view/views/ViewQuickInfoIndex.h"

#include "NewsTestSupport.h"

#include <gtest/gtest.h>

namespace {

class ViewMiniTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        newstest::EnsureApp();
        ASSERT_TRUE(ws.start());
        const std::string host = "127.0.0.1:" + std::to_string(ws.port());
        dir = std::make_unique<newstest::ProgramDir>("SoapHost=127.0.0.1\nSoapPort=" + std::to_string(ws.port()) +
                                                     "\nCalendarHost=" + host + "\n");
        ASSERT_TRUE(host_.create(plat::CreateParams{"", "", plat::WS_POPUP | plat::WS_VISIBLE, 0, plat::Rect{0, 0, 400, 300}}));
    }
    void TearDown() override
    {
        host_.destroy();
        dir.reset();
        ws.stop();
    }
    std::unique_ptr<CViewMini> Make(const plat::Rect& r)
    {
        auto view = std::make_unique<CViewMini>();
        EXPECT_TRUE(view->createChild(host_, r, 1, plat::WS_CHILD | plat::WS_VISIBLE));
        return view;
    }

    newsws::Server ws;
    std::unique_ptr<newstest::ProgramDir> dir;
    plat::Window host_;
};

TEST_F(ViewMiniTest, ThreeTabsSwitchThreePagesUnderATwentyPixelStrip)
{
    auto view = Make(plat::Rect{0, 0, 400, 300});
    COstCoolTab* strip = view->GetTabCtrl();
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->GetItemCount(), 3);
    const struct {
        const char* text;
        std::uintptr_t code;
    } tabs[] = {{"快讯", 4096}, {"行情", 8192}, {"财经日历", 0x4000}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(strip->GetItemPtr(i)->text, tabs[i].text);
        EXPECT_EQ(strip->GetItemPtr(i)->data, tabs[i].code);
        EXPECT_EQ(strip->FindTabByData(tabs[i].code), i);
        EXPECT_EQ(CTabMini::GetTabText(std::uint32_t(tabs[i].code)), tabs[i].text);
    }
    EXPECT_EQ(CTabMini::GetTabText(1), "");
    EXPECT_EQ(strip->GetCurSel(), 0);
    EXPECT_EQ(strip->rectInParent(), (plat::Rect{0, 0, 400, 20}));
    ASSERT_NE(view->GetFlashPage(), nullptr);
    ASSERT_NE(view->GetQuotePage(), nullptr);
    ASSERT_NE(view->GetCalendarPage(), nullptr);
    EXPECT_EQ(view->GetFlashPage()->rectInParent(), (plat::Rect{0, 20, 400, 300}));
    EXPECT_TRUE(view->GetQuotePage()->IsMiniMode());

    view->SelectPage(1);
    EXPECT_EQ(view->GetCurrentPageCode(), 8192u);
    EXPECT_TRUE(view->GetQuotePage()->isVisible());
    EXPECT_FALSE(view->GetFlashPage()->isVisible());
    EXPECT_EQ(view->GetQuotePage()->rectInParent(), (plat::Rect{0, 20, 400, 300}));
    // An index out of range keeps the page but shows and hides the three again.
    view->GetFlashPage()->show(plat::SW_SHOW);
    view->SelectPage(5);
    EXPECT_EQ(view->GetCurrentPageCode(), 8192u);
    EXPECT_FALSE(view->GetFlashPage()->isVisible());
    EXPECT_TRUE(view->GetQuotePage()->isVisible());
    EXPECT_FALSE(view->GetCalendarPage()->isVisible());
    // A click on the third tab selects the calendar.
    strip->SelectAndNotify(2);
    strip->OnTabSelected(2);
    EXPECT_EQ(view->GetCurrentPageCode(), 0x4000u);
    EXPECT_TRUE(view->GetCalendarPage()->isVisible());
    // The view lays its strip and page out again with its size.
    view->moveWindow(plat::Rect{0, 0, 300, 200});
    EXPECT_EQ(strip->rectInParent(), (plat::Rect{0, 0, 300, 20}));
    EXPECT_EQ(view->GetCalendarPage()->rectInParent(), (plat::Rect{0, 20, 300, 200}));
    EXPECT_EQ(view->RefreshPage(7, 0), 1);
}

TEST_F(ViewMiniTest, EveryMiniViewShowsTheCalendarFromTheService)
{
    const std::string address = CalendarAddress();
    EXPECT_EQ(address, "http://127.0.0.1:" + std::to_string(ws.port()) + "/getTent#here");
    if (!newstest::EngineWorks()) GTEST_SKIP() << "no browser engine here";
    auto first = Make(plat::Rect{0, 0, 400, 300});
    auto second = Make(plat::Rect{0, 0, 400, 300});
    for (CViewMini* v : {first.get(), second.get()}) {
        ASSERT_NE(v->GetCalendarPage()->GetClient(), nullptr);
        EXPECT_EQ(v->GetCalendarPage()->GetCalendarAddress(), address);
    }
    EXPECT_TRUE(newstest::WaitFor([&] { return ws.calendarGets() >= 2; }, 15000));
    // Closing the first leaves the second's calendar standing.
    first.reset();
    plat::Browser* b = second->GetCalendarPage()->GetClient()->GetBrowser();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(newstest::WaitFor([b] { return b->locationUrl().find("/getTent") != std::string::npos; }, 15000))
        << b->locationUrl();
}

TEST_F(ViewMiniTest, TheCalendarHostMustMakeAPlainWebAddress)
{
    const struct {
        const char* host;
        bool ok;
    } cases[] = {{"cal.example.cn", true}, {"a.cn:81", true}, {"a.cn/x", false}, {"u@a.cn", false}, {"", false}};
    for (const auto& c : cases) {
        newstest::ProgramDir d(std::string("CalendarHost=") + c.host + "\n");
        EXPECT_EQ(!CalendarAddress().empty(), c.ok) << c.host;
    }
}

} // namespace
