// The connection object over a scripted socket and a simulated clock: login, receiving, the
// send queue, the heartbeat, proxies and the second login protocol.
#include "comm/core/ExSession.h"
#include "comm/core/LoginPacket.h"
#include "comm/core/SecondLogin.h"
#include "comm/core/SessionTestSupport.h"
#include "common/FolderBuilder.h"
#include "common/RunLog.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/system/UserName.h"

#include <gtest/gtest.h>

namespace {

using namespace tesseltest;

CommBytes Str(const std::string& s) { return CommBytes(s.begin(), s.end()); }

CommBytes AcceptAnswer()
{
    CommBytes a(32, 0);
    CommPutU16(a.data(), 0x0102);
    CommPutI32(a.data() + 4, 1);
    return a;
}

CommBytes Payload(std::size_t size)
{
    CommBytes p(size);
    for (std::size_t i = 0; i < size; ++i)
        p[i] = std::uint8_t(i % 5);
    return p;
}

struct Rig;
std::size_t Completes(const Rig& rig);

struct Rig {
    EventWindow window;
    FakeSocket::Script script;
    CommConnectInfo block;
    std::unique_ptr<CExSession> s;

    explicit Rig(std::uint32_t flags = 0, std::optional<CommProxyRecord> proxy = {}, LoginSettings login = {},
                 std::vector<std::uint8_t> extra = {}, const std::string& address = "127.0.0.1")
    {
        if (login.key.empty()) {
            login.key = kLoginDefaultKey;
            login.account = kSecondLoginDefaultAccount;
            login.sn = kTextLoginDefaultSn;
            login.pw = kTextLoginDefaultPw;
        }
        s = std::make_unique<CExSession>(window.id(), window.message);
        s->SetSocketMaker([this](SessionSocket::Sink&) { return std::make_unique<FakeSocket>(script); });
        s->SetLoginSettings(login);
        block.SetI32(CommConnectInfo::kFrameMarker, 7);
        SessionOpenParams p;
        p.address = address;
        p.port = 8000;
        p.user = "demo";
        p.password = "demo";
        p.flags = flags;
        p.proxy = proxy;
        p.handle = 5;
        p.block = &block;
        p.extraLoginLength = int(extra.size());
        p.extraLogin = extra;
        EXPECT_TRUE(s->Start(p));
    }
    void Read(const CommBytes& bytes)
    {
        script.reads.push_back(bytes);
        s->OnReceive();
    }
    void LogIn()
    {
        s->OnConnect(true);
        Read(FrameOf("0419", AcceptAnswer()));
        ASSERT_EQ(s->GetConnectStatus(), 3);
    }
    // The payload of a framed send.
    CommBytes Sent(std::size_t i) const
    {
        const auto& f = script.sends.at(i);
        return CommBytes(f.begin() + 8, f.end());
    }
};

// Whole packets delivered to the window.
std::size_t Completes(const Rig& rig)
{
    return std::size_t(std::count_if(rig.window.events.begin(), rig.window.events.end(), [](const auto& e) {
        return e.words.size() > 4 && e.words[2] == kCommEventData && e.words[4] == kDataComplete;
    }));
}

TEST(ExSession, ConnectLogInAndDeliver)
{
    Rig rig;
    EXPECT_EQ(rig.s->GetConnectStatus(), 2);
    EXPECT_EQ(rig.script.connectedTo, "127.0.0.1:8000");
    EXPECT_EQ(rig.window.Codes(), std::vector<int>{1});
    rig.s->OnConnect(true);
    EXPECT_EQ(rig.s->GetConnectStatus(), 1);
    EXPECT_EQ(rig.script.bufferSize, 30720);
    EXPECT_EQ(rig.script.linger, 1);
    ASSERT_EQ(rig.script.sends.size(), 1u);
    const auto& login = rig.script.sends[0];
    EXPECT_EQ(std::string(login.begin(), login.begin() + 4), "0419");
    EXPECT_EQ(CommGetI32(login.data() + 4), 220);
    EXPECT_EQ(CommGetU16(login.data() + 8 + 18), 0x0208);

    // A login answer of 20 bytes is not looked at.
    rig.Read(FrameOf("0419", CommBytes(20, 0)));
    EXPECT_EQ(rig.s->GetConnectStatus(), 1);
    rig.Read(FrameOf("0419", AcceptAnswer()));
    EXPECT_EQ(rig.s->GetConnectStatus(), 3);
    EXPECT_TRUE(rig.s->IsConnect());
    const auto* connected = rig.window.Find(kCommEventConnected);
    ASSERT_NE(connected, nullptr);
    EXPECT_EQ(connected->words[0], 40);
    EXPECT_EQ(connected->words[1], 5);
    EXPECT_EQ(connected->words[3], 0x102);
    EXPECT_EQ(connected->words[5], 32);
    EXPECT_EQ(connected->data, AcceptAnswer());

    rig.window.events.clear();
    rig.Read(FrameOf("0419", Str("quote")));
    EXPECT_EQ(rig.window.Codes(), (std::vector<int>{32, 32}));
    EXPECT_EQ(rig.window.events[0].words[4], 1);  // started
    EXPECT_EQ(rig.window.events[1].words[4], 4);  // complete
    EXPECT_EQ(rig.window.events[1].words[6], 5);
    EXPECT_EQ(rig.window.events[1].data, Str("quote"));

    // Half a packet: a progress record with what came so far.
    rig.window.events.clear();
    const CommBytes frame = FrameOf("0419", Str("0123456789"));
    rig.Read(CommBytes(frame.begin(), frame.begin() + 12));
    ASSERT_EQ(rig.window.events.size(), 2u);
    EXPECT_EQ(rig.window.events[1].words[4], 2);
    EXPECT_EQ(rig.window.events[1].words[6], 10);
    EXPECT_EQ(rig.window.events[1].words[7], 4);
}

TEST(ExSession, MarkerNumberFramesWithItsMarker)
{
    Rig rig(kCommFlagFrameMarker);
    rig.s->OnConnect(true);
    ASSERT_EQ(rig.script.sends.size(), 1u);
    EXPECT_EQ(std::string(rig.script.sends[0].begin(), rig.script.sends[0].begin() + 4), "0007");
}

TEST(ExSession, LoginRefusalAndClosedEvent)
{
    Rig rig;
    rig.s->OnConnect(true);
    CommBytes refusal(24, 0);
    CommPutU16(refusal.data(), 0x0102);
    CommPutU16(refusal.data() + 16, 0xFFFF);
    CommPutI32(refusal.data() + 20, 1);
    const CommBytes reason = Str("no such user");
    refusal.insert(refusal.end(), reason.begin(), reason.end());
    refusal.push_back(0);
    rig.Read(FrameOf("0419", refusal));
    const auto* failed = rig.window.Find(kCommEventFailed);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->words[4], 1);
    EXPECT_EQ(failed->text, "no such user");
    EXPECT_EQ(rig.s->GetConnectStatus(), 0);
    ASSERT_TRUE(PumpUntil([&] { return rig.window.Find(kCommEventClosed) != nullptr; }));
    EXPECT_EQ(rig.window.Find(kCommEventClosed)->words[4], 0);
    // An ended connection takes nothing.
    EXPECT_EQ(rig.s->SendData("x", 1, 0), 0);
}

TEST(ExSession, ConnectFailureGivesTheConnectText)
{
    Rig rig;
    rig.s->OnConnect(false);
    const auto* failed = rig.window.Find(kCommEventFailed);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->words[4], 0);
    EXPECT_EQ(plat::fromGbk(failed->text), "连接站点失败");
    EXPECT_EQ(rig.s->GetConnectStatus(), 0);
}

TEST(ExSession, CompressionOfTheSendPath)
{
    Rig rig;
    rig.LogIn();
    struct Case {
        std::size_t size;
        int kind;
        bool compressed;
    } cases[] = {{149, 0, true}, {148, 0, false}, {300, kSendNeverCompress, false}, {1000, 0, true}};
    for (const auto& c : cases) {
        rig.script.sends.clear();
        EXPECT_GE(rig.s->SendData(Payload(c.size).data(), int(c.size), c.kind), 1);
        ASSERT_EQ(rig.script.sends.size(), 1u) << c.size;
        const CommBytes sent = rig.Sent(0);
        if (c.compressed) {
            EXPECT_EQ(CommGetU16(sent.data()), 0x8001) << c.size;
            EXPECT_EQ(sent.size(), std::size_t(CommGetI32(sent.data() + 4)) + 13) << c.size;
            CommBytes out;
            EXPECT_EQ(CommInflatePacket(sent, out), CommInflateResult::Inflated);
            EXPECT_EQ(out, Payload(c.size));
        } else {
            EXPECT_EQ(sent, Payload(c.size)) << c.size;
        }
    }
    Rig never(kCommFlagNeverCompress);
    never.LogIn();
    never.script.sends.clear();
    never.s->SendData(Payload(500).data(), 500, 0);
    EXPECT_EQ(never.Sent(0), Payload(500));
}

TEST(ExSession, QueueGoesOutInPiecesOf30720)
{
    Rig rig;
    rig.LogIn();
    rig.script.sends.clear();
    rig.window.events.clear();
    const CommBytes big = Payload(70000);
    EXPECT_GE(rig.s->SendData(big.data(), int(big.size()), kSendUnframed), 1);
    EXPECT_EQ(rig.script.armed, 1);
    rig.s->OnSendData();
    rig.s->OnSendData();
    ASSERT_EQ(rig.script.sends.size(), 3u);
    EXPECT_EQ(rig.script.sends[0].size(), 30720u);
    EXPECT_EQ(rig.script.sends[1].size(), 30720u);
    EXPECT_EQ(rig.script.sends[2].size(), 8560u);
    EXPECT_EQ(rig.s->QueueCount(), 0u);
    // Queued, two partial pieces, the whole buffer.
    std::vector<int> sub;
    for (const auto& e : rig.window.events)
        if (e.words[2] == kCommEventData2)
            sub.push_back(e.words[4]);
    EXPECT_EQ(sub, (std::vector<int>{1, 2, 2, 4}));
}

TEST(ExSession, SecondPacketWhileTheWriterIsBusyStartsNothing)
{
    Rig rig;
    rig.LogIn();
    rig.script.sendResults = {2};  // a piece only: the writer is still at it
    EXPECT_EQ(rig.s->SendData("abcd", 4, 0), 1);  // the queue count
    EXPECT_EQ(rig.s->QueueCount(), 1u);
    const std::size_t before = rig.script.sends.size();
    EXPECT_EQ(rig.s->SendData("efgh", 4, 0), 1);
    EXPECT_EQ(rig.s->QueueCount(), 2u);
    EXPECT_EQ(rig.script.sends.size(), before);
}

TEST(ExSession, WouldBlockLimit)
{
    struct Case {
        std::int64_t wait;
        bool dropped;
    } cases[] = {{21000, true}, {15000, false}};
    for (const auto& c : cases) {
        plat::test::TestClockScope clock;
        Rig rig;
        rig.LogIn();
        rig.script.sends.clear();
        rig.script.sendResults = {-1, -1};
        rig.s->SendData("abcd", 4, 0);
        plat::test::advanceTestClock(c.wait);
        if (!c.dropped)
            rig.script.sendResults.clear();
        rig.s->OnSendData();
        if (c.dropped) {
            EXPECT_EQ(rig.s->QueueCount(), 0u);
            EXPECT_EQ(rig.script.sends.size(), 0u);
            EXPECT_EQ(rig.s->GetConnectStatus(), 0);
            ASSERT_TRUE(PumpUntil([&] { return rig.window.Find(kCommEventClosed) != nullptr; }));
            EXPECT_EQ(rig.window.Find(kCommEventClosed)->words[4], 1);
        } else {
            ASSERT_EQ(rig.script.sends.size(), 1u);
            EXPECT_EQ(rig.Sent(0), Str("abcd"));
            EXPECT_EQ(rig.s->GetConnectStatus(), 3);
        }
    }
}

TEST(ExSession, HeartbeatPoll)
{
    plat::test::TestClockScope clock;
    Rig rig;
    rig.LogIn();
    rig.script.sends.clear();
    rig.script.sendResults = {-1};
    rig.s->SendData("abcd", 4, 0);
    EXPECT_EQ(rig.s->SendData(nullptr, -1, 0), 1);  // traffic waiting
    rig.script.sendResults.clear();
    rig.s->OnSendData();
    rig.script.sends.clear();
    plat::test::advanceTestClock(1000);
    EXPECT_EQ(rig.s->SendData(nullptr, -1, 0), 1);
    ASSERT_EQ(rig.script.sends.size(), 1u);
    EXPECT_EQ(rig.Sent(0), CommLinkTestPacket());
    plat::test::advanceTestClock(241000);
    rig.script.sends.clear();
    EXPECT_EQ(rig.s->SendData(nullptr, -1, 0), 0);
    EXPECT_TRUE(rig.script.sends.empty());
    // Any chunk is life again.
    rig.Read(FrameOf("0419", CommLinkTestPacket()));
    EXPECT_EQ(rig.s->SendData(nullptr, -1, 0), 1);
    EXPECT_EQ(rig.script.sends.size(), 1u);
}

// A head that announces a length it never sends, followed by bytes that hold no frame of the
// peer's: every later byte goes into that frame, so neither bytes nor that frame are life. The
// heartbeat ends the link once the frame has stalled past its limit, and the run log says why.
TEST(ExSession, AFrameThatNeverCompletesEndsTheLinkAndIsLogged)
{
    ProgramFolder folder("stalledframe");
    CloseRunLog();  // the run log follows the program folder
    plat::test::TestClockScope clock;
    Rig rig;
    rig.LogIn();
    CommBytes head = Str("0419");
    head.resize(8);
    CommPutI32(head.data() + 4, 60000000);  // within the largest answer: only its time ends it
    rig.Read(head);
    for (int second = 1; second <= 59; ++second) {
        plat::test::advanceTestClock(1000);
        rig.Read(Str("bytes of no frame"));  // swallowed by the open frame
        if (second % 10 == 0) { EXPECT_EQ(rig.s->SendData(nullptr, -1, 0), 1) << second; }
    }
    plat::test::advanceTestClock(2000);
    rig.Read(Str("bytes of no frame"));
    EXPECT_EQ(rig.s->SendData(nullptr, -1, 0), 0);
    std::string log;
    ASSERT_TRUE(plat::readFile(plat::resolvePath(GetUserDataPath(kFolderSetting) + "runlog.dat"), log));
    EXPECT_NE(log.find("/60000000"), std::string::npos);
    // The hunter starts afresh: the next whole frame is taken as one.
    rig.Read(FrameOf("0419", CommLinkTestPacket()));
    EXPECT_EQ(rig.s->SendData(nullptr, -1, 0), 1);
    CloseRunLog();
}

// The same head followed by the peer's own frames, its answers to the link tests among them: at
// the third link test after the head the frame is given up, logged, and the frames it took are
// read, the link kept; a frame that begun inside it completes from the next bytes.
TEST(ExSession, AFrameHoldingTheLinkTestAnswersIsGivenUpAndItsFramesRead)
{
    ProgramFolder folder("givenupframe");
    CloseRunLog();
    plat::test::TestClockScope clock;
    Rig rig;
    rig.LogIn();
    CommBytes head = Str("0419");
    head.resize(8);
    CommPutI32(head.data() + 4, 60000000);
    rig.Read(head);
    const std::size_t before = Completes(rig);
    for (int second = 1; second <= 25; ++second) {
        plat::test::advanceTestClock(1000);
        rig.Read(FrameOf("0419", Payload(30)));
        if (second % 11 == 0) {
            EXPECT_EQ(rig.s->SendData(nullptr, -1, 0), 1) << second;
            rig.Read(FrameOf("0419", CommLinkTestPacket()));  // the peer's answer, after its pushes
        }
    }
    EXPECT_EQ(Completes(rig), before);  // all of it inside the frame so far
    const CommBytes half = FrameOf("0419", Payload(40));
    rig.Read(CommBytes(half.begin(), half.begin() + 20));
    EXPECT_EQ(rig.s->SendData(nullptr, -1, 0), 1);
    // 25 pushes and two link-test answers, each whole and once.
    EXPECT_EQ(Completes(rig), before + 27);
    std::string log;
    ASSERT_TRUE(plat::readFile(plat::resolvePath(GetUserDataPath(kFolderSetting) + "runlog.dat"), log));
    EXPECT_NE(log.find("/60000000"), std::string::npos);
    EXPECT_NE(log.find("放弃该包"), std::string::npos);
    rig.Read(CommBytes(half.begin() + 20, half.end()));
    EXPECT_EQ(Completes(rig), before + 28);
    CloseRunLog();
}

// A window refuses a packet as cut (its head promised 100 bytes, 40 came before the next
// frames): the frames whose bytes it took are delivered, each whole and once.
TEST(ExSession, APacketRefusedAsCutHasTheFramesInsideItRead)
{
    ProgramFolder folder("cutframe");
    CloseRunLog();
    Rig rig;
    rig.LogIn();
    std::vector<std::size_t> sizes;
    rig.window.onEvent = [&](const EventWindow::Event& e) -> plat::LParam {
        if (e.words.size() > 6 && e.words[2] == kCommEventData && e.words[4] == kDataComplete) {
            sizes.push_back(std::size_t(e.words[7]));
            if (e.words[7] == 100) return kCommDataRefusedCut;
        }
        return 0;
    };
    CommBytes cut = FrameOf("0419", Payload(100));
    cut.resize(8 + 40);
    CommBytes stream = cut;
    for (const std::size_t size : {30, 31, 32}) {
        const CommBytes frame = FrameOf("0419", Payload(size));
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    rig.Read(CommBytes(stream.begin(), stream.begin() + 70));
    rig.Read(CommBytes(stream.begin() + 70, stream.end()));
    EXPECT_EQ(sizes, (std::vector<std::size_t>{100, 30, 31, 32}));
    std::string log;
    ASSERT_TRUE(plat::readFile(plat::resolvePath(GetUserDataPath(kFolderSetting) + "runlog.dat"), log));
    EXPECT_NE(log.find("100 字节不完整"), std::string::npos);
    CloseRunLog();
}

// A head declaring more than any answer the terminal asks for ends the link at once, logged;
// one just within it is taken as a frame.
TEST(ExSession, AHeadLargerThanAnyAnswerEndsTheLinkAtOnce)
{
    const struct {
        std::int32_t length;
        bool ends;
    } cases[] = {{kCommLargestAnswer, false}, {kCommLargestAnswer + 1, true}, {104857599, true}};
    for (const auto& c : cases) {
        ProgramFolder folder("largehead");
        CloseRunLog();
        Rig rig;
        rig.LogIn();
        CommBytes head = Str("0419");
        head.resize(8);
        CommPutI32(head.data() + 4, c.length);
        rig.Read(head);
        if (c.ends) {
            ASSERT_TRUE(PumpUntil([&] { return rig.window.Find(kCommEventClosed) != nullptr; })) << c.length;
            std::string log;
            ASSERT_TRUE(plat::readFile(plat::resolvePath(GetUserDataPath(kFolderSetting) + "runlog.dat"), log));
            EXPECT_NE(log.find("数据包头声明 " + std::to_string(c.length) + " 字节"), std::string::npos) << log;
        } else {
            rig.Read(FrameOf("0419", CommLinkTestPacket()));  // taken into the open frame
            plat::App::processEvents(0);
            EXPECT_EQ(rig.window.Find(kCommEventClosed), nullptr) << c.length;
        }
        CloseRunLog();
    }
}

// Bytes that never make a whole frame (a peer sending noise) don't keep the link alive.
TEST(ExSession, BytesWithoutAWholeFrameAreNoProofOfLife)
{
    plat::test::TestClockScope clock;
    Rig rig;
    rig.LogIn();
    for (int i = 0; i < 23; ++i) {
        plat::test::advanceTestClock(10000);
        rig.Read(Str("xyzw"));
        ASSERT_EQ(rig.s->SendData(nullptr, -1, 0), 1) << i;
    }
    plat::test::advanceTestClock(11000);
    rig.Read(Str("xyzw"));
    EXPECT_EQ(rig.s->SendData(nullptr, -1, 0), 0);
}

TEST(ExSession, CompressedAnswersInflateOnlyWithTheFlag)
{
    const CommBytes plain = Payload(400);
    const CommBytes packed = *CommCompressPacket(plain);
    for (bool inflate : {true, false}) {
        Rig rig(inflate ? kCommFlagInflate : 0);
        rig.LogIn();
        rig.window.events.clear();
        rig.Read(FrameOf("0419", packed));
        const auto* data = rig.window.Find(kCommEventData, 4);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->data, inflate ? plain : packed);
    }
}

// The login answer is opened one level: its inner answer logs in, and a deeper nesting reaches
// the window still packed, however deep it goes.
TEST(ExSession, ACompressedLoginAnswerIsOpenedOneLevel)
{
    for (int levels : {1, 2, 200}) {
        const CommBytes inner = NestedCompressed(AcceptAnswer(), levels - 1);
        Rig rig;
        rig.s->OnConnect(true);
        rig.Read(FrameOf("0419", NestedCompressed(inner, 1)));
        EXPECT_EQ(rig.s->GetConnectStatus(), 3) << levels;
        const auto* connected = rig.window.Find(kCommEventConnected);
        ASSERT_NE(connected, nullptr) << levels;
        EXPECT_EQ(connected->data, inner) << levels;
    }
}

TEST(ExSession, DisconnectInsideTheDataHandlerIsDeferred)
{
    Rig rig;
    rig.LogIn();
    int closeResult = -1;
    rig.window.onEvent = [&](const EventWindow::Event& e) -> plat::LParam {
        if (e.words[2] == kCommEventData && e.words[4] == 4)
            closeResult = rig.s->RequestClose();
        return 1;
    };
    rig.Read(FrameOf("0419", Str("one")));
    EXPECT_EQ(closeResult, 1);
    EXPECT_EQ(rig.s->GetConnectStatus(), 0);
    ASSERT_TRUE(PumpUntil([&] { return rig.window.Find(kCommEventClosed) != nullptr; }));
    EXPECT_EQ(rig.window.Find(kCommEventClosed)->words[4], 0);
}

TEST(ExSession, PeerCloseReportsReasonOne)
{
    Rig rig;
    rig.LogIn();
    rig.script.readEnd = true;
    rig.s->OnReceive();
    EXPECT_EQ(rig.s->GetConnectStatus(), 0);
    ASSERT_TRUE(PumpUntil([&] { return rig.window.Find(kCommEventClosed) != nullptr; }));
    EXPECT_EQ(rig.window.Find(kCommEventClosed)->words[4], 1);
}

CommProxyRecord Proxy(int type, const std::string& user = "bob", const std::string& password = "")
{
    CommProxyRecord p;
    p.type = type;
    p.user = user;
    p.password = password;
    p.address = "127.0.0.1";
    p.port = 1080;
    return p;
}

TEST(ExSession, Socks4Requests)
{
    {
        Rig rig(0, Proxy(0), {}, {}, "10.1.2.3");
        EXPECT_EQ(rig.script.connectedTo, "127.0.0.1:1080");
        rig.s->OnConnect(true);
        ASSERT_EQ(rig.script.sends.size(), 1u);
        EXPECT_EQ(rig.script.sends[0], Bytes({0x04, 0x01, 0x1F, 0x40, 0x0A, 0x01, 0x02, 0x03, 'b', 'o', 'b', 0}));
        rig.Read(Bytes({0, 90, 0, 0, 0, 0, 0, 0}));
        ASSERT_EQ(rig.script.sends.size(), 2u);
        EXPECT_EQ(CommGetI32(rig.script.sends[1].data() + 4), 220);  // the login, framed now
    }
    {
        Rig rig(0, Proxy(0), {}, {}, "quotes.example");
        rig.s->OnConnect(true);
        CommBytes want = Bytes({0x04, 0x01, 0x1F, 0x40, 0, 0, 0, 1, 'b', 'o', 'b', 0});
        const CommBytes name = Str("quotes.example");
        want.insert(want.end(), name.begin(), name.end());
        want.push_back(0);
        ASSERT_EQ(rig.script.sends.size(), 1u);
        EXPECT_EQ(rig.script.sends[0], want);
        rig.Read(Bytes({0, 91, 0, 0, 0, 0, 0, 0}));
        const auto* failed = rig.window.Find(kCommEventFailed);
        ASSERT_NE(failed, nullptr);
        EXPECT_EQ(failed->words[4], 1);
    }
    {
        Rig rig(0, Proxy(0, ""), {}, {}, "10.1.2.3");
        rig.s->OnConnect(true);
        const std::string user = plat::loginName();
        ASSERT_EQ(rig.script.sends.size(), 1u);
        EXPECT_EQ(std::string(rig.script.sends[0].begin() + 8, rig.script.sends[0].end() - 1), user);
    }
}

TEST(ExSession, Socks5Handshake)
{
    Rig rig(0, Proxy(2), {}, {}, "10.1.2.3");
    rig.s->OnConnect(true);
    ASSERT_EQ(rig.script.sends.size(), 1u);
    EXPECT_EQ(rig.script.sends[0], Bytes({0x05, 0x01, 0x00}));
    rig.Read(Bytes({0x05, 0x00}));
    ASSERT_EQ(rig.script.sends.size(), 2u);
    EXPECT_EQ(rig.script.sends[1], Bytes({0x05, 0x01, 0x00, 0x01, 10, 1, 2, 3, 0x1F, 0x40}));
    rig.Read(Bytes({0x05, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0}));
    ASSERT_EQ(rig.script.sends.size(), 3u);
    EXPECT_EQ(CommGetI32(rig.script.sends[2].data() + 4), 220);

    // A refused connect request ends the attempt.
    Rig refused(0, Proxy(2), {}, {}, "10.1.2.3");
    refused.s->OnConnect(true);
    refused.Read(Bytes({0x05, 0x00}));
    refused.Read(Bytes({0x05, 0x05, 0x00, 0x01, 0, 0, 0, 0, 0, 0}));
    ASSERT_NE(refused.window.Find(kCommEventFailed), nullptr);
    EXPECT_EQ(refused.s->GetConnectStatus(), 0);

    // With a password: user and password authentication; too long a user is refused.
    Rig auth(0, Proxy(2, "bob", "pw"), {}, {}, "10.1.2.3");
    auth.s->OnConnect(true);
    EXPECT_EQ(auth.script.sends[0], Bytes({0x05, 0x02, 0x02, 0x00}));
    auth.Read(Bytes({0x05, 0x02}));
    EXPECT_EQ(auth.script.sends[1], Bytes({0x01, 3, 'b', 'o', 'b', 2, 'p', 'w'}));
    Rig tooLong(0, Proxy(2, std::string(256, 'u'), "pw"), {}, {}, "10.1.2.3");
    tooLong.s->OnConnect(true);
    EXPECT_TRUE(tooLong.script.sends.empty());
    ASSERT_NE(tooLong.window.Find(kCommEventFailed), nullptr);
}

TEST(ExSession, HttpConnectProxy)
{
    Rig rig(0, Proxy(1), {}, {}, "10.1.2.3");
    rig.s->OnConnect(true);
    ASSERT_EQ(rig.script.sends.size(), 1u);
    EXPECT_EQ(std::string(rig.script.sends[0].begin(), rig.script.sends[0].end()),
              "CONNECT 10.1.2.3:8000 HTTP/1.0\r\nHost: 10.1.2.3:8000\r\nProxy-Connection: Keep-Alive\r\n\r\n");
    rig.Read(Str("HTTP/1.0 403 Forbidden\r\n\r\n"));
    const auto* failed = rig.window.Find(kCommEventFailed);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->words[4], 1);
    EXPECT_EQ(plat::fromGbk(failed->text).rfind("SOCKS代理服务器拒绝提供代理服务.", 0), 0u);

    Rig ok(0, Proxy(1), {}, {}, "10.1.2.3");
    ok.s->OnConnect(true);
    ok.Read(Str("HTTP/1.1 200 OK\r\n\r\n"));
    ASSERT_EQ(ok.script.sends.size(), 2u);
    EXPECT_EQ(CommGetI32(ok.script.sends[1].data() + 4), 220);
}

CommBytes SecondAnswer(const std::string& text)
{
    CommBytes a(30, 0);
    CommPutU16(a.data(), kSecondLoginType);
    CommPutI32(a.data() + 2, std::int32_t(24 + text.size()));
    a.insert(a.end(), text.begin(), text.end());
    return a;
}

TEST(ExSession, SecondLoginProtocol)
{
    LoginSettings second;
    second.key = kLoginDefaultKey;
    second.account = "12345";
    second.secondProtocol = 1;
    const CommBytes extra = Payload(10);
    struct Case {
        const char* answer;
        bool loggedIn;
    } cases[] = {{"errno=0\n", true}, {"errno=5\n", false}};
    for (const auto& c : cases) {
        Rig rig(0, {}, second, extra);
        rig.s->OnConnect(true);
        ASSERT_EQ(rig.script.sends.size(), 1u);
        EXPECT_EQ(rig.script.sends[0].size(), 68u);
        EXPECT_EQ(CommGetU16(rig.script.sends[0].data()), 0x1DBB);
        EXPECT_EQ(CommGetI32(rig.script.sends[0].data() + 2), 62);
        rig.Read(SecondAnswer(c.answer));
        if (c.loggedIn) {
            ASSERT_EQ(rig.script.sends.size(), 2u);
            EXPECT_EQ(CommGetI32(rig.script.sends[1].data() + 4), 220);
            rig.Read(FrameOf("0419", AcceptAnswer()));
            EXPECT_EQ(rig.s->GetConnectStatus(), 3);
        } else {
            EXPECT_EQ(rig.script.sends.size(), 1u);
            EXPECT_EQ(rig.s->GetConnectStatus(), 1);
        }
    }
    // The block announces extra data that nobody handed over: the connection ends.
    Rig missing(0, {}, second);
    missing.s->OnConnect(true);
    EXPECT_TRUE(missing.script.sends.empty());
    EXPECT_EQ(missing.s->GetConnectStatus(), 0);
}

TEST(ExSession, TextLoginDeliversTheAnswer)
{
    Rig rig(kCommFlagTextLogin);
    rig.s->OnConnect(true);
    ASSERT_EQ(rig.script.sends.size(), 1u);
    EXPECT_EQ(CommGetU16(rig.script.sends[0].data()), 0x07B6);
    EXPECT_EQ(rig.script.sends[0].size(), 117u);
    rig.Read(Str("result=0\n"));
    EXPECT_EQ(rig.s->GetConnectStatus(), 3);
    EXPECT_NE(rig.window.Find(kCommEventConnected), nullptr);
}

}  // namespace

namespace {

TEST(ExSession, Socks4WithTheNameLookedUpHere)
{
    {
        Rig rig(0, Proxy(5), {}, {}, "localhost");
        ASSERT_TRUE(PumpUntil([&] { return !rig.script.connectedTo.empty(); }, 10000));
        EXPECT_EQ(rig.script.connectedTo, "127.0.0.1:1080");
        rig.s->OnConnect(true);
        ASSERT_EQ(rig.script.sends.size(), 1u);
        CommBytes want = Bytes({0x04, 0x01, 0x1F, 0x40, 127, 0, 0, 1});
        want.resize(10 + std::strlen("localhost"), 0);
        EXPECT_EQ(rig.script.sends[0], want);
    }
    {
        Rig rig(0, Proxy(5), {}, {}, "no-such-host.invalid");
        ASSERT_TRUE(PumpUntil([&] { return !rig.script.connectedTo.empty(); }, 20000));
        rig.s->OnConnect(true);
        CommBytes want = Bytes({0x04, 0x01, 0x1F, 0x40, 0, 0, 0, 1, 0});
        const std::string name = "no-such-host.invalid";
        want.insert(want.end(), name.begin(), name.end());
        want.push_back(0);
        ASSERT_EQ(rig.script.sends.size(), 1u);
        EXPECT_EQ(rig.script.sends[0], want);
    }
}

}  // namespace

namespace {

// A raw-mode connection object whose extra data name a file of a temp program folder.
struct RawRig {
    RawRig(const std::string& tag, std::uint32_t flags) : folder(tag), file(folder.Path() + tag + ".bin")
    {
        s = std::make_unique<CExSession>(window.id(), window.message);
        s->SetSocketMaker([this](SessionSocket::Sink&) { return std::make_unique<FakeSocket>(script); });
        s->SetExtra(file.c_str(), int(file.size() + 1));
        SessionOpenParams p;
        p.address = "127.0.0.1";
        p.port = 8000;
        p.flags = kCommFlagRawMode | kCommFlagRawToFile | flags;
        p.handle = 3;
        EXPECT_TRUE(s->Start(p));
    }
    ProgramFolder folder;
    std::string file;
    EventWindow window;
    FakeSocket::Script script;
    std::unique_ptr<CExSession> s;
};

TEST(ExSession, RawModeWritesTheChunkToTheNamedFile)
{
    RawRig rig("raw", kCommFlagNoLogin);
    CExSession& s = *rig.s;
    EventWindow& window = rig.window;
    FakeSocket::Script& script = rig.script;
    const std::string& file = rig.file;
    s.OnConnect(true);
    EXPECT_EQ(s.GetConnectStatus(), 3);
    ASSERT_FALSE(window.events.empty());
    EXPECT_EQ(window.events.back().w, plat::WParam(window.message));
    script.reads.push_back(Str("raw answer"));
    s.OnReceive();
    EXPECT_EQ(window.events.back().w, plat::WParam(window.message + 1));
    EXPECT_EQ(window.events.back().raw, 10);
    std::string got;
    ASSERT_TRUE(plat::readFile(file, got));
    EXPECT_EQ(got, "raw answer");
}

TEST(ExSession, RawModeFailureTextIsKeptForReading)
{
    RawRig rig("rawfail", 0);
    CExSession& s = *rig.s;
    EventWindow& window = rig.window;
    const std::string& file = rig.file;
    s.OnConnect(false);
    const std::string text = plat::toGbk("连接站点失败");
    ASSERT_FALSE(window.events.empty());
    EXPECT_EQ(window.events[1].w, plat::WParam(window.message + 2));
    EXPECT_EQ(window.events[1].raw, plat::LParam(text.size()));
    char buffer[64] = {};
    EXPECT_EQ(s.Read(buffer, sizeof buffer), int(text.size()));
    EXPECT_EQ(std::string(buffer, text.size()), text);
    EXPECT_EQ(s.Read(buffer, 4), 4);
    EXPECT_EQ(s.Read(nullptr, 4), 0);
    std::string got;
    ASSERT_TRUE(plat::readFile(file, got));
    EXPECT_EQ(got, text);
}

TEST(ExSession, IsConnectOnAVanishedSocketEndsTheConnection)
{
    ProgramFolder folder("isconnect");
    CloseRunLog();  // the run log follows the program folder
    Rig rig;
    rig.LogIn();
    const std::string log = plat::resolvePath(GetUserDataPath(kFolderSetting) + "runlog.dat");
    std::string before;
    rig.script.open = false;  // the socket's handle went under it
    EXPECT_FALSE(rig.s->IsConnect());
    EXPECT_EQ(rig.s->GetConnectStatus(), 0);
    ASSERT_TRUE(PumpUntil([&] { return rig.window.Find(kCommEventClosed) != nullptr; }));
    EXPECT_EQ(rig.window.Find(kCommEventClosed)->words[4], 1);
    std::string after;
    ASSERT_TRUE(plat::readFile(log, after));
    ASSERT_GT(after.size(), before.size());
    EXPECT_NE(after.find("\tBOOL CExSession::IsConnect()\r\n", before.size()), std::string::npos);
    CloseRunLog();
}

TEST(Session, ReconnectStartsTheConnectionAgainWithoutTheProxy)
{
    EventWindow window;
    FakeSocket::Script script;
    int sockets = 0;
    CSession::SetConnectionHook([&](CExSession& c) {
        c.SetSocketMaker([&](SessionSocket::Sink&) {
            ++sockets;
            return std::make_unique<FakeSocket>(script);
        });
    });
    CSession session(window.id(), window.message);
    EXPECT_EQ(session.Reconnect(), 0);  // no connection object yet
    SessionOpenParams p;
    p.address = "127.0.0.1";
    p.port = 8000;
    p.handle = 4;
    p.proxy = CommProxyRecord{"u", "p", "127.0.0.1", 1080, 0, ""};
    ASSERT_TRUE(session.Open(p));
    EXPECT_EQ(script.connectedTo, "127.0.0.1:1080");
    session.Connection()->OnConnect(true);
    EXPECT_EQ(session.GetConnectStatus(), 1);
    EXPECT_EQ(session.Reconnect(), 1);
    EXPECT_EQ(sockets, 2);
    EXPECT_EQ(script.connectedTo, "127.0.0.1:8000");
    EXPECT_EQ(session.GetConnectStatus(), 2);
    EXPECT_EQ(window.Codes(), (std::vector<int>{1, 1}));
    CSession::SetConnectionHook({});
}

}  // namespace
