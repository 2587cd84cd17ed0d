// The library object: settings, the queue's order, delivery to the registered views and the
// real-time window, the latest record, and a pushed frame end to end.
#include "info/news/QuickInfoLibApp.h"
#include "tools/newspush/NewsPushServer.h"
#include "tools/common/StandInClock.h"

#include "NewsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using newstest::Probe;
using newstest::Seen;

class DeliveryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { newstest::EnsureApp(); }
    void TearDown() override { SetQuickInfoRtWindow(0); }

    static std::unique_ptr<FlashNewsItem> Item(
        const std::string& id, int kind, const std::string& title, int level = 2)
    {
        auto item = std::make_unique<FlashNewsItem>();
        item->action = 1;
        item->newsId = id;
        item->kind = kind;
        item->title = title;
        item->level = level;
        item->time = 1700000000;  // 06:13:20 market time
        return item;
    }
};

TEST_F(DeliveryTest, ViewsInRegistrationOrderThenTheRealTimeWindowWithTheLevel)
{
    newstest::ProgramDir dir("NewsSite=http://news.test\n");
    std::vector<Seen> log;
    Probe first("first", &log), second("second", &log), rt("rt", &log), gone("gone", &log);
    ASSERT_TRUE(first.Create() && second.Create() && rt.Create() && gone.Create());
    CQuickInfoLibApp lib;
    lib.StartPushClient();  // reads the news site; the push server is not there, which is fine
    lib.RegisterView(second.id());
    lib.RegisterView(gone.id());
    lib.RegisterView(first.id());
    gone.destroy();
    SetQuickInfoRtWindow(rt.id());
    lib.PostNewsItem(Item("L1", kNewsKindLong, "长\t新闻\r\n", 3));
    lib.PostNewsItem(nullptr);
    ASSERT_TRUE(lib.StartDelivery());
    ASSERT_TRUE(newstest::WaitFor([&] { return log.size() >= 3; }));
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].probe, "second");
    EXPECT_EQ(log[0].msg, kMsgQuickInfoItem);
    EXPECT_EQ(log[0].item.newsId, "L1");
    EXPECT_EQ(log[0].item.timeText, "06:13:20");
    EXPECT_EQ(log[1].probe, "first");
    EXPECT_EQ(log[2].probe, "rt");
    EXPECT_EQ(log[2].msg, kMsgQuickInfoLevel);
    EXPECT_EQ(log[2].lParam, 3);
    const LatestFlashNews latest = GetLatestFlashNews();
    EXPECT_EQ(latest.link, "http://news.test/content/L1");
    EXPECT_EQ(latest.title, "长新闻");
    EXPECT_EQ(latest.level, 3);
    EXPECT_EQ(latest.timeText, "06:13:20");
}

TEST_F(DeliveryTest, LatestRecordByKind)
{
    newstest::ProgramDir dir("NewsSite=http://news.test\n");
    CQuickInfoLibApp lib;
    lib.StartPushClient();
    const struct {
        int kind;
        const char* title;
        const char* latestTitle;
        const char* link;
    } cases[] = {
        {kNewsKindEconomic, "美国<br/>利多\t: 强", "美国\n利多: 强", ""},
        {kNewsKindShort, "短<br/>讯", "短<br/>讯", ""},
        {kNewsKindLong, "长", "长", "http://news.test/content/X"},
    };
    for (const auto& c : cases) {
        const auto item = Item("X", c.kind, c.title);
        lib.SetLatestItem(*item);
        const LatestFlashNews latest = GetLatestFlashNews();
        EXPECT_EQ(latest.title, c.latestTitle) << c.kind;
        EXPECT_EQ(latest.link, c.link) << c.kind;
        EXPECT_EQ(latest.kind, c.kind);
    }
}

TEST_F(DeliveryTest, WithoutViewsTheLatestRecordAndTheRealTimeWindowStillGetTheItem)
{
    newstest::ProgramDir dir("");
    std::vector<Seen> log;
    Probe rt("rt", &log);
    ASSERT_TRUE(rt.Create());
    SetQuickInfoRtWindow(rt.id());
    CQuickInfoLibApp lib;
    for (int i = 1; i <= 3; ++i)
        lib.PostNewsItem(Item("Q" + std::to_string(i), kNewsKindShort, "t", i));
    lib.StartDelivery();
    ASSERT_TRUE(newstest::WaitFor([&] { return log.size() >= 3; }));
    std::vector<plat::LParam> levels;
    for (const Seen& s : log) levels.push_back(s.lParam);
    EXPECT_EQ(levels, (std::vector<plat::LParam> {1, 2, 3}));  // queued before delivery, in order
    EXPECT_EQ(GetLatestFlashNews().newsId, "Q3");
}

TEST_F(DeliveryTest, StopEndsADeliveryWhoseWindowDoesNotAnswer)
{
    newstest::ProgramDir dir("");
    std::vector<Seen> log;
    Probe view("view", &log);
    ASSERT_TRUE(view.Create());
    auto lib = std::make_unique<CQuickInfoLibApp>();
    lib->RegisterView(view.id());
    lib->PostNewsItem(Item("S", kNewsKindShort, "t"));
    lib->StartDelivery();
    // The UI thread does not run its events here, so the send waits until the stop.
    lib.reset();
    plat::App::processEvents(0);
    EXPECT_TRUE(log.empty());  // withdrawn: the freed item is never seen
}

TEST_F(DeliveryTest, SettingsDefaultsAndUnregister)
{
    {
        newstest::ProgramDir dir("ip=10.1.2.3\n");
        const QuickInfoSettings s = ReadQuickInfoSettings();
        EXPECT_EQ(s.ip, "10.1.2.3");
        EXPECT_EQ(s.port, 8976);
        EXPECT_EQ(s.soapPort, 8932);
        EXPECT_EQ(s.soapKey.size(), 16u);
    }
    newstest::ProgramDir dir("port=9100\nSoapPort=9200\n");
    const QuickInfoSettings s = ReadQuickInfoSettings();
    EXPECT_EQ(s.ip, "127.0.0.1");
    EXPECT_EQ(s.port, 9100);
    EXPECT_EQ(s.soapPort, 9200);

    std::vector<Seen> log;
    Probe view("view", &log);
    ASSERT_TRUE(view.Create());
    CQuickInfoLibApp lib;
    lib.RegisterView(view.id());
    lib.UnregisterView(view.id());
    lib.PostNewsItem(Item("U", kNewsKindShort, "t"));
    lib.StartDelivery();
    ASSERT_TRUE(newstest::WaitFor([&] { return GetLatestFlashNews().newsId == "U"; }));
    plat::App::processEvents(0);
    EXPECT_TRUE(log.empty());
}

TEST_F(DeliveryTest, APushedFrameReachesAViewAndNoPortMeansTheDefault)
{
    newspush::Server server;
    ASSERT_TRUE(server.start());
    newstest::ProgramDir dir("ip=127.0.0.1\nport=" + std::to_string(server.port()) + "\n");
    std::vector<Seen> log;
    Probe view("view", &log);
    ASSERT_TRUE(view.Create());
    CQuickInfoLibApp lib;
    lib.RegisterView(view.id());
    lib.StartPushClient();
    lib.StartDelivery();
    ASSERT_TRUE(server.waitForLogins(1, 5000));
    ASSERT_TRUE(
        server.sendToLatest(newstest::PushFrame(514, newstest::NewsJson("E2E", "端到端", 2))));
    // The wait is a bound for a loaded machine, not a measure of speed.
    ASSERT_TRUE(newstest::WaitFor([&] { return !log.empty(); }, 10000));
    EXPECT_EQ(log[0].item.newsId, "E2E");
    EXPECT_EQ(log[0].item.title, "端到端");

    newstest::ProgramDir noPort("ip=127.0.0.1\n");
    CQuickInfoLibApp defaults;
    defaults.StartPushClient();
    EXPECT_EQ(defaults.Port(), 8976);
    EXPECT_EQ(defaults.PushClient()->Port(), 8976);
}

// The stand-in's own news carries the moment of its clock, and the item reads it in market
// time, as the status-bar clock does: 02:30 UTC is 10:30.
TEST_F(DeliveryTest, TheStandInsSeededNewsReadsInMarketTime)
{
    ASSERT_TRUE(standin::SetClock("2027-01-04 02:30:00"));
    newspush::Options options;
    options.seedIntervalMs = 50;
    newspush::Server server(options);
    ASSERT_TRUE(server.start());
    newstest::ProgramDir dir("ip=127.0.0.1\nport=" + std::to_string(server.port()) + "\n");
    std::vector<Seen> log;
    Probe view("view", &log);
    ASSERT_TRUE(view.Create());
    CQuickInfoLibApp lib;
    lib.RegisterView(view.id());
    lib.StartPushClient();
    lib.StartDelivery();
    // One of its short news ("S…"): the feed starts before the login, so the first item seen
    // may be an economic release. The wait is a bound for a loaded machine, not a measure of speed.
    const auto shortNews = [&] {
        return std::find_if(log.begin(), log.end(), [](const Seen& s) { return s.item.newsId.rfind('S', 0) == 0; });
    };
    ASSERT_TRUE(newstest::WaitFor([&] { return shortNews() != log.end(); }, 10000));
    server.stop();
    standin::Clock() = {};
    EXPECT_EQ(shortNews()->item.timeText.substr(0, 6), "10:30:");  // the stand-in's clock runs on from 02:30:00
}

}  // namespace

namespace {

TEST(QuickInfoLibGlobal, MadeOnceOnFirstNeedAndReleasedWithBothThreads)
{
    newstest::EnsureApp();
    newstest::ProgramDir dir("port=1\n");
    EXPECT_EQ(GetQuickInfoLibApp(), nullptr);
    CQuickInfoLibApp* lib = EnsureQuickInfoLibApp();
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(EnsureQuickInfoLibApp(), lib);
    EXPECT_EQ(lib->Port(), 1);
    EXPECT_TRUE(lib->StartDelivery());
    EXPECT_FALSE(lib->StartDelivery());  // one delivery thread
    ReleaseQuickInfoLibApp();
    EXPECT_EQ(GetQuickInfoLibApp(), nullptr);
    ReleaseQuickInfoLibApp();  // a second time finds nothing
}

}  // namespace
