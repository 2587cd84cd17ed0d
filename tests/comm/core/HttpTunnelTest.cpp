// The HTTP tunnels: request builders, Base64, the head parser and the answer reader; sessions
// through both tunnels against the stand-in's gateway, and malformed answers from a scripted peer.
#include "comm/core/Base64Coding.h"
#include "comm/core/ExSession.h"
#include "comm/core/HttpTunnel.h"
#include "comm/core/LoginPacket.h"
#include "comm/core/SessionTestSupport.h"
#include "platform/base/Path.h"
#include "tools/quoteserver/QuoteServer.h"

#include <gtest/gtest.h>

namespace {

using namespace tesseltest;

std::string Text(const CommBytes& b) { return std::string(b.begin(), b.end()); }
CommBytes BytesOf(const std::string& s) { return CommBytes(s.begin(), s.end()); }

CommProxyRecord Proxy(int type, int port = 8080, const std::string& user = "", const std::string& password = "")
{
    CommProxyRecord p;
    p.type = type;
    p.address = "127.0.0.1";
    p.port = port;
    p.user = user;
    p.password = password;
    return p;
}

// Kept first in the file: the process's first GET request carries number 1.
TEST(HttpTunnel, GetRequestNumbersLetterPairsAndCredentials)
{
    CommProxyRecord proxy = Proxy(kProxyGetTunnel);
    const CommBytes packet = {0x41, 0xFF, 0x80};
    const std::string first = Text(BuildTunnelGet("127.0.0.1", 8000, packet, proxy));
    EXPECT_EQ(first, "GET http://127.0.0.1:8000/ruduz.dll?00000001BE@AA9 HTTP/1.1\r\n"
                     "Host: 127.0.0.1:8080\r\nProxy-Connection: Keep-Alive\r\n"
                     "Proxy-Authorization: Basic Og==\r\n\r\n");
    EXPECT_EQ(proxy.credential, "Og==");
    const std::string second = Text(BuildTunnelGet("127.0.0.1", 8000, packet, proxy));
    EXPECT_NE(second.find("/ruduz.dll?00000002BE@AA9 "), std::string::npos);

    EXPECT_EQ(TunnelLetterPairs(CommBytes{0x00, 0x0F, 0x10, 0x7F}), "AAPAABPH");

    // Credentials longer than 54 bytes stay on one header line.
    CommProxyRecord longer = Proxy(kProxyGetTunnel, 8080, std::string(30, 'u'), std::string(29, 'p'));
    const std::string request = Text(BuildTunnelGet("127.0.0.1", 8000, packet, longer));
    const std::size_t at = request.find("Proxy-Authorization: Basic ");
    ASSERT_NE(at, std::string::npos);
    const std::size_t lineEnd = request.find("\r\n", at);
    EXPECT_EQ(request.substr(at + 27, lineEnd - at - 27), longer.credential);
    EXPECT_EQ(longer.credential.size(), 80u);
    EXPECT_EQ(request.substr(lineEnd), "\r\n\r\n");

    // The text form takes the packet up to its first zero byte and no number.
    CommProxyRecord text = Proxy(kProxyGetTextTunnel);
    const std::string plain = Text(BuildTunnelGet("127.0.0.1", 8000, BytesOf(std::string("abc\0def", 7)), text));
    EXPECT_EQ(plain.rfind("GET http://127.0.0.1:8000/ruduz.dll?abc HTTP/1.1\r\n", 0), 0u);
}

TEST(HttpTunnel, PostRequestCarriesTheFrame)
{
    const CommBytes packet(20, 0x33);
    const CommBytes request = BuildTunnelPost(packet, "0007");
    const std::string head = "POST / HTTP/1.0\r\nLoginType:ver=5\r\nContent-Length: 28\r\n\r\n";
    ASSERT_EQ(request.size(), head.size() + 28);
    EXPECT_EQ(std::string(request.begin(), request.begin() + std::ptrdiff_t(head.size())), head);
    const CommBytes body(request.begin() + std::ptrdiff_t(head.size()), request.end());
    EXPECT_EQ(std::string(body.begin(), body.begin() + 4), "0007");
    EXPECT_EQ(CommGetI32(body.data() + 4), 20);
    EXPECT_EQ(CommBytes(body.begin() + 8, body.end()), packet);
}

TEST(HttpTunnel, Base64)
{
    struct Case {
        std::string plain;
        std::string coded;
    };
    for (const Case& c : {Case{"", ""}, Case{":", "Og=="}, Case{"ab", "YWI="}, Case{"abc", "YWJj"},
                          Case{"user:pass", "dXNlcjpwYXNz"}}) {
        EXPECT_EQ(CBase64Coding::Encode(c.plain, false), c.coded);
        const auto back = CBase64Coding::Decode(c.coded);
        ASSERT_TRUE(back);
        EXPECT_EQ(Text(*back), c.plain);
    }
    // The text form breaks when what it wrote, breaks included, is a multiple of 72 long.
    const std::string coded = CBase64Coding::Encode(std::string(108, 'x'), true);
    ASSERT_EQ(coded.size(), 146u);
    EXPECT_EQ(coded.substr(72, 2), "\r\n");
    EXPECT_EQ(coded.find("\r\n", 74), std::string::npos);
    EXPECT_EQ(CBase64Coding::Encode(std::string(54, 'x'), true).size(), 74u);
    EXPECT_EQ(CBase64Coding::Encode(std::string(54, 'x'), false).size(), 72u);
    const auto decoded = CBase64Coding::Decode(coded);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(Text(*decoded), std::string(108, 'x'));
    EXPECT_TRUE(CBase64Coding::Decode(" Y W\tJj\r\n"));
    EXPECT_FALSE(CBase64Coding::Decode("YW*j"));
    EXPECT_EQ(Text(*CBase64Coding::Decode("YWI=junk")), "ab");
}

TEST(HttpTunnel, HeadParserAndSplitter)
{
    CHttpRequest head;
    head.ParseHead("GET  /ruduz.dll?x=1&y  HTTP/1.1 \r\nHost: a:1\r\nCONTENT-LENGTH:  28 \r\nno colon\r\n"
                   "host: b:2\r\n\r\nIgnored: 1\r\n");
    EXPECT_EQ(head.First(), "GET");
    EXPECT_EQ(head.Second(), "/ruduz.dll");
    EXPECT_EQ(head.Query(), "x=1&y");
    EXPECT_EQ(head.Rest(), "HTTP/1.1");
    EXPECT_EQ(head.Header("Content-Length"), "28");
    EXPECT_EQ(head.Header("HOST"), "b:2");
    EXPECT_EQ(head.Header("ignored"), "");
    head.Reset();
    EXPECT_EQ(head.Header("host"), "");

    std::vector<std::string> pieces;
    EXPECT_EQ(SplitText(",,a, b;;c,", ",;", pieces), 3);
    EXPECT_EQ(pieces, (std::vector<std::string>{"a", " b", "c"}));
    EXPECT_EQ(SplitText("", ",", pieces), 0);
}

std::string Answer(const std::string& lengthHeader, const CommBytes& packet)
{
    std::string a = "HTTP/1.1 200 OK\r\n" + lengthHeader + "\r\n\r\n";
    const CommBytes frame = CommBuildFrame("0419", packet);
    return a + Text(frame);
}

TEST(HttpTunnel, AnswerReader)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::size_t> packets;  // sizes handed out, in order
    };
    const CommBytes eight(8, 1);
    const CommBytes five(5, 2);
    const std::vector<Case> cases = {
        {"length 16: one 8-byte packet", Answer("Content-Length: 16", eight), {8}},
        {"upper-case name", Answer("CONTENT-LENGTH: 16", eight), {8}},
        {"two answers in one read", Answer("content-length: 16", eight) + Answer("content-length: 13", five), {8}},
        {"15 drops everything behind it", Answer("Content-Length: 15", CommBytes(7, 1)) + Answer("Content-Length: 16", eight), {}},
        {"not a number", Answer("Content-Length: 1x", eight), {}},
        {"no length", Answer("X: 1", eight), {}},
        {"at the frame bound", "HTTP/1.1 200 OK\r\nContent-Length: 104857608\r\n\r\n", {}},
    };
    for (const Case& c : cases) {
        HttpAnswerReader reader;
        reader.Append(BytesOf(c.bytes));
        std::vector<std::size_t> got;
        CommBytes out;
        for (;;) {
            const auto step = reader.Take(false, out);
            if (step != HttpAnswerReader::Step::Answer)
                break;
            got.push_back(out.size());
        }
        EXPECT_EQ(got, c.packets) << c.name;
    }
    // A length of 13 announces a 5-byte packet: too short (below 16), dropped.
    HttpAnswerReader reader;
    CommBytes out;
    // Split anywhere: the head waits for its end, the body for its length.
    const std::string whole = Answer("Content-Length: 16", eight) + Answer("Content-Length: 18", CommBytes(10, 3));
    for (std::size_t i = 0; i < whole.size(); i += 7)
        reader.Append(BytesOf(whole.substr(i, 7)));
    ASSERT_EQ(reader.Take(false, out), HttpAnswerReader::Step::Answer);
    EXPECT_EQ(out, eight);
    ASSERT_EQ(reader.Take(false, out), HttpAnswerReader::Step::Answer);
    EXPECT_EQ(out, CommBytes(10, 3));
    EXPECT_EQ(reader.Take(false, out), HttpAnswerReader::Step::Waiting);
    // Raw bodies come whole, short ones included.
    reader.Append(BytesOf("HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nabc"));
    ASSERT_EQ(reader.Take(true, out), HttpAnswerReader::Step::Answer);
    EXPECT_EQ(Text(out), "abc");
    // A new answer's "HTTP" throws away an unfinished head that came before it.
    reader.Append(BytesOf("garbage"));
    reader.Append(BytesOf(Answer("Content-Length: 16", eight)));
    ASSERT_EQ(reader.Take(false, out), HttpAnswerReader::Step::Answer);
    EXPECT_EQ(out, eight);
}

// A connection object through a tunnel over a scripted socket.
struct TunnelRig {
    EventWindow window;
    FakeSocket::Script script;
    std::unique_ptr<CExSession> s;
    explicit TunnelRig(int type, std::uint32_t flags = 0)
    {
        s = std::make_unique<CExSession>(window.id(), window.message);
        s->SetSocketMaker([this](SessionSocket::Sink&) { return std::make_unique<FakeSocket>(script); });
        LoginSettings login;
        login.key = kLoginDefaultKey;
        s->SetLoginSettings(login);
        SessionOpenParams p;
        p.address = "127.0.0.1";
        p.port = 8000;
        p.user = "demo";
        p.password = "demo";
        p.flags = flags;
        p.proxy = Proxy(type, 3128, "", "");
        p.handle = 6;
        EXPECT_TRUE(s->Start(p));
        s->OnConnect(true);
    }
    void Read(const std::string& bytes)
    {
        script.reads.push_back(BytesOf(bytes));
        s->OnReceive();
    }
    std::vector<const EventWindow::Event*> Complete() const
    {
        std::vector<const EventWindow::Event*> out;
        for (const auto& e : window.events)
            if (e.words.size() > 4 && e.words[2] == kCommEventData && e.words[4] == kDataComplete)
                out.push_back(&e);
        return out;
    }
};

TEST(HttpTunnel, GetTunnelSendsTheLoginInTheUrl)
{
    TunnelRig rig(kProxyGetTunnel);
    EXPECT_EQ(rig.script.connectedTo, "127.0.0.1:3128");
    EXPECT_EQ(rig.s->GetConnectStatus(), 1);
    ASSERT_EQ(rig.script.sends.size(), 1u);
    const std::string get = Text(rig.script.sends[0]);
    EXPECT_EQ(get.rfind("GET http://127.0.0.1:8000/ruduz.dll?", 0), 0u);
    // The login goes compressed (220 bytes): the bytes 01 80 of type 0x8001 are "BA" "A9".
    EXPECT_EQ(get.substr(get.find('?') + 9, 4), "BAA9");
    EXPECT_NE(get.find("Proxy-Authorization: Basic "), std::string::npos);
}

TEST(HttpTunnel, TheLogOfAGetTunnelKeepsNeitherPassword)
{
    ProgramFolder folder("getlog");
    EventWindow window;
    FakeSocket::Script script;
    CExSession s(window.id(), window.message);
    s.SetSocketMaker([&](SessionSocket::Sink&) { return std::make_unique<FakeSocket>(script); });
    LoginSettings login;
    login.key = kLoginDefaultKey;
    s.SetLoginSettings(login);
    SessionOpenParams p;
    p.address = "127.0.0.1";
    p.port = 8000;
    p.user = "trader7";
    p.password = "s3cret-pass";
    p.flags = kCommFlagNeverCompress;  // the login in the URL as it is
    p.proxy = Proxy(kProxyGetTunnel, 3128, "bob", "proxy-pw9");
    p.handle = 6;
    ASSERT_TRUE(s.Start(p));
    s.SetLogLevel(2);
    s.OnConnect(true);
    ASSERT_EQ(script.sends.size(), 1u);
    const std::string enciphered = TunnelLetterPairs(BytesOf(EncipherPassword("s3cret-pass", kLoginDefaultKey)));
    const std::string credential = CBase64Coding::Encode("bob:proxy-pw9", false);
    const std::string sent = Text(script.sends[0]);
    ASSERT_NE(sent.find(enciphered), std::string::npos);
    ASSERT_NE(sent.find(credential), std::string::npos);

    std::string logged;
    ASSERT_TRUE(plat::readFile(s.CommLog().Path(), logged));
    // The same request (its number too), the user's name kept, both passwords blanked.
    EXPECT_EQ(logged.find(enciphered), std::string::npos);
    EXPECT_EQ(logged.find(credential), std::string::npos);
    EXPECT_NE(logged.find(TunnelLetterPairs(BytesOf("trader7"))), std::string::npos);
    EXPECT_NE(logged.find(sent.substr(0, sent.find('?') + 9)), std::string::npos);
    EXPECT_NE(logged.find("Basic " + CBase64Coding::Encode("bob:", false) + "\r\n"), std::string::npos);
    EXPECT_EQ(plat::filePermissions(s.CommLog().Path()), 0600);
}

TEST(HttpTunnel, PostTunnelMalformedAnswersFromAScriptedPeer)
{
    TunnelRig rig(kProxyPostTunnel);
    EXPECT_TRUE(rig.script.sends.empty()) << "nothing goes before the first packet";
    EXPECT_EQ(rig.s->GetConnectStatus(), 1);
    EXPECT_GE(rig.s->SendData("ping", 4, 0), 1);
    EXPECT_EQ(rig.s->GetConnectStatus(), 3);
    ASSERT_EQ(rig.script.sends.size(), 1u);
    EXPECT_EQ(Text(rig.script.sends[0]).rfind("POST / HTTP/1.0\r\nLoginType:ver=5\r\nContent-Length: 12\r\n\r\n0419", 0), 0u);

    const CommBytes eight = {1, 2, 3, 4, 5, 6, 7, 8};
    rig.Read(Answer("CONTENT-LENGTH: 16", eight));
    ASSERT_EQ(rig.Complete().size(), 1u);
    EXPECT_EQ(rig.Complete()[0]->data, eight);
    // 15 drops the answer and the good one buffered behind it.
    rig.Read(Answer("Content-Length: 15", CommBytes(7, 9)) + Answer("Content-Length: 16", eight));
    EXPECT_EQ(rig.Complete().size(), 1u);
    // An answer split over reads still comes.
    const std::string next = Answer("Content-Length: 16", eight);
    rig.Read(next.substr(0, 20));
    rig.Read(next.substr(20));
    EXPECT_EQ(rig.Complete().size(), 2u);
}

TEST(HttpTunnel, RawGetTunnelKeepsTheBodyForReading)
{
    EventWindow window;
    FakeSocket::Script script;
    CExSession s(window.id(), window.message);
    s.SetSocketMaker([&](SessionSocket::Sink&) { return std::make_unique<FakeSocket>(script); });
    const std::string extra = "hello";
    s.SetExtra(extra.data(), int(extra.size()));
    SessionOpenParams p;
    p.address = "127.0.0.1";
    p.port = 8000;
    p.flags = kCommFlagRawMode | kCommFlagSendExtraFirst;
    p.proxy = Proxy(kProxyGetTunnel, 3128);
    p.handle = 2;
    ASSERT_TRUE(s.Start(p));
    s.OnConnect(true);
    EXPECT_EQ(s.GetConnectStatus(), 3);
    ASSERT_EQ(script.sends.size(), 1u);
    // Raw mode leaves the extra data uncompressed in the URL.
    EXPECT_NE(Text(script.sends[0]).find(TunnelLetterPairs(BytesOf(extra)) + " HTTP/1.1"), std::string::npos);
    EXPECT_EQ(window.events.back().w, plat::WParam(window.message));
    script.reads.push_back(BytesOf("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nbody"));
    s.OnReceive();
    EXPECT_EQ(window.events.back().w, plat::WParam(window.message + 1));
    EXPECT_EQ(window.events.back().raw, 4);
    char buffer[8] = {};
    EXPECT_EQ(s.Read(buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer, 4), "body");
}

// Sessions through the stand-in's gateway on a free loopback port.
struct Gateway {
    Gateway() { EXPECT_TRUE(server.Start()); }
    quoteserver::Server server{quoteserver::Options{}};
};

const EventWindow::Event* TimingAnswer(const EventWindow& w)
{
    for (const auto& e : w.events)
        if (e.words.size() > 4 && e.words[2] == kCommEventData && e.words[4] == kDataComplete && e.data.size() >= 32 &&
            CommGetU16(e.data.data()) == kCommTypeTest)
            return &e;
    return nullptr;
}

CommBytes TimingRequest()
{
    CommBytes test(20, 0);
    CommPutU16(test.data(), kCommTypeTest);
    CommPutI32(test.data() + 8, 4321);
    return test;
}

SessionOpenParams GatewayParams(int type, std::uint16_t port)
{
    SessionOpenParams p;
    p.address = "127.0.0.1";
    p.port = 8000;
    p.user = "demo";
    p.password = "demo";
    p.flags = kCommFlagInflate;
    p.proxy = Proxy(type, port, "", "");
    p.handle = 9;
    return p;
}

TEST(HttpTunnel, SessionThroughTheGetTunnelLogsIn)
{
    Gateway g;
    EventWindow window;
    CSession session(window.id(), window.message);
    ASSERT_TRUE(session.Open(GatewayParams(kProxyGetTunnel, g.server.Port())));
    ASSERT_TRUE(PumpUntil([&] { return window.Find(kCommEventConnected) || window.Find(kCommEventFailed); }));
    ASSERT_NE(window.Find(kCommEventConnected), nullptr);
    EXPECT_EQ(session.GetConnectStatus(), 3);
    EXPECT_EQ(g.server.Logins(), 1);
    const auto seen = g.server.Received();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].via, "GET");
    EXPECT_TRUE(seen[0].compressed);
    EXPECT_EQ(seen[0].payload.size(), 220u);

    const CommBytes test = TimingRequest();
    EXPECT_GE(session.SendData(test.data(), int(test.size()), 0), 1);
    ASSERT_TRUE(PumpUntil([&] { return TimingAnswer(window) != nullptr; }));
    EXPECT_EQ(CommGetI32(TimingAnswer(window)->data.data() + 8), 4321);
}

TEST(HttpTunnel, SessionThroughThePostTunnelGetsItsAnswer)
{
    Gateway g;
    EventWindow window;
    CSession session(window.id(), window.message);
    ASSERT_TRUE(session.Open(GatewayParams(kProxyPostTunnel, g.server.Port())));
    ASSERT_TRUE(PumpUntil([&] { return session.GetConnectStatus() == 1; }));
    const CommBytes test = TimingRequest();
    EXPECT_GE(session.SendData(test.data(), int(test.size()), 0), 1);
    EXPECT_EQ(session.GetConnectStatus(), 3);
    ASSERT_TRUE(PumpUntil([&] { return TimingAnswer(window) != nullptr; }));
    EXPECT_EQ(CommGetI32(TimingAnswer(window)->data.data() + 8), 4321);
    const auto seen = g.server.Received();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].via, "POST");
    EXPECT_EQ(seen[0].marker, "0419");
}

}  // namespace
