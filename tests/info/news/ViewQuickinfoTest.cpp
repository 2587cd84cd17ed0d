// The flash-news list view on a recording document against the stand-in news service: the
// page, pushed items and their highlight, and load more.
#include "info/news/ViewQuickinfo.h"
#include "platform/base/Time.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"
#include "tools/newsws/NewsWsServer.h"

#include "NewsTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t kNow = 1700000000;  // 2023-11-15 06:13:20 market time

class ThemedView : public CViewQuickinfo {
public:
    explicit ThemedView(RecordingQuickInfoDocument* doc)
        : CViewQuickinfo(std::unique_ptr<QuickInfoDocument>(doc))
    {
    }
    std::string theme = "黑色经典";

protected:
    std::string ColourTemplateName() const override { return theme; }
};

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class ViewQuickinfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        newstest::EnsureApp();
        ASSERT_TRUE(server.start());
        dir = std::make_unique<newstest::ProgramDir>("SoapHost=127.0.0.1\nSoapPort=" + std::to_string(server.port())
                                                     + "\nNewsSite=http://news.example:8933\n");
        plat::test::useSimulatedTimers(true);
        plat::test::setTestWallClock(kNow);
        plat::setNetworkAvailableForTests(true);
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        p.rect = {0, 0, 300, 200};
        ASSERT_TRUE(parent.create(p));
    }
    void TearDown() override
    {
        view.reset();
        plat::setNetworkAvailableForTests(std::nullopt);
        plat::test::useSimulatedTimers(false);
        plat::clearModalAnswers();
        server.stop();
    }
    void Open(const std::string& theme = "黑色经典")
    {
        doc = new RecordingQuickInfoDocument;
        view = std::make_unique<ThemedView>(doc);
        view->theme = theme;
        ASSERT_TRUE(view->Create(parent, parent.clientRect()));
        ASSERT_TRUE(newstest::WaitFor([this] { return view->IsPageBuilt(); }));
    }
    static FlashNewsItem Pushed(const std::string& id, int kind = 0, int level = 1, int action = 1,
                                const std::string& title = "快讯")
    {
        FlashNewsItem item;
        item.action = action;
        item.newsId = id;
        item.kind = kind;
        item.level = level;
        item.title = title;
        item.time = kNow;
        return item;
    }
    void Push(const FlashNewsItem& item) { view->send(kMsgQuickInfoItem, 0, plat::LParam(&item)); }
    const std::string& Html(std::size_t i) const { return doc->Body().at(i).html; }

    newsws::Server server;
    std::unique_ptr<newstest::ProgramDir> dir;
    plat::Window parent;
    RecordingQuickInfoDocument* doc = nullptr;  // owned by the view
    std::unique_ptr<ThemedView> view;
};

TEST_F(ViewQuickinfoTest, TheBlackPageHoldsTheFetchedItemsInAnswerOrder)
{
    Open();
    const std::string& page = view->GetHtmlBuffer();
    EXPECT_EQ(page.rfind("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\"", 0), 0u);
    EXPECT_NE(page.find("<title>新闻快讯\t\t</title>"), std::string::npos);
    EXPECT_NE(page.find("charset=utf-8"), std::string::npos);
    EXPECT_NE(page.find(" <body bgcolor=#000 >"), std::string::npos);
    EXPECT_EQ(Count(page, "class=\"flashrow\""), 3);
    ASSERT_EQ(doc->Body().size(), 3u);
    // Seeded answers: one minute apart, newest first, the second a long news item.
    const std::vector<newsws::Request> seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].action, "0");
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(doc->Body()[i].id, "qi" + std::to_string(i + 1));
    EXPECT_NE(Html(0).find("06:12"), std::string::npos);
    EXPECT_NE(Html(2).find("06:10"), std::string::npos);
    EXPECT_NE(Html(1).find("href=\"http://news.example:8933/content/H"), std::string::npos);
    EXPECT_NE(Html(1).find("more.png"), std::string::npos);
    EXPECT_EQ(Html(0).find("more.png"), std::string::npos);
    EXPECT_EQ(doc->Base(), view->GetPagePath());
    std::string file;
    ASSERT_TRUE(plat::readFile(view->GetPagePath(), file));
    EXPECT_EQ(file, page);
}

TEST_F(ViewQuickinfoTest, TheWhitePageWritesItsBackgroundWithoutAHash)
{
    Open("白色经典");
    EXPECT_NE(view->GetHtmlBuffer().find(" <body bgcolor=ffffff >"), std::string::npos);
    EXPECT_NE(Html(0).find("#191919"), std::string::npos);
}

TEST_F(ViewQuickinfoTest, ANewPushIsHighlightedUntilTheNextOrTenSeconds)
{
    Open();
    Push(Pushed("A"));
    ASSERT_EQ(doc->Body().size(), 4u);
    EXPECT_EQ(doc->Calls().back(), "afterbegin qi4");
    EXPECT_NE(Html(0).find("#ffff00"), std::string::npos);
    EXPECT_NE(Html(0).find("06:13"), std::string::npos);
    EXPECT_TRUE(view->IsHighlightPending());

    Push(Pushed("B", 0, 3));
    ASSERT_EQ(doc->Body().size(), 5u);
    EXPECT_EQ(doc->Body()[1].id, "qi4");
    EXPECT_EQ(Html(1).find("#ffff00"), std::string::npos);
    EXPECT_NE(Html(1).find("#c7c7c7"), std::string::npos);
    EXPECT_NE(Html(0).find("#ffff00"), std::string::npos);

    plat::test::advanceSimulatedTime(9999);
    EXPECT_NE(Html(0).find("#ffff00"), std::string::npos);
    plat::test::advanceSimulatedTime(1);
    EXPECT_EQ(Html(0).find("#ffff00"), std::string::npos);
    EXPECT_NE(Html(0).find("#f00000"), std::string::npos);
    EXPECT_FALSE(view->IsHighlightPending());
}

TEST_F(ViewQuickinfoTest, EconomicDataIsNotHighlighted)
{
    Open();
    Push(Pushed("E", kNewsKindEconomic));
    EXPECT_EQ(Html(0).find("#ffff00"), std::string::npos);
    EXPECT_FALSE(view->IsHighlightPending());
}

TEST_F(ViewQuickinfoTest, UpdatesAndRemovalsChangeOnlyTheirOwnElement)
{
    Open();
    Push(Pushed("A"));
    Push(Pushed("B"));
    const std::size_t calls = doc->Calls().size();
    Push(Pushed("nobody", 0, 1, 2, "x"));
    Push(Pushed("nobody", 0, 1, 3));
    EXPECT_EQ(doc->Calls().size(), calls);

    Push(Pushed("A", 0, 1, 2, "改后"));
    EXPECT_EQ(doc->Calls().back(), "replace qi4");
    EXPECT_NE(Html(1).find("改后"), std::string::npos);

    const std::string last = doc->Body().back().html;
    Push(Pushed("A", 0, 1, 3));
    EXPECT_EQ(doc->Calls().back(), "remove qi4");
    ASSERT_EQ(doc->Body().size(), 4u);
    EXPECT_EQ(doc->Body()[0].id, "qi5");
    EXPECT_EQ(doc->Body()[1].id, "qi1");
    EXPECT_EQ(doc->Body().back().html, last);
    EXPECT_EQ(view->ItemCount(), 4u);
}

TEST_F(ViewQuickinfoTest, TitlesShowAsTextWithTheirLineBreaks)
{
    Open();
    Push(Pushed("T", 0, 1, 1, "<script>x</script><br/>y"));
    EXPECT_NE(Html(0).find("&lt;script&gt;x&lt;/script&gt;<br/>y"), std::string::npos);
    EXPECT_EQ(Html(0).find("<script>"), std::string::npos);
    EXPECT_EQ(QuickInfoNewsLink("http://s/", "a b/c"), "http://s/content/a%20b%2Fc");
}

TEST_F(ViewQuickinfoTest, ItemsPushedBeforeThePageArePartOfIt)
{
    server.holdAnswers(true);
    doc = new RecordingQuickInfoDocument;
    view = std::make_unique<ThemedView>(doc);
    ASSERT_TRUE(view->Create(parent, parent.clientRect()));
    Push(Pushed("early"));
    EXPECT_TRUE(doc->Calls().empty());
    server.holdAnswers(false);
    ASSERT_TRUE(newstest::WaitFor([this] { return view->IsPageBuilt(); }));
    ASSERT_EQ(doc->Body().size(), 4u);
    EXPECT_EQ(Count(view->GetHtmlBuffer(), "class=\"flashrow\""), 4);
    EXPECT_NE(Html(0).find("快讯"), std::string::npos);
}

TEST_F(ViewQuickinfoTest, TwoScrollsToTheBottomSendOneLoadMore)
{
    Open();
    const int height = view->clientRect().height();
    view->EventHandler().OnHtmlScroll(900, 900 + height);
    ASSERT_TRUE(newstest::WaitFor([this] { return !view->IsFetching(); }));
    plat::test::advanceSimulatedTime(1000);
    view->EventHandler().OnHtmlScroll(950, 950 + height);
    EXPECT_EQ(doc->ScrollTop(), 900);
    EXPECT_EQ(CQuickInfoDocEvtHandler::LastScrollPosition(), 900);
    ASSERT_TRUE(newstest::WaitFor([this] { return !view->IsFetching(); }));
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests().back().action, "1");
    // Above the bottom nothing is asked.
    plat::test::advanceSimulatedTime(5000);
    view->EventHandler().OnHtmlScroll(10, 900 + height);
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(ViewQuickinfoTest, AMarkEightDaysOldEndsTheList)
{
    Open();
    std::string text;
    plat::pushModalAnswer([&text](const plat::ModalRequest& r) {
        text = r.text;
        return 1;
    });
    view->SetTimeMark("2023-11-07 06:13:19");
    EXPECT_EQ(view->send(kMsgQuickInfoLoadMore, 0, 2), 0);
    EXPECT_EQ(text, "已加载到最底部");
    EXPECT_EQ(server.requests().size(), 1u);
    // Seven days exactly is not too old.
    view->SetTimeMark("2023-11-08 06:13:20");
    EXPECT_EQ(view->send(kMsgQuickInfoLoadMore, 0, 2), 1);
}

TEST_F(ViewQuickinfoTest, OfflineTheIndicatorShowsOnceAndStays)
{
    Open();
    plat::setNetworkAvailableForTests(false);
    EXPECT_EQ(view->send(kMsgQuickInfoLoadMore, 0, 2), 0);
    EXPECT_EQ(view->send(kMsgQuickInfoLoadMore, 0, 2), 0);
    EXPECT_EQ(Count([this] {
        std::string all;
        for (const std::string& c : doc->Calls()) all += c + "\n";
        return all;
    }(), "beforeend qiloading"), 1);
    ASSERT_EQ(doc->Body().size(), 4u);
    EXPECT_EQ(doc->Body().back().id, kLoadingElementId);
    EXPECT_EQ(view->GetPendingLoadMore(), 2);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(ViewQuickinfoTest, ASlowServiceLeavesTheUiThreadFreeThenTheOlderItemsFollow)
{
    Open();
    const std::string before = view->GetTimeMark();
    server.holdAnswers(true);
    EXPECT_EQ(view->send(kMsgQuickInfoLoadMore, 0, 2), 1);
    EXPECT_EQ(doc->Body().back().id, kLoadingElementId);
    // A second request waits for the first.
    EXPECT_EQ(view->send(kMsgQuickInfoLoadMore, 0, 2), 0);
    ASSERT_TRUE(newstest::WaitFor([this] { return server.requests().size() == 2; }));
    std::vector<newstest::Seen> log;
    newstest::Probe probe("probe", &log);
    ASSERT_TRUE(probe.Create());
    probe.post(kMsgQuickInfoLevel, 0, 3);
    ASSERT_TRUE(newstest::WaitFor([&log] { return !log.empty(); }));
    EXPECT_TRUE(view->IsFetching());
    server.holdAnswers(false);
    ASSERT_TRUE(newstest::WaitFor([this] { return !view->IsFetching(); }));
    ASSERT_EQ(doc->Body().size(), 6u);
    EXPECT_EQ(doc->IndexOf(kLoadingElementId), -1);
    for (std::size_t i = 3; i < 6; ++i) EXPECT_EQ(doc->Body()[i].id, "qi" + std::to_string(i + 1));
    EXPECT_NE(view->GetTimeMark(), before);
    EXPECT_EQ(view->GetPendingLoadMore(), 0);
}

}  // namespace
