// Sessions against the stand-in quote server on a free loopback port: login, quotes, timing
// tests, refusal, closes, marker numbers, login variants and the second login protocol.
#include "comm/core/KtCommunication.h"
#include "comm/core/SessionTestSupport.h"
#include "platform/base/Time.h"
#include "tools/quoteserver/QuoteServer.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>

#include <gtest/gtest.h>

namespace {

using namespace tesseltest;

CommConnectInfo ServerBlock(const EventWindow& window, std::uint16_t port, std::uint32_t flags,
                            const std::string& user = "demo", const std::string& password = "demo")
{
    CommConnectInfo block = MakeBlock("127.0.0.1", port);
    flags |= kCommFlagOwnLogin;
    block.SetU16(CommConnectInfo::kFlags, std::uint16_t(flags));
    block.SetU16(CommConnectInfo::kFlagsHigh + 2, std::uint16_t(flags >> 16));
    block.SetU32(CommConnectInfo::kWindow, window.id());
    block.SetRawText(CommConnectInfo::kUser, CommConnectInfo::kUserWidth, user);
    block.SetRawText(CommConnectInfo::kPassword, CommConnectInfo::kPasswordWidth, password);
    return block;
}

std::vector<std::uint8_t> Request(std::uint16_t type, std::size_t size)
{
    std::vector<std::uint8_t> r(size, 0);
    CommPutU16(r.data(), type);
    for (std::size_t i = 20; i < size; ++i)
        r[i] = std::uint8_t(i % 3);
    return r;
}

int Send(CKtCommunication& comm, std::uint32_t handle, const std::vector<std::uint8_t>& bytes)
{
    CommSendRecord record;
    record.data = bytes.data();
    record.length = std::int32_t(bytes.size());
    return comm.SendRecord(handle, &record, 0);
}

const EventWindow::Event* DataOfType(const EventWindow& w, std::uint16_t type)
{
    for (const auto& e : w.events) {
        if (e.words.size() > 4 && e.words[2] == kCommEventData && e.words[4] == 4 && e.data.size() >= 2 &&
            CommGetU16(e.data.data()) == type)
            return &e;
    }
    return nullptr;
}

struct Served {
    explicit Served(quoteserver::Options options = {}) : server(std::move(options))
    {
        EXPECT_TRUE(server.Start());
    }
    quoteserver::Server server;
};

TEST(QuoteServerEndToEnd, LoginQuotesTimingAndDisconnect)
{
    Served s;
    EventWindow window;
    CKtCommunication comm;
    CommConnectInfo block = ServerBlock(window, s.server.Port(), kCommFlagInflate);
    ASSERT_EQ(comm.Connect(&block, 0, nullptr, nullptr, 0), 1);
    const std::uint32_t handle = CommHandleWord(block);
    ASSERT_NE(handle, 0u);
    ASSERT_TRUE(PumpUntil([&] { return window.Find(kCommEventConnected) || window.Find(kCommEventFailed); }));
    ASSERT_EQ(window.Codes(), (std::vector<int>{1, 4}));
    EXPECT_EQ(window.events[0].words[1], std::int32_t(handle));
    EXPECT_EQ(comm.GetConnectStatus(handle), 3);
    EXPECT_EQ(comm.IsConnect(handle), 1);

    // What the server saw of the login.
    const auto seen = s.server.Received();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].marker, "0419");
    const auto& login = seen[0].payload;
    ASSERT_EQ(login.size(), 220u);
    EXPECT_EQ(CommGetU16(login.data()), 0x0102);
    EXPECT_EQ(std::uint32_t(CommGetI32(login.data() + 4)), 0x7F200130u);
    EXPECT_EQ(CommGetU16(login.data() + 16), 25);
    EXPECT_EQ(CommGetU16(login.data() + 18), 0x0208);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(login.data() + 84), 32),
              quoteserver::Server::Encipher("demo", "QUIVERTA"));
    EXPECT_EQ(s.server.Logins(), 1);

    // A timing test comes back with the server's times.
    std::vector<std::uint8_t> test = Request(0x0904, 20);
    CommPutI32(test.data() + 4, 4);
    CommPutI32(test.data() + 8, 1234);
    EXPECT_GE(Send(comm, handle, test), 1);
    ASSERT_TRUE(PumpUntil([&] { return DataOfType(window, 0x0904) != nullptr; }));
    const auto* answer = DataOfType(window, 0x0904);
    ASSERT_GE(answer->data.size(), 32u);
    EXPECT_EQ(CommGetI32(answer->data.data() + 8), 1234);
    EXPECT_LE(CommGetI32(answer->data.data() + 20), CommGetI32(answer->data.data() + 24));
    EXPECT_EQ(answer->words[0], 36);
    EXPECT_EQ(answer->words[4], 4);

    // A quote request: the answer came compressed and is delivered inflated; a long request
    // goes compressed.
    EXPECT_GE(Send(comm, handle, Request(0x0201, 149)), 1);
    ASSERT_TRUE(PumpUntil([&] { return DataOfType(window, 0x0201) != nullptr; }));
    EXPECT_EQ(DataOfType(window, 0x0201)->data.size(), 500u);
    const auto after = s.server.Received();
    ASSERT_GE(after.size(), 3u);
    EXPECT_TRUE(after[2].compressed);
    EXPECT_EQ(after[2].payload, Request(0x0201, 149));
    EXPECT_FALSE(after[1].compressed);

    EXPECT_EQ(comm.Disconnect(handle), 0);
    EXPECT_EQ(comm.GetConnectStatus(handle), -1);
    ASSERT_TRUE(PumpUntil([&] { return window.Find(kCommEventClosed) != nullptr; }));
    EXPECT_EQ(window.Find(kCommEventClosed)->words[4], 0);
}

// The text of the file answer (0x0505) named `name` that the pushing stand-in sends after the
// login unasked, as the frame keeps it: the name at 224, the length at 416, the text from 420.
std::string FileSentAfterTheLogin(const char* name)
{
    quoteserver::Options options;
    options.push = true;
    Served s(options);
    EventWindow window;
    CKtCommunication comm;
    CommConnectInfo block = ServerBlock(window, s.server.Port(), kCommFlagInflate);
    EXPECT_EQ(comm.Connect(&block, 0, nullptr, nullptr, 0), 1);
    const std::uint32_t handle = CommHandleWord(block);
    std::string text;
    const bool sent = PumpUntil([&] {
        for (const auto& e : window.events)
            if (e.data.size() >= 420 && CommGetU16(e.data.data()) == 0x0505 &&
                std::string(reinterpret_cast<const char*>(e.data.data() + 224)) == name) {
                const std::int32_t length = CommGetI32(e.data.data() + 416);
                EXPECT_EQ(e.data.size(), 420u + std::size_t(length)) << name;
                text.assign(reinterpret_cast<const char*>(e.data.data() + 420), e.data.size() - 420);
                return true;
            }
        return false;
    });
    EXPECT_TRUE(sent) << name;
    comm.Disconnect(handle);
    return text;
}

// The news ticker's lines file (dynnews.ini) and the Hong Kong broker seats (broker.ini, for the
// settings folder: every broker with its names and a seat range) come after the login unasked.
TEST(QuoteServerEndToEnd, TheTickersNewsAndTheBrokerSeatFilesComeAfterTheLogin)
{
    const std::string news = FileSentAfterTheLogin("dynnews.ini");
    EXPECT_NE(news.find("[1]\r\ntitle="), std::string::npos) << news;
    EXPECT_NE(news.find("[2]\r\n"), std::string::npos) << news;
    const std::string brokers = FileSentAfterTheLogin("broker.ini");
    for (const char* part : {"[BROKER]\r\nNUM=", "[DETAIL]\r\n", "NC0=", "NE0=", "CS0=", "CE0="})
        EXPECT_NE(brokers.find(part), std::string::npos) << part << " in " << brokers;
}

// With --alarm-text the stand-in pushes one alarm-text list (0x0A07) to a client, once it asks
// quotes of an instrument (one it knows, so the line can name it), and never again.
TEST(QuoteServerEndToEnd, AnAlarmTextListComesOnceAfterTheFirstQuoteAsk)
{
    quoteserver::Options options;
    options.alarmText = true;
    Served s(options);
    EventWindow window;
    CKtCommunication comm;
    CommConnectInfo block = ServerBlock(window, s.server.Port(), kCommFlagInflate);
    ASSERT_EQ(comm.Connect(&block, 0, nullptr, nullptr, 0), 1);
    const std::uint32_t handle = CommHandleWord(block);
    ASSERT_TRUE(PumpUntil([&] { return window.Find(kCommEventConnected) != nullptr; }));
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(DataOfType(window, quoteserver::kAlarmTextType), nullptr) << "nothing asked, nothing to name";

    const std::uint8_t code[8] = {0x01, 0x11, '6', '0', '0', '0', '0', '0'};
    std::vector<std::uint8_t> ask(28, 0);
    CommPutU16(ask.data(), 0x0201);
    ask[16] = 1;
    std::memcpy(ask.data() + 20, code, 8);
    for (int i = 0; i < 2; ++i) EXPECT_GE(Send(comm, handle, ask), 1);
    ASSERT_TRUE(PumpUntil([&] { return DataOfType(window, quoteserver::kAlarmTextType) != nullptr; }));
    PumpUntil([] { return false; }, 200);
    int lists = 0;
    for (const auto& e : window.events)
        if (e.data.size() >= 2 && CommGetU16(e.data.data()) == quoteserver::kAlarmTextType) ++lists;
    EXPECT_EQ(lists, 1);

    const std::vector<std::uint8_t>& list = DataOfType(window, quoteserver::kAlarmTextType)->data;
    ASSERT_GE(list.size(), 24u + 8u + 144u);
    EXPECT_EQ(CommGetU16(list.data() + 18), 1u);
    EXPECT_EQ(CommGetI32(list.data() + 20), 8 + 144);
    EXPECT_EQ(CommGetI32(list.data() + 24), 1);
    EXPECT_EQ(CommGetI32(list.data() + 28), 144);
    EXPECT_EQ(std::memcmp(list.data() + 32, code, 8), 0);
    // The condition (GBK "股价上破预警价") and the instrument's price with two decimals.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(list.data() + 32 + 8)),
              "\xB9\xC9\xBC\xDB\xC9\xCF\xC6\xC6\xD4\xA4\xBE\xAF\xBC\xDB");
    const std::string price(reinterpret_cast<const char*>(list.data() + 32 + 104));
    EXPECT_GT(std::atof(price.c_str()), 1.0) << price;
    EXPECT_EQ(price.size() - price.find('.'), 3u) << price;
    comm.Disconnect(handle);
}

TEST(QuoteServerEndToEnd, HostNameIsLookedUpFirst)
{
    Served s;
    EventWindow window;
    CKtCommunication comm;
    CommConnectInfo block = ServerBlock(window, s.server.Port(), 0);
    block.SetRawText(CommConnectInfo::kAddress, CommConnectInfo::kAddressWidth, "localhost");
    ASSERT_EQ(comm.Connect(&block, 0, nullptr, nullptr, 0), 1);
    EXPECT_EQ(comm.GetConnectStatus(CommHandleWord(block)), 2);
    ASSERT_TRUE(PumpUntil([&] { return window.Find(kCommEventConnected) != nullptr; }, 10000));
    EXPECT_EQ(window.Codes(), (std::vector<int>{1, 4}));
}

// A near server: the login is on its way when the connect returns, before the caller's loop
// runs again (the start goes on for a while after it opens the session's connection); the
// connected event still comes from the loop, with the login's answer.
TEST(QuoteServerEndToEnd, TheLoginGoesOutWithinTheConnectToANearServer)
{
    Served s;
    EventWindow window;
    CKtCommunication comm;
    CommConnectInfo block = ServerBlock(window, s.server.Port(), kCommFlagInflate);
    ASSERT_EQ(comm.Connect(&block, 0, nullptr, nullptr, 0), 1);
    EXPECT_EQ(window.Codes(), (std::vector<int>{1}));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (s.server.Received().empty() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(s.server.Received().size(), 1u) << "the login waited for the loop";
    EXPECT_EQ(CommGetU16(s.server.Received()[0].payload.data()), 0x0102);
    EXPECT_EQ(window.Codes(), (std::vector<int>{1}));
    ASSERT_TRUE(PumpUntil([&] { return window.Find(kCommEventConnected) || window.Find(kCommEventFailed); }));
    EXPECT_EQ(window.Codes(), (std::vector<int>{1, 4}));
    EXPECT_EQ(s.server.Logins(), 1);
}

TEST(QuoteServerEndToEnd, RefusedUser)
{
    quoteserver::Options options;
    options.refuse = "demo";
    Served s(options);
    EventWindow window;
    CKtCommunication comm;
    CommConnectInfo block = ServerBlock(window, s.server.Port(), 0);
    ASSERT_EQ(comm.Connect(&block, 0, nullptr, nullptr, 0), 1);
    ASSERT_TRUE(PumpUntil([&] { return window.Find(kCommEventFailed) != nullptr; }));
    const auto* failed = window.Find(kCommEventFailed);
    EXPECT_EQ(failed->words[4], 1);
    EXPECT_EQ(failed->text, "user demo is refused");
    EXPECT_EQ(comm.GetConnectStatus(CommHandleWord(block)), 0);
    ASSERT_TRUE(PumpUntil([&] { return window.Find(kCommEventClosed) != nullptr; }));
}

TEST(QuoteServerEndToEnd, ServerCloseIsReasonOne)
{
    Served s;
    EventWindow window;
    CKtCommunication comm;
    CommConnectInfo block = ServerBlock(window, s.server.Port(), 0);
    ASSERT_EQ(comm.Connect(&block, 0, nullptr, nullptr, 0), 1);
    ASSERT_TRUE(PumpUntil([&] { return window.Find(kCommEventConnected) != nullptr; }));
    s.server.DropClients();
    ASSERT_TRUE(PumpUntil([&] { return window.Find(kCommEventClosed) != nullptr; }));
    EXPECT_EQ(window.Find(kCommEventClosed)->words[4], 1);
    EXPECT_EQ(comm.GetConnectStatus(CommHandleWord(block)), 0);
}

TEST(QuoteServerEndToEnd, MarkerNumberAndLoginVariants)
{
    struct Case {
        std::uint32_t flags;
        std::uint16_t loginFlags;
        const char* marker;
    } cases[] = {{kCommFlagFrameMarker, 0x0208, "0007"},
                 {kCommFlagLoginVariant, 0x0608, "0419"},
                 {kCommFlagLoginVariant2, 0x0202, "0419"}};
    for (const auto& c : cases) {
        Served s;
        EventWindow window;
        CKtCommunication comm;
        CommConnectInfo block = ServerBlock(window, s.server.Port(), c.flags);
        block.SetI32(CommConnectInfo::kFrameMarker, 7);
        ASSERT_EQ(comm.Connect(&block, 0, nullptr, nullptr, 0), 1);
        ASSERT_TRUE(PumpUntil([&] { return window.Find(kCommEventConnected) || window.Find(kCommEventFailed); }));
        EXPECT_NE(window.Find(kCommEventConnected), nullptr) << c.flags;
        const auto seen = s.server.Received();
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen[0].marker, c.marker) << c.flags;
        EXPECT_EQ(CommGetU16(seen[0].payload.data() + 18), c.loginFlags) << c.flags;
        if (c.flags & kCommFlagLoginVariant2) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(seen[0].payload.data() + 84)), "demo");
        }
    }
}

TEST(QuoteServerEndToEnd, SecondLoginProtocol)
{
    CSession::SetConnectionHook([](CExSession& connection) {
        LoginSettings settings = LoginSettings::FromLibrary();
        settings.secondProtocol = 1;
        connection.SetLoginSettings(settings);
    });
    for (int error : {0, 5}) {
        quoteserver::Options options;
        options.secondErrno = error;
        Served s(options);
        EventWindow window;
        CSession session(window.id(), window.message);
        SessionOpenParams params;
        params.address = "127.0.0.1";
        params.port = s.server.Port();
        params.user = "demo";
        params.password = "demo";
        params.handle = 9;
        params.extraLogin = std::vector<std::uint8_t>(10, 'x');
        params.extraLoginLength = 10;
        ASSERT_TRUE(session.Open(params));
        if (error == 0) {
            ASSERT_TRUE(PumpUntil([&] { return window.Find(kCommEventConnected) != nullptr; }));
            EXPECT_EQ(session.GetConnectStatus(), 3);
        } else {
            ASSERT_TRUE(PumpUntil([&] { return !s.server.Received().empty(); }));
            PumpUntil([] { return false; }, 300);
            EXPECT_EQ(session.GetConnectStatus(), 1);
        }
        const auto seen = s.server.Received();
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen[0].marker, "");
        EXPECT_EQ(seen[0].payload.size(), 68u);
        EXPECT_EQ(seen.size(), error == 0 ? 2u : 1u);
    }
    CSession::SetConnectionHook(nullptr);
}

}  // namespace

namespace quoteserverendtoend_push {

using namespace tesseltest;

// The codes of a grid's last quote list come back as a 0x0A01 push each second, their latest
// prices moving from one push to the next.
TEST(QuoteServerEndToEnd, TheLastAskedCodesArePushedEachSecond)
{
    Served s;
    EventWindow window;
    CKtCommunication comm;
    CommConnectInfo block = ServerBlock(window, s.server.Port(), kCommFlagInflate);
    ASSERT_EQ(comm.Connect(&block, 0, nullptr, nullptr, 0), 1);
    const std::uint32_t handle = CommHandleWord(block);
    ASSERT_TRUE(PumpUntil([&] { return window.Find(kCommEventConnected) != nullptr; }));

    std::vector<std::uint8_t> list(20 + 3 * 8, 0);
    CommPutU16(list.data(), 0x0E05);
    CommPutU16(list.data() + 16, 3);
    CommPutU16(list.data() + 28, 0x1101);  // slot 0 stays empty, as the grid's header row
    std::memcpy(list.data() + 30, "600000", 6);
    CommPutU16(list.data() + 36, 0x1201);
    std::memcpy(list.data() + 38, "000001", 6);
    ASSERT_GE(Send(comm, handle, list), 1);

    auto pushes = [&] {
        std::vector<const EventWindow::Event*> found;
        for (const auto& e : window.events)
            if (e.words.size() > 4 && e.words[2] == kCommEventData && e.data.size() >= 20 &&
                CommGetU16(e.data.data()) == 0x0A01)
                found.push_back(&e);
        return found;
    };
    // The stand-in pushes an asked instrument when its price changes, at a market's pace (every
    // few seconds each): a push holds the asked codes that changed, never others, never a burst.
    const std::uint64_t start = plat::tickCount();
    ASSERT_TRUE(PumpUntil([&] { return pushes().size() >= 3; }, 30000));
    EXPECT_GE(plat::tickCount() - start, 1900u);
    const auto found = pushes();
    std::map<std::string, std::vector<std::uint8_t>> lastOf;
    bool moved = false;
    for (const EventWindow::Event* push : found) {
        const std::vector<std::uint8_t>& p = push->data;
        const std::int32_t count = CommGetI32(p.data() + 16);
        ASSERT_GE(count, 1);
        ASSERT_LE(count, 2);
        ASSERT_EQ(p.size(), 20u + std::size_t(count) * (32u + 112u));
        for (std::int32_t r = 0; r < count; ++r) {
            const std::uint8_t* record = p.data() + 20 + std::size_t(r) * 144;
            const std::uint16_t market = CommGetU16(record);
            const std::string code(reinterpret_cast<const char*>(record + 2), 6);
            EXPECT_TRUE((market == 0x1101 && code == "600000") || (market == 0x1201 && code == "000001")) << code;
            const std::vector<std::uint8_t> last(record + 32, record + 144);
            const auto seen = lastOf.find(code);
            if (seen != lastOf.end() && seen->second != last) moved = true;
            lastOf[code] = last;
        }
    }
    // Three pushes of two codes: one code came twice at least, with other figures.
    EXPECT_TRUE(moved);
    EXPECT_EQ(comm.Disconnect(handle), 0);
}

}  // namespace quoteserverendtoend_push
