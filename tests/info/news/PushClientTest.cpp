// The push client against the stand-in push server: the login on the wire, state reports,
// a refused login, drops and reconnects, and pushed items reaching the queue.
#include "info/news/QuickInfoLibApp.h"
#include "info/news/SocketClass.h"
#include "tools/common/SeededNews.h"
#include "tools/common/StandInClock.h"
#include "tools/newspush/NewsPushServer.h"

#include "NewsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <thread>

namespace {

using newstest::Int32Bytes;
using newstest::NewsJson;
using newstest::PushFrame;

class PushClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { newstest::EnsureApp(); }

    // Waits (bounded) until an item arrives in the queue; its identifier, or empty.
    static std::string NextId(CQuickInfoLibApp& lib, int timeoutMs = 5000)
    {
        std::string id;
        newstest::WaitFor(
            [&] {
                std::unique_ptr<FlashNewsItem> item;
                while (lib.NextItem(&item))
                    if (item) {
                        id = item->newsId;
                        return true;
                    }
                return false;
            },
            timeoutMs);
        return id;
    }
};

TEST_F(PushClientTest, TheLoginFrameIsFortyBytesAndAnAcceptedLoginReportsZero)
{
    newspush::Server server;
    ASSERT_TRUE(server.start());
    std::vector<newstest::Seen> log;
    newstest::Probe notify("notify", &log);
    ASSERT_TRUE(notify.Create());
    CQuickInfoLibApp lib;
    lib.PushClient()->SetClientIdentifier("OrvexTest");
    lib.PushClient()->Start("127.0.0.1", server.port(), notify.id());
    ASSERT_TRUE(server.waitForLogins(1, 5000));
    const std::string login = server.logins()[0];
    const std::string head(
        "\x28\x00\x00\x00\x00\x00\x01\x00\x01\x02\x00\x00\x00\x00\x00\x00\xBD\x00\x00\x00", 20);
    std::string id("OrvexTest");
    id.resize(20, '\0');
    EXPECT_EQ(login, head + id);
    EXPECT_EQ(server.badLogins(), 0);
    ASSERT_TRUE(newstest::WaitFor([&] { return !log.empty(); }));
    EXPECT_EQ(log[0].msg, kMsgPushClientState);
    EXPECT_EQ(log[0].wParam, 0u);
    EXPECT_TRUE(lib.PushClient()->IsEnabled());
}

TEST_F(PushClientTest, ARefusedLoginReportsThreeAndNeverReconnects)
{
    newspush::Options options;
    options.status = 7;
    newspush::Server server(options);
    ASSERT_TRUE(server.start());
    std::vector<newstest::Seen> log;
    newstest::Probe notify("notify", &log);
    ASSERT_TRUE(notify.Create());
    CQuickInfoLibApp lib;
    lib.PushClient()->Start("127.0.0.1", server.port(), notify.id());
    ASSERT_TRUE(newstest::WaitFor([&] { return !log.empty(); }));
    EXPECT_EQ(log[0].wParam, 3u);
    EXPECT_FALSE(lib.PushClient()->IsEnabled());
    // The server sent the client away; the client does not come back.
    EXPECT_TRUE(server.waitLatestClosed(5000));
    EXPECT_FALSE(server.waitForConnections(2, 3000));
    EXPECT_EQ(server.connections(), 1);
}

TEST_F(PushClientTest, PushedFramesReachTheQueueAndAMalformedOneBringsANewLogin)
{
    newspush::Server server;
    ASSERT_TRUE(server.start());
    CQuickInfoLibApp lib;
    lib.PushClient()->Start("localhost", server.port(), 0);
    ASSERT_TRUE(server.waitForLogins(1, 5000));
    EXPECT_EQ(lib.PushClient()->ServerAddress(), "127.0.0.1");
    const std::string frame = PushFrame(514, NewsJson("p1", "推送"));
    ASSERT_TRUE(server.sendToLatest(frame.substr(0, 5)));
    ASSERT_TRUE(server.sendToLatest(frame.substr(5, 30)));
    ASSERT_TRUE(server.sendToLatest(frame.substr(35)));
    EXPECT_EQ(NextId(lib), "p1");

    const struct {
        const char* name;
        std::string bytes;
    } drops[] = {
        {"length 15", Int32Bytes(15) + std::string(12, '\0')},
        {"length 1048577", Int32Bytes(1048577) + std::string(12, '\0')},
        {"kind 1", PushFrame(514, NewsJson("k", "一"), 1)},
        {"1538 of 535 bytes last", PushFrame(1538, std::string(535, 'x'))},
    };
    std::size_t logins = 1;
    for (const auto& d : drops) {
        ASSERT_TRUE(server.sendToLatest(d.bytes)) << d.name;
        ++logins;
        EXPECT_TRUE(server.waitForLogins(logins, 5000)) << d.name;
        EXPECT_TRUE(lib.PushClient()->IsEnabled());
    }
    // Not a drop: a malformed frame followed in the same read by a good one.
    ASSERT_TRUE(server.sendToLatest(PushFrame(1538, std::string(535, 'x')) + PushFrame(600, "z")
        + PushFrame(514, NewsJson("p2", "二"))));
    EXPECT_EQ(NextId(lib), "p2");
    ASSERT_TRUE(server.sendToLatest(PushFrame(514, NewsJson("p3", "三"))));
    EXPECT_EQ(NextId(lib), "p3");
    EXPECT_EQ(server.logins().size(), logins);
}

// The seeded feed leads with the headline of its minute (the one the news service gives back for
// it), then headlines of their own and economic releases of the month before, never a numbered
// sample and no title twice.
TEST_F(PushClientTest, TheSeededFeedLeadsWithItsMinutesHeadlineAndPushesNoTitleTwice)
{
    // 10 s into a minute, so the pushes below all fall in it.
    const standin::ClockStart saved = standin::Clock();
    ASSERT_TRUE(standin::SetClock("2027-01-04 02:15:10"));
    newspush::Options options;
    options.seedIntervalMs = 20;
    newspush::Server server(options);
    ASSERT_TRUE(server.start());
    CQuickInfoLibApp lib;
    lib.PushClient()->Start("127.0.0.1", server.port(), 0);
    ASSERT_TRUE(server.waitForLogins(1, 5000));
    const std::int64_t now = standin::Now();
    const standin::SeededFlash expected = standin::SeededFlashAt(1, now);
    // The first five pushes queued, however many more came while this thread was kept waiting:
    // five in a row hold one economic release (the feed gives the minute's release every fifth
    // push) and no flash title of the last sixteen.
    std::vector<std::string> titles;
    newstest::WaitFor(
        [&] {
            std::unique_ptr<FlashNewsItem> item;
            while (titles.size() < 5 && lib.NextItem(&item))
                if (item) titles.push_back(item->title);
            return titles.size() >= 5;
        },
        5000);
    server.stop();  // its thread reads the clock
    standin::Clock() = saved;
    ASSERT_GE(titles.size(), 4u);
    // The feed, paced faster than a headline a minute, gives each item after the minute's own
    // headline one of its own (it pushed the minute's headline over and over); the pushes seen
    // may begin after the first, which went before the login.
    std::vector<std::string> minutes;
    for (int variant = 0; variant < 400; ++variant)
        minutes.push_back(standin::SeededFlashAt(1, now, variant).title);
    EXPECT_EQ(minutes.front(), expected.title);
    int flashes = 0;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        EXPECT_EQ(titles[i].find("样例"), std::string::npos) << titles[i];
        if (std::find(minutes.begin(), minutes.end(), titles[i]) != minutes.end()) ++flashes;
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(titles[i], titles[j]) << "pushes " << j << " and " << i;
    }
    EXPECT_GE(flashes, 3) << "four of every five pushes are the minute's flash items";
}

TEST_F(PushClientTest, AnUnreachableServerReportsSixAndStopEndsTheThreadAtOnce)
{
    std::uint16_t closed = 0;
    {
        newspush::Server gone;
        ASSERT_TRUE(gone.start());
        closed = gone.port();
    }
    std::vector<newstest::Seen> log;
    newstest::Probe notify("notify", &log);
    ASSERT_TRUE(notify.Create());
    auto lib = std::make_unique<CQuickInfoLibApp>();
    lib->PushClient()->Start("127.0.0.1", closed, notify.id());
    ASSERT_TRUE(newstest::WaitFor([&] { return !log.empty(); }));
    EXPECT_EQ(log[0].wParam, plat::WParam(kPushStateConnectFailed));
    const auto before = std::chrono::steady_clock::now();
    lib.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before,
        std::chrono::seconds(5));  // the 1 s pause watches the stop event
}

}  // namespace
