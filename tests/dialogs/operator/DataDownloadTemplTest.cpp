// The initialisation link: its address list, its connection to the stand-in, the end of its run
// on the answer, after three silent minutes or when no server is left to try, its reconnect
// rule, and the start-up download that runs it.
#include "dialogs/operator/DataDownloadTempl.h"

#include "dialogs/StartupDownload.h"

#include "common/FolderBuilder.h"
#include "common/instruments/BourseRegistry.h"
#include "data/store/DataFileName.h"
#include "host/AnswerBus.h"
#include "common/comm/CommLibraryAbi.h"
#include "platform/ui/App.h"
#include "platform/ui/TestSupport.h"
#include "platform/base/Path.h"
#include "tests/dialogs/operator/OperatorTestSupport.h"

#include <gtest/gtest.h>

namespace datadownloadtempltest {

using operatortest::CommDataMessage;
using operatortest::Event;

class LinkTest : public operatortest::OperatorTest {
protected:
    // A start-up link still fetching day bars goes before the stand-in it talks to.
    void TearDown() override
    {
        EndStartupDayBars();
        operatortest::OperatorTest::TearDown();
    }
    plat::LParam Send(CDataDownloadTempl& link, CommEventRecord& e)
    {
        return link.send(CommDataMessage(), 0, plat::LParam(&e));
    }
};

TEST_F(LinkTest, AnAddressListFallsBackToItsFirstEntryAfterAMissingOne)
{
    const std::string file = GetUserDataPath(kFolderSetting) + "userCheckAddr.cfg";
    frametest::WriteFile(file, "[TCP/IP]\n默认项=3\nAddress1=10.0.0.1\nPort1=7001\nAddress2=10.0.0.2\nPort2=7002\n");
    CUserCheckAddr list("userCheckAddr.cfg");
    std::string address;
    int port = 0;
    EXPECT_FALSE(list.GetAddress(address, port)) << "entry 3 is missing";
    EXPECT_EQ(list.Index(), 1);
    ASSERT_TRUE(list.GetAddress(address, port));
    EXPECT_EQ(address, "10.0.0.1");
    EXPECT_EQ(port, 7001);
    EXPECT_EQ(plat::profile::readInt("TCP/IP", "默认项", 0, file), 1) << "the entry used is written back";
    list.Advance();
    ASSERT_TRUE(list.GetAddress(address, port));
    EXPECT_EQ(port, 7002);

    // A link on that list connects nothing while the current entry is missing, and drops its queue.
    frametest::WriteFile(file, "[TCP/IP]\n默认项=3\nAddress1=127.0.0.1\nPort1=1\n");
    CDataDownloadTempl link(nullptr, 0, 1, 0);
    link.SetAddressList("userCheckAddr.cfg");
    link.QueueRequest({1, 2, 3, 4}, 0);
    ASSERT_TRUE(link.createModeless(nullptr));
    EXPECT_EQ(link.GetPendingCount(), 0);
    CommConnection* connection = link.Manager().GetConnection(1);
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->handle, 0) << "nothing connected";
    EXPECT_EQ(link.GetAddressList()->Index(), 1) << "entry 1 next time";
    link.destroy();
}

TEST_F(LinkTest, ASilentServerEndsTheRunAfterThreeMinutes)
{
    plat::setModalHook(nullptr);
    plat::test::useSimulatedTimers(true);
    CDataDownloadTempl link(nullptr, 0, 1, 0);
    bool armed = false;
    plat::App::postTask([&] {
        CommEventRecord connected = Event(kCommEventConnected);
        Send(link, connected);
        armed = plat::test::hasSimulatedTimer(link.id(), CDataDownloadTempl::kInitTimer);
        EXPECT_EQ(link.GetStatusText(), "服务器连接成功");
        plat::test::advanceSimulatedTime(CDataDownloadTempl::kInitWaitMs - 1);
        EXPECT_TRUE(link.exists());
        plat::test::advanceSimulatedTime(1);
    });
    EXPECT_EQ(link.DoModal(), plat::IDCANCEL);
    EXPECT_TRUE(armed);
    EXPECT_EQ(link.GetLastSplashText(), "初始化数据失败");
    EXPECT_FALSE(link.HasAnswered());
}

TEST_F(LinkTest, AnEchoChangesTheCountAndAWatchdogOnlyWhenOneIsSet)
{
    plat::test::useSimulatedTimers(true);
    CDataDownloadTempl plain(nullptr, 0, 1, 0);
    ASSERT_TRUE(plain.createModeless(nullptr));
    const std::uint8_t echo[4] = {0x05, 0x19, 0, 0};
    EXPECT_FALSE(plain.OnServerPacket(echo, 4));
    EXPECT_EQ(plain.GetOutstandingEchoes(), -1);
    EXPECT_FALSE(plat::test::hasSimulatedTimer(plain.id(), CDataDownloadTempl::kWatchdogTimer));
    plain.destroy();

    CDataDownloadTempl watched(nullptr, 0, 1, 5000);
    ASSERT_TRUE(watched.createModeless(nullptr));
    EXPECT_FALSE(watched.OnServerPacket(echo, 4));
    EXPECT_EQ(plat::test::simulatedTimerInterval(watched.id(), CDataDownloadTempl::kWatchdogTimer), 5000u);
    // Two minutes without an answer: the link closes and says so.
    plat::test::advanceSimulatedTime(120000);
    EXPECT_EQ(watched.text(), "网络已断！");
    EXPECT_FALSE(plat::test::hasSimulatedTimer(watched.id(), CDataDownloadTempl::kWatchdogTimer));
    watched.destroy();
}

TEST_F(LinkTest, AClosedLinkTriesOtherServersFourTimesUnlessItConnectsInBetween)
{
    CDataDownloadTempl link(nullptr, 0, 1, 0);
    ASSERT_TRUE(link.createModeless(nullptr));
    CDataDownloadTempl::ReconnectAttempts() = 0;
    for (int i = 0; i < 4; ++i) {
        CommEventRecord closed = Event(kCommEventClosed);
        Send(link, closed);
    }
    EXPECT_EQ(CDataDownloadTempl::ReconnectAttempts(), 4);
    EXPECT_NE(link.GetLastSplashText(), "服务器连接失败");
    CommEventRecord closed = Event(kCommEventClosed);
    Send(link, closed);
    EXPECT_EQ(CDataDownloadTempl::ReconnectAttempts(), 4);
    EXPECT_EQ(link.GetLastSplashText(), "服务器连接失败");
    // A connection that stands gives the run its attempts back.
    CommEventRecord connected = Event(kCommEventConnected);
    Send(link, connected);
    EXPECT_EQ(CDataDownloadTempl::ReconnectAttempts(), 0);
    Send(link, closed);
    EXPECT_EQ(CDataDownloadTempl::ReconnectAttempts(), 1);
    // Offline, nothing is tried.
    plat::setNetworkAvailableForTests(false);
    Send(link, closed);
    EXPECT_EQ(CDataDownloadTempl::ReconnectAttempts(), 1);
    EXPECT_EQ(link.GetLastSplashText(), "服务器连接失败");
    link.destroy();
    CDataDownloadTempl::ReconnectAttempts() = 0;
}

TEST_F(LinkTest, AHiddenRunEndsWhenNoServerIsLeftToTryOrNoneIsConfigured)
{
    plat::setModalHook(nullptr);
    CDataDownloadTempl::ReconnectAttempts() = 0;
    {
        CDataDownloadTempl link(nullptr, 0, 1, 0);
        plat::App::postTask([&] {
            for (int i = 0; i < 5; ++i) {
                CommEventRecord closed = Event(kCommEventClosed);
                Send(link, closed);
            }
        });
        EXPECT_EQ(link.DoModal(), plat::IDCANCEL);
        EXPECT_EQ(link.GetLastSplashText(), "服务器连接失败");
    }
    {
        CDataDownloadTempl link(nullptr, 0, 1, 0);
        plat::App::postTask([&] {
            CommEventRecord failed = Event(kCommEventFailed);
            Send(link, failed);
        });
        EXPECT_EQ(link.DoModal(), plat::IDCANCEL) << "the attempts are used up";
    }
    CDataDownloadTempl::ReconnectAttempts() = 0;
    // Start-up goes on at once when the settings name no quote server.
    EXPECT_EQ(RunStartupDownload(-1), plat::IDCANCEL);
}

TEST_F(LinkTest, QueuedAndSavedRequestsArriveByTheirMessages)
{
    CDataDownloadTempl link(nullptr, 0, 1, 0);
    ASSERT_TRUE(link.createModeless(nullptr));
    const std::uint8_t data[6] = {1, 2, 3, 4, 5, 6};
    const std::int32_t length = 6;
    LinkRequestRecord record{4096.0, data, &length};
    EXPECT_EQ(link.send(CommDataMessage(), kLinkQueueData, plat::LParam(&record)), 1);
    EXPECT_EQ(link.GetPendingCount(), 1);
    LinkBuffer buffer{data, 4};
    LinkRequestRecord save{0, &buffer, nullptr};
    link.send(CommDataMessage(), kLinkSaveBuffer, plat::LParam(&save));
    EXPECT_EQ(link.GetSavedCount(), 1);
    LinkBatch batch{{{1, 2, 3}, {4, 5}}};
    LinkRequestRecord combined{0, &batch, nullptr};
    link.send(CommDataMessage(), kLinkQueueBatch, plat::LParam(&combined));
    EXPECT_EQ(link.GetPendingCount(), 2);
    // The message's own id as wParam tears the link down.
    link.send(CommDataMessage(), CommDataMessage(), 0);
    EXPECT_EQ(link.GetPendingCount(), 0);
    EXPECT_EQ(link.GetSavedCount(), 0);
    link.destroy();
}

#if defined(ORVEX_TESSEL_LIB)
TEST_F(LinkTest, AgainstTheStandInTheInitialisationRequestGoesOutAndItsAnswerEndsTheRun)
{
    ASSERT_TRUE(StartStandIn());
    plat::setModalHook(nullptr);
    ClearAllBourses();
    CDataDownloadTempl link(nullptr, 0, 1, 0);
    // A guard that ends a run that never gets its answer; it outlives the test's frame.
    struct Guard {
        std::chrono::steady_clock::time_point deadline;
        plat::WindowId window = 0;
        bool done = false;
    };
    auto guard = std::make_shared<Guard>();
    guard->deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    struct Ticker {
        static void Run(std::shared_ptr<Guard> g)
        {
            if (g->done) return;
            if (g->window && std::chrono::steady_clock::now() > g->deadline) {
                plat::sendMessage(g->window, plat::WM_COMMAND, plat::IDCANCEL, 0);
                return;
            }
            plat::App::postTask([g] { Run(g); });
        }
    };
    plat::App::postTask([guard, &link] {
        guard->window = link.id();
        Ticker::Run(guard);
    });
    EXPECT_EQ(link.DoModal(), plat::IDOK);
    guard->done = true;
    EXPECT_TRUE(link.HasAnswered()) << link.GetStatusText() << " | " << link.GetLastSplashText() << " | "
                                    << server->Logins() << " | " << server->Received().size() << [&] {
                                           std::string t;
                                           for (const auto& r : server->Received())
                                               t += " " + std::to_string(r.payload.size()) + ":" +
                                                    (r.payload.size() >= 2 ? std::to_string(r.payload[0] | r.payload[1] << 8) : "");
                                           return t;
                                       }();
    EXPECT_NE(FindBourse(0x1100), nullptr) << "the session took the markets";
    const auto combined = Seen(0x8FFE);
    ASSERT_FALSE(combined.empty());
    const std::vector<std::uint8_t>& c = combined.back();
    ASSERT_GE(c.size(), 20u + 36);
    EXPECT_EQ(c[16] | c[17] << 8, 1);
    EXPECT_EQ(c[18] | c[19] << 8, 36);
    const std::uint8_t* init = c.data() + 20;
    EXPECT_EQ(init[0] | init[1] << 8, 0x0101);
    EXPECT_EQ(init[16] | init[17] << 8, 2);
    EXPECT_EQ(init[22] | init[23] << 8, 0x0101);
    EXPECT_NE(init[3] & 0xFC, 0) << "the kind bits";
    const auto echoes = Seen(0x1905);
    ASSERT_FALSE(echoes.empty());
    EXPECT_EQ(echoes.back().size(), 4u);
}

// Every listed share's thousand seeded days, made and written in a debug build: seconds on an idle
// machine, over twenty on two loaded cores.
constexpr int kDayBarsWaitMs = 120000;

TEST_F(LinkTest, TheStartUpDownloadTakesTheStandInsMarketsAndWritesTheirFiles)
{
    ASSERT_TRUE(StartStandIn());
    plat::setModalHook(nullptr);
    ClearAllBourses();
    const std::filesystem::path initDat = GetUserDataPath(kFolderInitDat);
    std::filesystem::create_directories(initDat);
    frametest::WriteFile((initDat / "old.int").string(), "x");
    // A stand-in that never answers would end the run through the link's three-minute timer.
    EXPECT_EQ(RunStartupDownload(-1), plat::IDOK);
    EXPECT_NE(FindBourse(0x1100), nullptr) << "the session took the markets";
    // The day bars come after the run, on its link: the run ended with the markets.
    EXPECT_TRUE(StartupDayBarsComing()) << "the run waited for the day bars";
    host::Answers().NoteShown();  // the start page showed its first prices
    ASSERT_TRUE(operatortest::Pump([] { return !StartupDayBarsComing(); }, kDayBarsWaitMs)) << "the day bars never ended";
    EXPECT_FALSE(std::filesystem::exists(initDat / "old.int")) << "the folder was emptied first";
    int written = 0;
    if (std::filesystem::is_directory(initDat))
        for (const auto& entry : std::filesystem::directory_iterator(initDat))
            written += entry.path().extension() == ".int" ? 1 : 0;
    EXPECT_GT(written, 0) << "the markets' initialisation files";
    // The exchanges' day bars came with them: the store holds every listed share's history.
    for (const char* code : {"600000", "600001"}) {
        const CodeInfo key(0x1101, code);
        const std::int64_t size = plat::fileSize(MakeDataFileName(&key, kNameDayBars, 0, "", nullptr));
        EXPECT_GT(size, 40) << code;
        EXPECT_EQ(size % 40, 0) << code;
    }
}

// A server that pushes the markets again at the login: the second copy neither ends the day bars
// nor asks them twice, so they all come.
TEST_F(LinkTest, MarketsPushedAgainAtTheLoginDoNotCutTheDayBarsShort)
{
    quoteserver::Options options;
    options.push = true;
    ASSERT_TRUE(StartStandIn(options));
    plat::setModalHook(nullptr);
    ClearAllBourses();
    EXPECT_EQ(RunStartupDownload(-1), plat::IDOK);
    host::Answers().NoteShown();  // the start page showed its first prices
    ASSERT_TRUE(operatortest::Pump([] { return !StartupDayBarsComing(); }, kDayBarsWaitMs)) << "the day bars never ended";
    const CodeInfo key(0x1201, "000020");
    EXPECT_GT(plat::fileSize(MakeDataFileName(&key, kNameDayBars, 0, "", nullptr)), 40)
        << "the last exchange's shares came too";
    EXPECT_EQ(Seen(0x0403).size(), 1u) << "one day-bar request";
}

// The day files' work would hold up the start page: the day bars are asked only once a page has
// shown its first answer, after that answer's handling, and an answer no page shows asks nothing.
TEST_F(LinkTest, TheStartUpDownloadAsksTheDayBarsOnceAPageHasShownItsFirstAnswer)
{
    ASSERT_TRUE(StartStandIn());
    plat::setModalHook(nullptr);
    ClearAllBourses();
    EXPECT_EQ(RunStartupDownload(-1), plat::IDOK);
    EXPECT_NE(FindBourse(0x1100), nullptr) << "the session took the markets";
    EXPECT_TRUE(StartupDayBarsComing()) << "they are still to come";
    EXPECT_FALSE(StartupDayBarsAsked()) << "asked before the start page had its prices";

    std::vector<std::uint8_t> packet = {0x05, 0x0E, 1, 0};
    CommEventRecord record;
    record.word4 = 4;
    record.data = packet.data();
    record.total = record.received = int(packet.size());
    bool shows = false;
    auto page = host::Answers().Subscribe(host::AnswerBand::Pages, {}, [&shows](const host::Answer&) {
        if (shows) host::Answers().NoteShown();
    });
    host::Answers().Publish(host::ReadAnswer(record, 0, false));
    for (int i = 0; i < 5; ++i) plat::App::processEvents(10);
    EXPECT_FALSE(StartupDayBarsAsked()) << "an answer no page showed";

    shows = true;
    host::Answers().Publish(host::ReadAnswer(record, 0, false));
    EXPECT_FALSE(StartupDayBarsAsked()) << "asked inside the answer's handling, before the page painted it";
    ASSERT_TRUE(operatortest::Pump([] { return StartupDayBarsAsked() || !StartupDayBarsComing(); }));
    EXPECT_TRUE(StartupDayBarsAsked());
    ASSERT_TRUE(operatortest::Pump([] { return !StartupDayBarsComing(); }, kDayBarsWaitMs)) << "the day bars never ended";
    const CodeInfo key(0x1101, "600000");
    EXPECT_GT(plat::fileSize(MakeDataFileName(&key, kNameDayBars, 0, "", nullptr)), 40);
    EXPECT_EQ(Seen(0x0403).size(), 1u) << "one day-bar request";
}

// A start page with no table shows no prices: the day bars are asked all the same, once the
// wait for a page has run out.
TEST_F(LinkTest, DayBarsNoPageShowsAreAskedOnceTheWaitForAPageRunsOut)
{
    ASSERT_TRUE(StartStandIn());
    plat::setModalHook(nullptr);
    ClearAllBourses();
    plat::test::useSimulatedTimers(true);
    struct RealTimers {
        ~RealTimers() { plat::test::useSimulatedTimers(false); }
    } realTimers;
    EXPECT_EQ(RunStartupDownload(-1), plat::IDOK);
    ASSERT_TRUE(StartupDayBarsComing());
    plat::test::advanceSimulatedTime(CDataDownloadTempl::kDayBarsDueMs - 1);
    EXPECT_FALSE(StartupDayBarsAsked()) << "asked before the wait ran out";
    plat::test::advanceSimulatedTime(1);
    EXPECT_TRUE(StartupDayBarsAsked());
    EXPECT_TRUE(operatortest::Pump([this] { return !Seen(0x0403).empty(); })) << "the server never had the request";
}
#endif

}  // namespace datadownloadtempltest
