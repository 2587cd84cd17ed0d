// The connection manager over the stand-in library: walk order, the watchdog on a simulated
// clock, event routing and its thread rule.
#include "CommTestSupport.h"

#include "formula/engine/DoubleValue.h"
#include "formula/functions/HolderRecord.h"
#include "data/comm/HostCallbacks.h"
#include "common/comm/RequestHeader.h"
#include "common/instruments/CodeInfo.h"
#include "platform/controls/Menu.h"
#include "platform/ui/TestSupport.h"

#include <algorithm>
#include <thread>

using namespace commtest;

namespace {

constexpr plat::WindowId kWindow = 77;

// The simulated clock: the started timers, ticked by hand.
class ManualTimers : public CommWatchdogTimers {
public:
    std::uint32_t Start(plat::WindowId window, std::uint32_t id) override
    {
        active[id] = window;
        return id;
    }
    void Stop(plat::WindowId, std::uint32_t id) override { active.erase(id); }
    void Tick()
    {
        auto copy = active;
        for (auto [id, window] : copy)
            CommWatchdogTimerProc(window, id);
    }
    std::map<std::uint32_t, plat::WindowId> active;
};

class RecordingNotify : public CCommDataNotify {
public:
    plat::LParam OnQuoteEvent(plat::WParam, plat::LParam l) override
    {
        ++quotes;
        return 7;
    }
    plat::LParam OnInfoEvent(plat::WParam, plat::LParam) override
    {
        ++infos;
        return 9;
    }
    int quotes = 0;
    int infos = 0;
};

class CommDataManagerTest : public CommSuite {
protected:
    void SetUp() override
    {
        CommSuite::SetUp();
        SetCommWatchdogTimers(&timers);
    }
    void TearDown() override
    {
        manager.reset();
        SetCommWatchdogTimers(nullptr);
    }
    CCommDataManager& Make(int keepAlive)
    {
        manager = std::make_unique<CCommDataManager>();
        manager->SetAutoTimerFlag(keepAlive);
        return *manager;
    }
    std::string AddressOf(std::int32_t handle)
    {
        char text[200] = {};
        s_fake.address(handle, text, sizeof text);
        return text;
    }

    ManualTimers timers;
    std::unique_ptr<CCommDataManager> manager;
};

TEST_F(CommDataManagerTest, PendingConnectsComeInTheKindsWalkOrder)
{
    WriteServers();
    CCommDataManager& m = Make(0);
    m.OpenMarketConnections(kWindow, 1, 1, 2, 2, 2, 2, 0);
    ASSERT_EQ(m.Owners().size(), 6u);
    std::vector<int> order;
    for (int k = m.TakePendingConnect(); k != -1; k = m.TakePendingConnect())
        order.push_back(k);
    EXPECT_EQ(order, (std::vector<int>{5, 2, 4, 1, 6, 3}));
    EXPECT_EQ(m.TakePendingConnect(), -1);
    EXPECT_TRUE(timers.active.empty()) << "no watchdog while the switch is off";
    EXPECT_EQ(s_fake.calls("OstCommInit"), 6);
}

TEST_F(CommDataManagerTest, MarketSwitchesDecideWhichKindsOpen)
{
    WriteServers();
    ASSERT_TRUE(plat::profile::writeInt("通讯设置-市场分类开关", "期货", 0, s_dir + "Setting/Brannock.ini"));
    CCommDataManager& m = Make(0);
    m.OpenMarketConnections(kWindow, 1, 0, 1, 0, 0, 0, 0);
    EXPECT_EQ(m.FindOwner(2), nullptr);
    m.OpenMarketConnections(kWindow, 1, 0, 2, 0, 0, 0, 0);
    ASSERT_NE(m.FindOwner(2), nullptr) << "futures = 2 opens it whatever the switch";
    CommThreadData* first = m.FindOwner(1);
    m.OpenMarketConnections(kWindow, 1, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(m.FindOwner(1), first) << "the first owner of a kind stays";
    EXPECT_EQ(m.Owners().size(), 2u);
}

TEST_F(CommDataManagerTest, WatchdogProbesRetriesAndRotatesOnASimulatedClock)
{
    WriteServers();
    CCommDataManager& m = Make(1);
    m.OpenMarketConnections(kWindow, 1, 0, 0, 0, 0, 0, 0);
    ASSERT_EQ(timers.active.size(), 1u);
    CommConnection* conn = m.GetConnection(1);
    ASSERT_NE(conn, nullptr);
    EXPECT_EQ(conn->block.Port(), 7001) << "the current server is loaded at creation";

    // Tick 1: not connected; the first automatic retry uses the current server.
    timers.Tick();
    EXPECT_EQ(s_fake.calls("OstConnect"), 1);
    const std::int32_t first = conn->handle;
    ASSERT_NE(first, 0);
    EXPECT_EQ(AddressOf(first), "127.0.0.1:7001");
    // Ticks 2-4 count down, tick 5 sees the attempt under way.
    for (int i = 0; i < 4; ++i)
        timers.Tick();
    EXPECT_EQ(s_fake.calls("OstConnect"), 1);

    // Connected: a probe now, then every 11 ticks.
    s_fake.setStatus(first, kCommStatusConnected);
    timers.Tick();
    EXPECT_EQ(s_fake.calls("keepalive"), 1);
    EXPECT_EQ(IsKindConnected(1), 1);
    for (int i = 0; i < 10; ++i)
        timers.Tick();
    EXPECT_EQ(s_fake.calls("keepalive"), 1);
    timers.Tick();
    EXPECT_EQ(s_fake.calls("keepalive"), 2);

    // A keep-alive that fails disconnects and rotates to the next server in the same tick.
    s_fake.setSendResult(0);
    for (int i = 0; i < 11; ++i)
        timers.Tick();
    EXPECT_EQ(s_fake.calls("keepalive"), 3);
    EXPECT_EQ(s_fake.calls("OstDisconnect"), 1);
    EXPECT_EQ(s_fake.calls("OstConnect"), 2);
    EXPECT_EQ(IsKindConnected(1), 0);
    const std::int32_t second = conn->handle;
    EXPECT_EQ(AddressOf(second), "127.0.0.1:7002");
    EXPECT_EQ(m.FindOwner(1)->currentServerName, "行情主站2");
    CKtConfigBase config;
    CommSiteInfo site;
    config.ReadSiteInfo(site, Ini());
    EXPECT_EQ(CKtConfigBase::GetCurrentServerName(site, 1), "行情主站2");

    // A failed attempt is retried at the earliest four ticks later, on the next server, wrapping.
    s_fake.setStatus(second, kCommStatusClosed);
    for (int i = 0; i < 3; ++i)
        timers.Tick();
    EXPECT_EQ(s_fake.calls("OstConnect"), 2);
    timers.Tick();
    EXPECT_EQ(s_fake.calls("OstConnect"), 3);
    EXPECT_EQ(AddressOf(conn->handle), "127.0.0.1:7003");
    s_fake.setStatus(conn->handle, kCommStatusClosed);
    for (int i = 0; i < 4; ++i)
        timers.Tick();
    EXPECT_EQ(s_fake.calls("OstConnect"), 4);
    EXPECT_EQ(AddressOf(conn->handle), "127.0.0.1:7001");
}

TEST_F(CommDataManagerTest, WatchdogLeavesAKindWithoutServerAlone)
{
    CCommDataManager& m = Make(1); // no Communication.ini: no address, no port
    m.OpenMarketConnections(kWindow, 1, 0, 0, 0, 0, 0, 0);
    for (int i = 0; i < 10; ++i)
        timers.Tick();
    EXPECT_EQ(s_fake.calls("OstConnect"), 0);
    m.CloseAllConnections();
    EXPECT_TRUE(timers.active.empty());
    EXPECT_TRUE(m.Owners().empty());
}

TEST_F(CommDataManagerTest, EventsAreRoutedOnTheUiThreadOnly)
{
    WriteServers();
    CCommDataManager& m = Make(0);
    m.OpenMarketConnections(kWindow, 1, 1, 0, 0, 0, 0, 0);
    CommConnection* stocks = m.GetConnection(1);
    ASSERT_EQ(stocks->Connect(), 1);
    CommEventRecord event;
    event.handle = stocks->handle;
    event.event = kCommEventConnected;
    RecordingNotify notify;

    plat::LParam offThread = -1;
    std::thread([&] { offThread = m.OnCommMessage(&notify, 0, reinterpret_cast<plat::LParam>(&event)); }).join();
    EXPECT_EQ(offThread, 0);
    EXPECT_EQ(notify.quotes, 0);

    EXPECT_EQ(m.OnCommMessage(&notify, 0, reinterpret_cast<plat::LParam>(&event)), 7);
    EXPECT_EQ(IsKindConnected(1), 1);
    EXPECT_EQ(m.OnCommMessage(&notify, 0, 0), 0);

    // An unknown handle goes to both slots and answers 0.
    event.handle = 424242;
    EXPECT_EQ(m.OnCommMessage(&notify, 0, reinterpret_cast<plat::LParam>(&event)), 0);
    EXPECT_EQ(notify.quotes, 2);
    EXPECT_EQ(notify.infos, 1);

    // The information kind goes to the info slot.
    CommConnection* info = m.GetConnection(3);
    ASSERT_EQ(info->Connect(), 1);
    event.handle = info->handle;
    EXPECT_EQ(m.OnCommMessage(&notify, 0, reinterpret_cast<plat::LParam>(&event)), 9);

    // Commands of other windows act only on this manager's connections.
    s_fake.setStatus(stocks->handle, kCommStatusConnected);
    EXPECT_EQ(m.OnCommMessage(&notify, kCommCmdIsConnected, reinterpret_cast<plat::LParam>(stocks)), 1);
    CommConnection stranger;
    EXPECT_EQ(m.OnCommMessage(&notify, kCommCmdIsConnected, reinterpret_cast<plat::LParam>(&stranger)), 0);
}

TEST_F(CommDataManagerTest, ClosedByThePeerReleasesTheConnection)
{
    WriteServers();
    CCommDataManager& m = Make(0);
    m.OpenMarketConnections(kWindow, 1, 0, 0, 0, 0, 0, 0);
    CommConnection* conn = m.GetConnection(1);
    ASSERT_EQ(conn->Connect(), 1);
    const std::int32_t handle = conn->handle;
    RecordingNotify notify;
    CommEventRecord closed;
    closed.handle = handle;
    closed.event = kCommEventClosed;
    closed.word4 = 0; // closed on request: kept until the caller releases it
    m.OnCommMessage(&notify, 0, reinterpret_cast<plat::LParam>(&closed));
    EXPECT_EQ(conn->handle, handle);
    EXPECT_EQ(s_fake.calls("OstSendFile"), 0);
    closed.word4 = 1;
    m.OnCommMessage(&notify, 0, reinterpret_cast<plat::LParam>(&closed));
    EXPECT_EQ(conn->handle, 0);
    EXPECT_EQ(s_fake.calls("OstSendFile"), 1);
}

TEST_F(CommDataManagerTest, ServedMasksRouteKindsToAnotherConnection)
{
    WriteServers();
    CCommDataManager& m = Make(0);
    m.OpenMarketConnections(kWindow, 1, 0, 2, 0, 0, 0, 0);
    CommConnection* stocks = m.GetConnection(1);
    ASSERT_EQ(stocks->Connect(), 1);
    s_fake.setStatus(stocks->handle, kCommStatusConnected);
    EXPECT_EQ(m.ResolveServedKind(2), 2);
    EXPECT_EQ(m.FindLiveConnection(2), nullptr);
    m.FindOwner(1)->servedMask = 0x08;
    EXPECT_EQ(m.ResolveServedKind(2), 1);
    EXPECT_EQ(m.FindLiveConnection(2), stocks);
    EXPECT_EQ(m.FindLiveConnection(1), stocks);
}

TEST_F(CommDataManagerTest, ConnectMenuAndStatusText)
{
    WriteServers();
    CCommDataManager& m = Make(0);
    ASSERT_TRUE(CKtConfigBase().SetCurrentServer("期货主站1", 2, Ini()));
    m.OpenMarketConnections(kWindow, 1, 0, 2, 0, 0, 0, 0);
    plat::Menu menu;
    EXPECT_EQ(m.BuildConnectMenu(menu, true), 0);
    // Futures: one server, a plain item; stocks: three servers, a sub-menu with the check mark.
    ASSERT_EQ(menu.getMenuItemCount(), 5);
    EXPECT_EQ(menu.getMenuString(0, plat::MF_BYPOSITION), "连接期货主站1");
    EXPECT_EQ(menu.getMenuItemId(0), 2);
    EXPECT_EQ(menu.getMenuString(1, plat::MF_BYPOSITION), "行情主站1 没有连接");
    plat::Menu* sub = menu.getSubMenu(1);
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(sub->getMenuItemCount(), 3);
    EXPECT_EQ(sub->getMenuString(0, plat::MF_BYPOSITION), "连接行情主站1");
    EXPECT_EQ(sub->getMenuItemId(1), 0x1011);
    EXPECT_EQ(menu.getMenuItemId(3), int(kCmdCommSettings));
    EXPECT_EQ(m.GetConnectionStatusText(), "期货主站1：断开\r\n行情主站1：断开");
}

TEST(RequestKindTest, KindBitsAndRequestKinds)
{
    std::uint8_t header[28] = {};
    header[3] = 0x07;
    SetRequestServerKind(header, 28, 0x0107);
    EXPECT_EQ(header[3], 0x17);
    SetRequestServerKind(header, 28, 0x0103);
    EXPECT_EQ(header[3], 0x03);
    header[3] = 0x07;
    SetRequestServerKind(header, 27, 0x0107);
    EXPECT_EQ(header[3], 0x07);

    std::uint8_t request[28] = {};
    EXPECT_EQ(GetRequestServerKind(request, 27), -1);
    request[0] = 0xFE;
    request[1] = 0x8F;
    EXPECT_EQ(GetRequestServerKind(request, 28), -1);
    request[3] = 2 << 2;
    EXPECT_EQ(GetRequestServerKind(request, 28), 2);
    request[0] = 0x01;
    request[1] = 0x02;
    request[3] = 0;
    request[kReqCodes + 1] = 0x40; // a futures code in the first entry
    EXPECT_EQ(GetRequestServerKind(request, 28), 2);
}

TEST(KindTablesTest, IndexesOutsideTheTableAndClears)
{
    EXPECT_EQ(IsKindServedByMask(2, 0x08), 1);
    EXPECT_EQ(IsKindServedByMask(3, 0xFF), 0);
    EXPECT_EQ(LoginServedMask(8, 5), 0);
    EXPECT_EQ(LoginServedMask(2, 0x08), 0x08);
    EXPECT_EQ(IsKindServedByLogin(2), 1);
    KindConnectedFlag(4, 1);
    LoginServedMask(-1, 0);
    EXPECT_EQ(IsKindConnected(4), 0);
    EXPECT_EQ(IsKindServedByLogin(2), 0);
}

} // namespace



namespace {

TEST(HostCallbacksTest, KindsAllocateAndFree)
{
    EXPECT_EQ(HostAllocate(0, kHostBytes), nullptr);
    auto* bytes = static_cast<std::uint8_t*>(HostAllocate(16, kHostBytes));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::count(bytes, bytes + 16, 0), 16);
    HostFree(bytes, kHostBytes);

    void* values = HostAllocate(3, kHostValueArray);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(HostValueArrayCount(values), 3);
    // A series holds the no-value marker until written, as the engine's own do.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(static_cast<formula::DoubleValue*>(values)[i].IsNoValue()) << i;
        EXPECT_EQ(static_cast<formula::DoubleValue*>(values)[i].handle, 0u) << i;
    }
    HostFree(values, kHostValueArray);
    EXPECT_EQ(HostAllocate(0, kHostValueArray), nullptr);

    std::vector<void*> blocks;
    void* block = HostAllocate(reinterpret_cast<std::uintptr_t>(&blocks), kHostBlock256);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0], block);
    HostFree(block, kHostBlock256);
    EXPECT_EQ(HostAllocate(0, kHostBlock256), nullptr);

    const std::string text = "文本";
    auto* copy = static_cast<std::string*>(HostAllocate(reinterpret_cast<std::uintptr_t>(&text), kHostStringCopy));
    EXPECT_EQ(*copy, text);
    HostFree(copy, kHostStringCopy);
    auto* empty = static_cast<std::string*>(HostAllocate(0, kHostStringCopy));
    EXPECT_TRUE(empty->empty());
    HostFree(empty, kHostStringCopy);
    // Kind 3 copies the engine's holder with its text and series.
    formula::HolderRecord holder;
    holder.number = 4.5;
    formula::HolderAttach(holder, &text);
    auto* held = static_cast<formula::HolderRecord*>(
        HostAllocate(reinterpret_cast<std::uintptr_t>(&holder), kHostSourceRecord));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->number, 4.5);
    ASSERT_NE(held->text, nullptr);
    EXPECT_NE(held->text, holder.text);
    EXPECT_EQ(*held->text, text);
    ::HostFree(held, kHostSourceRecord);
    formula::HolderReleaseAll(holder);
    auto* blank = static_cast<formula::HolderRecord*>(HostAllocate(0, kHostSourceRecord));
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->text, nullptr);
    ::HostFree(blank, kHostSourceRecord);
    EXPECT_EQ(HostAllocate(1, 9), nullptr);
    int untouched = 5;
    HostFree(&untouched, 9);
    EXPECT_EQ(untouched, 5);
}

// The formula library's own pair and the program's are one: each frees what the other made.
TEST(HostCallbacksTest, TheLibrarysOwnPairFreesWhatTheProgramMade)
{
    struct Case {
        int kind;
        std::uintptr_t argument;
    };
    std::vector<void*> blocks;
    const std::string text = "公式";
    const Case cases[] = {
        {kHostBytes, 12},
        {kHostBlock256, reinterpret_cast<std::uintptr_t>(&blocks)},
        {kHostPointerList, reinterpret_cast<std::uintptr_t>(&blocks)},
        {kHostSourceRecord, 0},
        {kHostValueArray, 5},
        {kHostEmptyString, 0},
        {kHostStringCopy, reinterpret_cast<std::uintptr_t>(&text)},
    };
    for (const Case& c : cases) {
        void* made = HostAllocate(c.argument, c.kind);
        ASSERT_NE(made, nullptr) << c.kind;
        formula::DefaultHostFree(made, c.kind);
        void* own = formula::DefaultHostAlloc(c.argument, c.kind);
        ASSERT_NE(own, nullptr) << c.kind;
        if (c.kind == kHostValueArray) {
            EXPECT_EQ(HostValueArrayCount(own), 5);
        }
        ::HostFree(own, c.kind);
    }
    EXPECT_EQ(blocks.size(), 4u);
    // The list record is 28 zero bytes, not an object of the program's.
    EXPECT_EQ(HostAllocate(0, kHostPointerList), nullptr);
    EXPECT_EQ(formula::DefaultHostAlloc(0, kHostBlock256), nullptr);
}

} // namespace

namespace {

TEST_F(CommDataManagerTest, WindowTimersTickOnTheUiThread)
{
    WriteServers();
    SetCommWatchdogTimers(nullptr);
    CCommDataManager& m = Make(1);
    m.OpenMarketConnections(kWindow, 1, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(m.FindOwner(1)->timerId, 0u);
    for (int i = 0; i < 30 && s_fake.calls("OstConnect") == 0; ++i)
        plat::App::processEvents(100);
    EXPECT_EQ(s_fake.calls("OstConnect"), 1);
    m.CloseAllConnections();
}

// The first connection of the start-up is tried as soon as the watchdog starts, not one watchdog
// period (a second) later.
TEST_F(CommDataManagerTest, TheFirstWatchdogTickComesAtOnce)
{
    WriteServers();
    SetCommWatchdogTimers(nullptr);
    CCommDataManager& m = Make(1);
    m.OpenMarketConnections(kWindow, 1, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(m.FindOwner(1)->timerId, 0u);
    for (int i = 0; i < 20 && s_fake.calls("OstConnect") == 0; ++i)
        plat::App::processEvents(0);
    EXPECT_EQ(s_fake.calls("OstConnect"), 1);
    m.CloseAllConnections();
}

// The session's start connects before it returns, not on the event loop's next pass, and the
// posted first tick then finds its work done: it neither connects again nor counts down.
TEST_F(CommDataManagerTest, StartingTheKeepAliveNowConnectsBeforeReturning)
{
    WriteServers();
    SetCommWatchdogTimers(nullptr);
    CCommDataManager& m = Make(0);  // as the program's first frame opens them: no watchdog yet
    m.OpenMarketConnections(kWindow, 1, 1, 1, 1, 1, 1, 0);
    CommThreadData* stocks = m.FindOwner(1);
    ASSERT_NE(stocks, nullptr);
    ASSERT_EQ(stocks->timerId, 0u);
    ASSERT_EQ(s_fake.calls("OstConnect"), 0);

    m.StartKeepAliveNow();
    EXPECT_NE(stocks->timerId, 0u);
    EXPECT_EQ(s_fake.calls("OstConnect"), 1) << "only the stocks have a server";
    EXPECT_EQ(stocks->firstReconnectDone, 1);
    EXPECT_EQ(stocks->countdown, 3);

    for (int i = 0; i < 20; ++i)
        plat::App::processEvents(0);
    EXPECT_EQ(s_fake.calls("OstConnect"), 1);
    EXPECT_EQ(stocks->countdown, 3) << "the posted first tick ran again";
    m.CloseAllConnections();
}

// A watchdog started again before its first tick ran gets one first tick, and one stopped
// before it gets none.
TEST_F(CommDataManagerTest, EachStartedWatchdogTicksFirstOnce)
{
    WriteServers();
    SetCommWatchdogTimers(nullptr);
    CCommDataManager& m = Make(0);
    m.OpenMarketConnections(kWindow, 1, 0, 0, 0, 0, 0, 0);
    CommThreadData* stocks = m.FindOwner(1);
    ASSERT_NE(stocks, nullptr);
    struct Case {
        const char* what;
        int starts;
        bool stopAfter;
        int connects;
        int countdown;  // 3 after the connect; a second first tick would have counted it down
    } cases[] = {
        {"started once", 1, false, 1, 3},
        {"started twice before the loop ran", 2, false, 1, 3},
        {"stopped before the loop ran", 1, true, 0, 0},
    };
    for (const Case& c : cases) {
        s_fake.reset();
        stocks->firstReconnectDone = 0;
        stocks->countdown = 0;
        for (int i = 0; i < c.starts; ++i)
            stocks->EnableKeepAlive(true);
        if (c.stopAfter)
            stocks->EnableKeepAlive(false);
        for (int i = 0; i < 20; ++i)
            plat::App::processEvents(0);
        EXPECT_EQ(s_fake.calls("OstConnect"), c.connects) << c.what;
        EXPECT_EQ(stocks->countdown, c.countdown) << c.what;
        stocks->EnableKeepAlive(false);
        if (stocks->connection->handle != 0)
            stocks->connection->Disconnect();
    }
    m.CloseAllConnections();
}

// The program's watchdogs share one window timer: a terminal at rest wakes once a second for all
// of its connections, and each watchdog still counts its ticks as with a timer of its own, so a
// link that stops answering is caught in the same time.
TEST_F(CommDataManagerTest, TheWatchdogsShareOneWindowTimer)
{
    struct SimulatedTimers {
        SimulatedTimers() { plat::test::useSimulatedTimers(true); }
        ~SimulatedTimers() { plat::test::useSimulatedTimers(false); }
    } simulated;
    WriteServers();
    SetCommWatchdogTimers(nullptr);
    CCommDataManager& m = Make(1);
    m.OpenMarketConnections(kWindow, 1, 1, 1, 1, 1, 1, 0);
    const auto running = std::count_if(m.Owners().begin(), m.Owners().end(), [](const auto& o) { return o->timerId != 0; });
    ASSERT_GE(running, 3);
    for (int i = 0; i < 20 && s_fake.calls("OstConnect") == 0; ++i)
        plat::App::processEvents(0);
    ASSERT_EQ(s_fake.calls("OstConnect"), 1) << "the first tick comes at once, only the stocks have a server";
    CommConnection* conn = m.GetConnection(1);
    ASSERT_NE(conn, nullptr);

    // Three ticks count down, the fourth sees the attempt under way: one timer message each.
    EXPECT_EQ(plat::test::advanceSimulatedTime(4000), 4);
    EXPECT_EQ(s_fake.calls("OstConnect"), 1);
    s_fake.setStatus(conn->handle, kCommStatusConnected);
    EXPECT_EQ(plat::test::advanceSimulatedTime(1000), 1);
    EXPECT_EQ(s_fake.calls("keepalive"), 1);
    EXPECT_EQ(plat::test::advanceSimulatedTime(10000), 10);
    EXPECT_EQ(s_fake.calls("keepalive"), 1);
    EXPECT_EQ(plat::test::advanceSimulatedTime(1000), 1);
    EXPECT_EQ(s_fake.calls("keepalive"), 2);

    // A watchdog started later joins the same timer.
    CommThreadData* futures = m.FindOwner(2);
    ASSERT_NE(futures, nullptr);
    ASSERT_NE(futures->EnableKeepAlive(true), 0u);
    plat::App::processEvents(0);

    // The probe that cannot be sent, 11 s after the last one, drops the link and rotates.
    s_fake.setSendResult(0);
    EXPECT_EQ(plat::test::advanceSimulatedTime(10999), 10);
    EXPECT_EQ(s_fake.calls("OstDisconnect"), 0);
    EXPECT_EQ(plat::test::advanceSimulatedTime(1), 1);
    EXPECT_EQ(s_fake.calls("keepalive"), 3);
    EXPECT_EQ(s_fake.calls("OstDisconnect"), 1);
    EXPECT_EQ(s_fake.calls("OstConnect"), 2);
    EXPECT_EQ(AddressOf(conn->handle), "127.0.0.1:7002");

    // The last watchdog stopped stops the timer.
    m.CloseAllConnections();
    EXPECT_EQ(plat::test::advanceSimulatedTime(5000), 0);
}

TEST_F(CommDataManagerTest, LoginEntryConnectStoresTheServerAfterTheFirstConnect)
{
    WriteServers();
    CCommDataManager& m = Make(0);
    m.OpenMarketConnections(kWindow, 1, 0, 0, 0, 0, 0, 0);
    CommConnection* conn = m.GetConnection(1);
    std::uint8_t entry[kLoginEntrySize] = {};
    std::memcpy(entry + kLoginEntryUser, "me", 2);
    std::memcpy(entry + kLoginEntryAddress, "127.0.0.9", 9);
    entry[kLoginEntryPort] = 0x59; // 7001 + 512 = 0x1D59
    entry[kLoginEntryPort + 1] = 0x1D;
    ASSERT_EQ(ConnectWithLoginEntry(conn, entry), 1);
    EXPECT_EQ(AddressOf(conn->handle), "127.0.0.9:7513");
    EXPECT_EQ(CommSiteRecord().U8(CommSiteInfo::kExplicitLogin), 1);
    RecordingNotify notify;
    CommEventRecord connected;
    connected.handle = conn->handle;
    connected.event = kCommEventConnected;
    m.OnCommMessage(&notify, 0, reinterpret_cast<plat::LParam>(&connected));
    CommConnectInfo stored;
    ASSERT_TRUE(CKtConfigBase().ReadServerInfo("行情主站1", stored, 1, Ini()));
    EXPECT_EQ(stored.Address(), "127.0.0.9");
    EXPECT_EQ(stored.RawText(CommConnectInfo::kUser, 64), "me");
    EXPECT_EQ(conn->block.I16(CommConnectInfo::kStoreOnConnect), 0);

    // Toggling a live connection disconnects it; toggling again connects and starts its watchdog.
    s_fake.setStatus(conn->handle, kCommStatusConnected);
    m.ToggleConnection(1);
    EXPECT_EQ(conn->handle, 0);
    EXPECT_EQ(s_fake.calls("OstDisconnect"), 1);
    m.ToggleConnection(1);
    EXPECT_NE(conn->handle, 0);
    EXPECT_EQ(m.FindOwner(1)->countdown, 3);
}

} // namespace

namespace {

TEST_F(CommDataManagerTest, SecondaryManagerTakesItsHandleFromTheConnectEvent)
{
    WriteServers();
    CCommDataManager& m = Make(1);
    m.OpenMarketConnections(kWindow, 1, 0, 0, 0, 0, 0, 1);
    EXPECT_EQ(s_fake.calls("OstCommInit"), 0) << "a dialog's connection loads no server";
    EXPECT_TRUE(timers.active.empty()) << "and starts no watchdog by itself";
    CommConnection* conn = m.GetConnection(1);
    ASSERT_NE(conn, nullptr);
    EXPECT_EQ(conn->block.Port(), 0);

    CommEventRecord connected;
    connected.handle = 5150;
    connected.event = kCommEventConnected;
    connected.kind = 1;
    RecordingNotify notify;
    plat::LParam result = 0;
    std::thread([&] { result = m.OnCommMessage(&notify, 0, reinterpret_cast<plat::LParam>(&connected)); }).join();
    EXPECT_EQ(result, 7) << "a secondary manager serves any thread";
    EXPECT_EQ(conn->handle, 5150);
    EXPECT_EQ(connected.kind, 0x0102);
    EXPECT_EQ(IsKindConnected(1), 0) << "only the main manager keeps the kind table";

    // The session is up while the dialog's own link of the kind closes: the table keeps it.
    KindConnectedFlag(1, 1);
    ASSERT_EQ(conn->Connect(), 1);
    s_fake.setStatus(conn->handle, kCommStatusConnected);
    m.DisconnectKind(1);
    EXPECT_EQ(s_fake.calls("OstDisconnect"), 1) << "the dialog's link went";
    EXPECT_EQ(IsKindConnected(1), 1) << "the session's connection stands";
}

} // namespace
