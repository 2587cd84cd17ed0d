// The communication monitor: packet descriptions, its logs and counters fed with event records,
// its lines on screen; and the communication log of a connection.
#include "comm/core/CommMonitor.h"
#include "comm/core/DlgCommStatus.h"
#include "comm/core/ExSession.h"
#include "comm/core/LoginPacket.h"
#include "comm/core/Base64Coding.h"
#include "comm/core/SessionTestSupport.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/ui/TestSupport.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

using namespace tesseltest;

CommBytes Packet(std::uint16_t type, std::size_t size, std::uint8_t index = 0)
{
    CommBytes p(size, 0);
    CommPutU16(p.data(), type);
    p[2] = index;
    return p;
}

TEST(CommMonitor, PacketDescriptions)
{
    CommBytes unknown = Packet(0x0C99, 20, 0x85);
    EXPECT_EQ(DescribeCommPacket(unknown, true, 0), "(-123)(0xC99) \"未知\"");
    CommBytes known = Packet(0x0301, 20, 3);
    EXPECT_EQ(DescribeCommPacket(known, false, 0), "(3)(0x301) \"分时走势\"");
    EXPECT_STREQ(CommRequestTypeName(0x0104), "紧急公告(主推)\t");
    CommBytes link = Packet(0x0905, 4);
    EXPECT_EQ(DescribeCommPacket(link, false, 0), "通讯测试数据包");

    // A compressed packet whose inflation fails stands alone; one that inflates shows its inner one.
    CommBytes broken = Packet(0x8001, 20, 1);
    CommPutI32(broken.data() + 4, 5);
    CommPutI32(broken.data() + 8, 100);
    EXPECT_EQ(DescribeCommPacket(broken, false, 0), "(1)\"压缩数据包\"");
    CommBytes packed = *CommCompressPacket(Packet(0x0301, 400));
    EXPECT_EQ(DescribeCommPacket(packed, false, 0), "(0)\"压缩数据包\"\r\n\t\t\t(0)(0x301) \"分时走势\"");

    // A nesting without end is opened only so deep.
    CommBytes deep = tesseltest::NestedCompressed(Packet(0x0301, 40), 50);
    const std::string described = DescribeCommPacket(deep, false, 0);
    std::size_t opened = 0;
    for (std::size_t at = described.find("压缩数据包"); at != std::string::npos; at = described.find("压缩数据包", at + 1))
        ++opened;
    EXPECT_EQ(opened, std::size_t(kDescribeNesting) + 1);
    EXPECT_EQ(described.find("分时走势"), std::string::npos);

    // A combined request of three; lengths beyond what arrived describe no further.
    CommBytes combined = Packet(0x8FFE, 18 + 6);
    CommPutU16(combined.data() + 16, 3);
    for (int i = 0; i < 3; ++i) {
        CommPutU16(combined.data() + 18 + 2 * i, 20);
        const CommBytes sub = Packet(std::uint16_t(0x0201 + i), 20);
        combined.insert(combined.end(), sub.begin(), sub.end());
    }
    const std::string text = DescribeCommPacket(combined, true, 0);
    EXPECT_EQ(text.rfind("(0)\"组合请求包\" -- 子请求个数:3\r\n", 0), 0u);
    EXPECT_NE(text.find("\t\t\t01.(0)(0x201) "), std::string::npos);
    EXPECT_NE(text.find("\t\t\t02.(0)(0x202) "), std::string::npos);
    EXPECT_NE(text.find("\t\t\t03.(0)(0x203) \"排名报价表:61-66、点击列排序\"\t长度 20\r\n"), std::string::npos);
    combined.resize(combined.size() - 10);
    EXPECT_EQ(DescribeCommPacket(combined, true, 0).find("03."), std::string::npos);

    // The configuration file name at 228, only within the packet.
    CommBytes config = Packet(0x0505, 240);
    std::memcpy(config.data() + 228, "a.cfg", 5);
    EXPECT_EQ(DescribeCommPacket(config, true, 0), "(0)\"配置文件请求包:a.cfg\"");
    CommBytes shortConfig = Packet(0x0505, 100);
    EXPECT_EQ(DescribeCommPacket(shortConfig, true, 0), "(0)\"配置文件请求包:\"");

    // Timing packets: sent, and the answer with the receive time written into it.
    CommBytes test = Packet(0x0904, 20);
    CommPutI32(test.data() + 8, 1000);
    EXPECT_EQ(DescribeCommPacket(test, true, 1500), "测试包 发送时间:1000(500) 大小:0\r\n\t\t\t\t");
    CommBytes answer = Packet(0x0904, 32);
    CommPutI32(answer.data() + 8, 1000);
    CommPutI32(answer.data() + 20, 1100);
    CommPutI32(answer.data() + 24, 1130);
    EXPECT_EQ(DescribeCommPacket(answer, false, 1200),
              "测试包 S处理时间(30) N传输延时(170) C发送时间(1000) C接收时间(1200) S开始处理(1100) S处理完成(1130)\r\n\t\t\t\t");
    EXPECT_EQ(CommGetI32(answer.data() + 12), 1200);
    // An inner size beyond the packet is cut to what is there.
    CommPutI32(answer.data() + 4, 1000);
    EXPECT_NO_THROW(DescribeCommPacket(answer, false, 1200));
}

class MonitorTest : public ::testing::Test {
protected:
    plat::test::TestClockScope clock;
    void SetUp() override
    {
        monitor = CDlgCommStatus::Open(0, "127.0.0.1 : 7709");
        ASSERT_NE(monitor, nullptr);
        plat::test::advanceTestClock(77);
        RegisterCommSession({42, 0x102, "127.0.0.1", 7709});
    }
    void TearDown() override
    {
        UnregisterCommSession(42);
        CDlgCommStatus::CloseMonitor();
    }
    CommEventRecord Data(int event, int subKind, const CommBytes& bytes, int aux = 0)
    {
        CommEventRecord r;
        r.size = 36;
        r.handle = 42;
        r.event = event;
        r.kind = 0x102;
        r.word4 = subKind;
        r.word5 = aux;
        r.total = int(bytes.size());
        r.received = int(bytes.size());
        r.data = bytes.data();
        return r;
    }
    std::string Text() const { return monitor->Log().text(); }
    CDlgCommStatus* monitor = nullptr;
};

TEST_F(MonitorTest, OpensOnceAndTheSessionsReachIt)
{
    EXPECT_EQ(CommMonitorWindow(), monitor->id());
    EXPECT_EQ(CDlgCommStatus::Open(0, "other"), monitor);
    EXPECT_EQ(monitor->getDlgItemText(kMonitorServerStatic), "127.0.0.1 : 7709");
    // A session's deliveries are copied to it.
    CommEventRecord connecting;
    connecting.size = 16;
    connecting.handle = 42;
    connecting.event = kCommEventConnecting;
    connecting.kind = 0x102;
    SendToCommMonitor(plat::registerMessage(kCommDataMessageName), 5, &connecting);
    EXPECT_NE(Text().find("开始连接(股票) 127.0.0.1 : 7709"), std::string::npos);
    EXPECT_EQ(monitor->text(), "127.0.0.1 : 7709");
    // Closed: sessions reach nothing.
    monitor->pressButton(plat::IDCANCEL);
    EXPECT_EQ(CommMonitorWindow(), 0u);
    EXPECT_EQ(CDlgCommStatus::Instance(), nullptr);
    SendToCommMonitor(plat::registerMessage(kCommDataMessageName), 5, &connecting);
}

TEST_F(MonitorTest, PushPacketsResetTheirAgeAndLogNothing)
{
    for (int i = 0; i < 3; ++i)
        monitor->Tick();
    EXPECT_EQ(monitor->PushAge(PushKind::RealTime), 3);
    const CommBytes push = Packet(0x0A01, 30);
    CommEventRecord r = Data(kCommEventData, kDataComplete, push);
    monitor->OnCommEvent(0, &r);
    EXPECT_EQ(monitor->PushAge(PushKind::RealTime), 0);
    EXPECT_EQ(monitor->PushAge(PushKind::Tick), 3);
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(monitor->ReceivedPackets(), 0);
    monitor->Tick();
    EXPECT_EQ(monitor->getDlgItemText(11012), "0 s");
    EXPECT_EQ(monitor->getDlgItemText(11019), "3 s");
}

TEST_F(MonitorTest, SendAndReceiveLogsAndCounters)
{
    CommBytes frame = CommBuildFrame("0419", Packet(0x0201, 40));
    CommEventRecord queued = Data(kCommEventData2, 1, frame);
    monitor->OnCommEvent(0, &queued);
    CommEventRecord done = Data(kCommEventData2, kDataComplete, frame);
    monitor->OnCommEvent(0, &done);
    EXPECT_NE(Text().find("发送开始\t(0)(0x201) \"行情报价表:1-6Jarrow操作键\""), std::string::npos);
    EXPECT_NE(Text().find("发送完成\t48\t48。"), std::string::npos);
    EXPECT_EQ(monitor->SentPackets(), 1);
    EXPECT_EQ(monitor->getDlgItemText(kMonitorSentPackets), "1");
    EXPECT_EQ(monitor->getDlgItemText(kMonitorSentBytes), "48 B");

    // Prefixes by the check boxes.
    monitor->checkDlgButton(kMonitorTickPrefix, 1);
    monitor->checkDlgButton(kMonitorKindPrefix, 1);
    const CommBytes answer = Packet(0x0301, 25);
    CommEventRecord received = Data(kCommEventData, kDataComplete, answer);
    monitor->OnCommEvent(0, &received);
    EXPECT_NE(Text().find("(股票) (77)接收开始\t25\t25"), std::string::npos);
    EXPECT_NE(Text().find("(股票) (77)接收完成\t(0)(0x301) \"分时走势\""), std::string::npos);
    EXPECT_EQ(monitor->getDlgItemText(kMonitorReceivedBytes), "25 B");

    // The HTTP GET tunnel's send line, and a buffered answer's progress.
    CommEventRecord get = Data(kCommEventData2, 1, frame, 3);
    monitor->OnCommEvent(0, &get);
    EXPECT_NE(Text().find("<HTTP<Get>>发送开始\t48"), std::string::npos);
    CommEventRecord progress = Data(kCommEventData, kDataProgress, answer, kDataHttpAnswer);
    progress.received = 10;
    monitor->OnCommEvent(0, &progress);
    EXPECT_NE(Text().find("HTTP<Get>接收:10/25"), std::string::npos);

    // While "stop receiving" is checked the counters stay still.
    monitor->checkDlgButton(kMonitorStopReceiving, 1);
    monitor->OnCommEvent(0, &received);
    monitor->OnCommEvent(0, &queued);
    EXPECT_EQ(monitor->SentPackets(), 1);
    EXPECT_EQ(monitor->ReceivedPackets(), 2);

    // Another monitored session passes these records over.
    monitor->checkDlgButton(kMonitorStopReceiving, 0);
    monitor->SetMonitored(7);
    monitor->OnCommEvent(0, &received);
    EXPECT_EQ(monitor->ReceivedPackets(), 2);
    monitor->SetMonitored(0);
    EXPECT_EQ(monitor->getDlgItemText(kMonitorServerStatic), "所有服务器");
}

TEST_F(MonitorTest, ConnectionLinesAndAScreenshot)
{
    CommFailedEventRecord failed;
    failed.handle = 42;
    failed.kind = 0x102;
    const std::string reason = plat::toGbk("拒绝");
    failed.text = reason.c_str();
    monitor->OnCommEvent(0, reinterpret_cast<const CommEventRecord*>(&failed));
    CommEventRecord closed;
    closed.handle = 42;
    closed.event = kCommEventClosed;
    closed.word4 = 1;
    monitor->OnCommEvent(0, &closed);
    EXPECT_NE(Text().find("连接失败(127.0.0.1 : 7709):拒绝"), std::string::npos);
    EXPECT_NE(Text().find("连接断开(127.0.0.1 : 7709):服务器端主动"), std::string::npos);
    for (int i = 0; i < 6; ++i) {
        CommBytes frame = CommBuildFrame("0419", Packet(0x0201, 40));
        CommEventRecord queued = Data(kCommEventData2, 1, frame);
        monitor->OnCommEvent(0, &queued);
    }
    // The send lines are drawn in the send colour.
    const QImage shot = plat::test::renderWindow(*monitor);
    ASSERT_FALSE(shot.isNull());
    int reddish = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            if (qRed(p) > 200 && qGreen(p) < 120 && qBlue(p) < 120)
                ++reddish;
        }
    EXPECT_GT(reddish, 20);
}

TEST(CommLog, RecordsOfAConnection)
{
    ProgramFolder folder("commlog");
    EventWindow window;
    FakeSocket::Script script;
    CExSession s(window.id(), window.message);
    s.SetSocketMaker([&](SessionSocket::Sink&) { return std::make_unique<FakeSocket>(script); });
    // The records carry the machine's local time.
    const plat::DateTime t = plat::fromPacked(20250102, 93015);
    const plat::test::TestClockScope clock(plat::makeTime(t, plat::machineUtcOffsetMinutes(plat::makeTime(t, 0))));
    SessionOpenParams p;
    p.address = "127.0.0.1";
    p.port = 8000;
    p.flags = kCommFlagConnectedAtOnce;
    p.handle = 4;
    ASSERT_TRUE(s.Start(p));
    s.OnConnect(true);
    ASSERT_EQ(s.GetConnectStatus(), 3);
    EXPECT_EQ(s.CommLog().Path(), plat::programDir() + "CommData.dat");

    // Level 2: the whole packet.
    s.SetLogLevel(2);
    const CommBytes packet(120, 0x11);
    script.reads.push_back(CommBuildFrame("0419", packet));
    s.OnReceive();
    std::string got;
    ASSERT_TRUE(plat::readFile(s.CommLog().Path(), got));
    const std::string head = "R: 20250102-93015 : 120 :";
    ASSERT_EQ(got.size(), head.size() + 120 + 8);
    EXPECT_EQ(got.substr(0, head.size()), head);
    EXPECT_EQ(got.substr(head.size(), 120), std::string(120, '\x11'));
    EXPECT_EQ(got.substr(head.size() + 120), std::string(8, '\xFF'));

    // Level 3: the first 13 bytes of a packet; sends are logged when queued.
    s.SetLogLevel(3);
    const CommBytes ten(10, 0x22);
    script.reads.push_back(CommBuildFrame("0419", ten));
    s.OnReceive();
    ASSERT_TRUE(plat::readFile(s.CommLog().Path(), got));
    const std::string second = "R: 20250102-93015 : 10 :" + std::string(10, '\x22') + std::string(8, '\xFF');
    EXPECT_EQ(got.substr(head.size() + 128), second);
    EXPECT_GE(s.SendData(packet.data(), int(packet.size()), 0), 1);
    ASSERT_TRUE(plat::readFile(s.CommLog().Path(), got));
    EXPECT_EQ(got.substr(head.size() + 128 + second.size(), 23), "S: 20250102-93015 : 128");

    // Level 5 opens the monitor titled with the server and keeps the level; 0 closes it.
    s.SetLogLevel(5);
    ASSERT_NE(CDlgCommStatus::Instance(), nullptr);
    EXPECT_EQ(CDlgCommStatus::Instance()->getDlgItemText(kMonitorServerStatic), "127.0.0.1 : 8000");
    EXPECT_EQ(s.LogLevel(), 3);
    s.SetLogLevel(0);
    EXPECT_EQ(CDlgCommStatus::Instance(), nullptr);
    EXPECT_EQ(s.LogLevel(), 0);
}

TEST(CommLog, TheLoggedLoginKeepsTheUserButNoPassword)
{
    ProgramFolder folder("commlogin");
    const std::string user = "trader7";
    const std::string password = "s3cret-pass";
    const std::string proxyPassword = "proxy-pw9";
    const std::string enciphered = EncipherPassword(password, kLoginDefaultKey);
    auto bytesOf = [](const std::string& text) { return CommBytes(text.begin(), text.end()); };
    // Every form a password could take in the records of the way in.
    const std::vector<std::string> secrets = {
        enciphered, password, proxyPassword, CBase64Coding::Encode(user + ":" + proxyPassword, false)};
    const std::string connectReply = "HTTP/1.0 200 OK\r\n\r\n";
    struct Case {
        const char* name;
        int proxyType;  // -1: direct
        std::vector<CommBytes> replies;  // the proxy's, before the login goes
    };
    const Case cases[] = {
        {"direct", -1, {}},
        {"http connect", 1, {bytesOf(connectReply)}},
        {"socks5 with the proxy's password", 2,
         {{0x05, 0x02}, {0x01, 0x00}, {0x05, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventWindow window;
        FakeSocket::Script script;
        auto s = std::make_unique<CExSession>(window.id(), window.message);
        s->SetSocketMaker([&](SessionSocket::Sink&) { return std::make_unique<FakeSocket>(script); });
        LoginSettings login;
        login.key = kLoginDefaultKey;
        s->SetLoginSettings(login);
        SessionOpenParams p;
        p.address = "10.1.2.3";
        p.port = 8000;
        p.user = user;
        p.password = password;
        p.handle = 9;
        if (c.proxyType >= 0) {
            CommProxyRecord proxy;
            proxy.type = c.proxyType;
            proxy.address = "127.0.0.1";
            proxy.port = 3128;
            proxy.password = proxyPassword;
            p.proxy = proxy;
        }
        ASSERT_TRUE(s->Start(p));
        s->SetLogLevel(2);
        s->OnConnect(true);
        for (const CommBytes& reply : c.replies) {
            script.reads.push_back(reply);
            s->OnReceive();
        }
        // The login went out whole: only its record is blanked.
        std::string wire;
        for (const CommBytes& sent : script.sends)
            wire.append(sent.begin(), sent.end());
        ASSERT_NE(wire.find(enciphered), std::string::npos);

        std::string logged;
        ASSERT_TRUE(plat::readFile(s->CommLog().Path(), logged));
        ASSERT_FALSE(logged.empty());
        EXPECT_EQ(logged.rfind("S: ", 0), 0u);
        EXPECT_NE(logged.find(user), std::string::npos);
        for (const std::string& secret : secrets)
            EXPECT_EQ(logged.find(secret), std::string::npos) << secret;
        // The user name is account data too: the log is the user's own.
        EXPECT_EQ(plat::filePermissions(s->CommLog().Path()), 0600);
        s.reset();
        plat::removeFile(plat::programDir() + kCommLogDefaultFile);
    }
}

TEST(CommLog, FileNamesStayInTheProgramFolder)
{
    EXPECT_EQ(CCommLog::FilePath("mine.dat"), plat::programDir() + "mine.dat");
    for (const char* bad : {"../x.dat", "/tmp/x.dat", "", "a/b"})
        EXPECT_EQ(CCommLog::FilePath(bad), plat::programDir() + "CommData.dat") << bad;
    CCommLog log("CommLogTest.dat");
    log.LogPacket(true, nullptr, 5, 2);
    log.LogPacket(true, reinterpret_cast<const std::uint8_t*>("x"), 1, 5);
    EXPECT_FALSE(plat::fileExists(log.Path())) << "nothing logged, no file";
}

}  // namespace
