// The connection manager over the built communication library against the stand-in quote
// server on a free loopback port: connect, login, a timing test, refusal and both kinds of close.
#include "CommTestSupport.h"

#include "data/comm/CommDataManager.h"
#include "platform/base/Time.h"
#include "platform/ui/Window.h"
#include "tools/quoteserver/QuoteServer.h"

#include <cstring>
#include <functional>

using namespace commtest;

namespace {

// What a record showed while it was handled: its int32 words and the bytes or text behind it.
struct Seen {
    std::vector<std::int32_t> words;
    std::vector<std::uint8_t> data;
    std::string text;
};

class KeepingNotify : public CCommDataNotify {
public:
    plat::LParam OnQuoteEvent(plat::WParam w, plat::LParam l) override
    {
        if (w != 0 || l == 0)
            return 0;
        const auto* record = reinterpret_cast<const CommEventRecord*>(l);
        Seen seen;
        const std::int32_t* words = &record->size;
        const int count = record->event == kCommEventFailed ? 5 : record->event == kCommEventConnected ? 6 : 8;
        seen.words.assign(words, words + std::min(count, int(record->size / 4)));
        if (record->event == kCommEventFailed) {
            const auto* failed = reinterpret_cast<const CommFailedEventRecord*>(l);
            if (failed->text)
                seen.text = plat::fromGbk(failed->text);
        } else if (record->event == kCommEventData && record->data && record->received > 0) {
            const auto* bytes = static_cast<const std::uint8_t*>(record->data);
            seen.data.assign(bytes, bytes + record->received);
        }
        events.push_back(seen);
        return 1;
    }
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const auto& e : events)
            codes.push_back(e.words.at(2));
        return codes;
    }
    const Seen* Find(int code, int subKind = -1) const
    {
        for (const auto& e : events) {
            if (e.words.at(2) == code && (subKind < 0 || (e.words.size() > 4 && e.words[4] == subKind)))
                return &e;
        }
        return nullptr;
    }
    std::vector<Seen> events;
};

// The main frame's part: the library's messages go to the manager.
class FrameWindow : public plat::Window {
public:
    FrameWindow(CCommDataManager*& manager, CCommDataNotify& notify) : manager_(manager), notify_(notify)
    {
        plat::CreateParams p;
        p.className = "CommEndToEndFrame";
        p.style = plat::WS_POPUP;
        p.rect = plat::Rect{0, 0, 20, 20};
        create(p);
        message_ = plat::registerMessage(kCommDataMessageName);
    }
    // Every event the window was given, the ones the manager passes over included.
    std::vector<int> codes;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == message_ && w == 0 && l != 0)
            codes.push_back(reinterpret_cast<const CommEventRecord*>(l)->event);
        if (msg == message_ && manager_)
            return manager_->OnCommMessage(&notify_, w, l);
        return plat::Window::onMessage(msg, w, l);
    }

private:
    CCommDataManager*& manager_;
    CCommDataNotify& notify_;
    plat::MsgId message_ = 0;
};

bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    const std::uint64_t end = plat::tickCount() + std::uint64_t(timeoutMs);
    while (!done()) {
        if (plat::tickCount() > end)
            return false;
        plat::App::processEvents(10);
    }
    return true;
}

std::int32_t I32(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    std::int32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

class CommEndToEnd : public CommSuite {
protected:
    void SetUp() override
    {
        CommSuite::SetUp();
        // The built library lies beside the stand-in one, and the binding loads it from there.
        ASSERT_FALSE(CApiCommunication::IsLibraryLoaded());
        const std::string folder = s_dir + "built/";
        std::filesystem::create_directories(folder);
        // Copied once per process: a library an earlier test left mapped (the web library is
        // never unloaded) must not be overwritten in place under the loader.
        std::filesystem::copy_file(ORVEX_TESSEL_LIB, folder + kCommLibraryName,
                                   std::filesystem::copy_options::skip_existing);
        // The library's login page needs the web platform library, which this program doesn't
        // load; the rest of the platform it finds loaded already.
        std::filesystem::copy_file(ORVEX_PLAT_WEB_LIB,
                                   folder + std::filesystem::path(ORVEX_PLAT_WEB_LIB).filename().string(),
                                   std::filesystem::copy_options::skip_existing);
        SetCommLibraryFolder(folder);
    }
    void TearDown() override
    {
        held = nullptr;
        manager.reset();
        SetCommLibraryFolder({});
    }
    // One quote server, the stand-in's port, and the login the library takes from the site.
    void WriteStandIn(std::uint16_t port, const std::string& user)
    {
        WriteServer("行情主站1", "127.0.0.1", port);
        CommSiteInfo site;
        site.SetU8(CommSiteInfo::kKindSwitches, 1);
        site.SetRawText(CommSiteInfo::kUser, CommSiteInfo::kUserWidth, user);
        site.SetRawText(CommSiteInfo::kPassword, CommSiteInfo::kPasswordWidth, "demo");
        CKtConfigBase config;
        ASSERT_TRUE(config.WriteSiteInfo(site, Ini()));
        ASSERT_TRUE(config.SetCurrentServer("行情主站1", 1, Ini()));
    }
    CommConnection& Open()
    {
        manager = std::make_unique<CCommDataManager>();
        manager->SetAutoTimerFlag(0);
        held = manager.get();
        manager->OpenMarketConnections(window.id(), 1, 0, 0, 0, 0, 0, 0);
        CommConnection* conn = manager->GetConnection(1);
        EXPECT_NE(conn, nullptr);
        return *conn;
    }

    KeepingNotify notify;
    CCommDataManager* held = nullptr;
    FrameWindow window{held, notify};
    std::unique_ptr<CCommDataManager> manager;
};

TEST_F(CommEndToEnd, LogsInThroughTheManagerAndGetsATimingAnswer)
{
    quoteserver::Server server(quoteserver::Options{});
    ASSERT_TRUE(server.Start());
    WriteStandIn(server.Port(), "demo");
    CommConnection& conn = Open();
    ASSERT_EQ(conn.Connect(), 1);
    ASSERT_NE(conn.handle, 0);
    EXPECT_EQ(conn.block.I32(CommConnectInfo::kHandleOut), conn.handle);
    ASSERT_TRUE(PumpUntil([&] { return notify.Find(kCommEventConnected) || notify.Find(kCommEventFailed); }));
    EXPECT_EQ(window.codes, (std::vector<int>{kCommEventConnecting, kCommEventConnected}));
    // The connecting record is too short for the manager; the connected one reaches the frame.
    EXPECT_EQ(notify.Codes(), (std::vector<int>{kCommEventConnected}));
    EXPECT_EQ(notify.events[0].words[1], conn.handle);
    EXPECT_EQ(conn.GetConnectStatus(0), kCommStatusConnected);
    EXPECT_EQ(conn.IsConnected(), 1);
    EXPECT_EQ(IsKindConnected(1), 1);
    EXPECT_EQ(server.Logins(), 1);

    // A timing test comes back as a complete packet with the server's times.
    std::vector<std::uint8_t> test(20, 0);
    test[0] = 0x04;
    test[1] = 0x09;
    const std::int32_t sentAt = 1234;
    std::memcpy(test.data() + 8, &sentAt, 4);
    EXPECT_GE(conn.SendData(test.data(), int(test.size())), 1);
    const Seen* answer = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        for (const auto& e : notify.events)
            if (e.words[2] == kCommEventData && e.words[4] == 4 && e.data.size() >= 32 && e.data[0] == 0x04 &&
                e.data[1] == 0x09)
                answer = &e;
        return answer != nullptr;
    }));
    EXPECT_EQ(I32(answer->data, 8), sentAt);
    EXPECT_LE(I32(answer->data, 20), I32(answer->data, 24));

    // Closed on request: reason 0, and the manager forgot the handle.
    EXPECT_EQ(conn.Disconnect(), 0);
    EXPECT_EQ(conn.handle, 0);
    ASSERT_TRUE(PumpUntil([&] { return notify.Find(kCommEventClosed) != nullptr; }));
    EXPECT_EQ(notify.Find(kCommEventClosed)->words[4], 0);
}

TEST_F(CommEndToEnd, ServerCloseReleasesTheConnection)
{
    quoteserver::Server server(quoteserver::Options{});
    ASSERT_TRUE(server.Start());
    WriteStandIn(server.Port(), "demo");
    CommConnection& conn = Open();
    ASSERT_EQ(conn.Connect(), 1);
    ASSERT_TRUE(PumpUntil([&] { return conn.GetConnectStatus(0) == kCommStatusConnected; }));
    server.DropClients();
    ASSERT_TRUE(PumpUntil([&] { return notify.Find(kCommEventClosed) != nullptr; }));
    EXPECT_EQ(notify.Find(kCommEventClosed)->words[4], 1);
    EXPECT_EQ(conn.handle, 0) << "a close by the server releases the handle";
}

TEST_F(CommEndToEnd, RefusedLoginGivesItsReason)
{
    quoteserver::Options options;
    options.refuse = "banned";
    quoteserver::Server server(options);
    ASSERT_TRUE(server.Start());
    WriteStandIn(server.Port(), "banned");
    CommConnection& conn = Open();
    ASSERT_EQ(conn.Connect(), 1);
    ASSERT_TRUE(PumpUntil([&] { return notify.Find(kCommEventFailed) != nullptr; }));
    const Seen* failed = notify.Find(kCommEventFailed);
    EXPECT_EQ(failed->words[4], 1);
    EXPECT_EQ(failed->text, "user banned is refused");
    ASSERT_TRUE(PumpUntil([&] { return notify.Find(kCommEventClosed) != nullptr; }));
    EXPECT_EQ(notify.Find(kCommEventConnected), nullptr);
}

}  // namespace
