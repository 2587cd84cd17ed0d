// The parameter-record entry: its requests, and its connect, send and request commands against
// the stand-in quote server.
#include "comm/core/DelphiConnect.h"
#include "comm/core/KtCommunication.h"
#include "comm/core/SessionTestSupport.h"
#include "platform/ui/ModalHook.h"
#include "tools/quoteserver/QuoteServer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace tesseltest;

CommBytes Codes(std::initializer_list<const char*> codes)
{
    CommBytes out;
    for (const char* c : codes) {
        CommBytes entry(kDelphiCodeSize, 0);
        CommPutU16(entry.data(), 0x1101);
        std::memcpy(entry.data() + 2, c, std::min<std::size_t>(6, std::strlen(c)));
        out.insert(out.end(), entry.begin(), entry.end());
    }
    return out;
}

TEST(DelphiConnect, RequestsOfTheCodeCommand)
{
    const CommBytes codes = Codes({"600000", "000001", "600000"});
    const CommBytes list = BuildDelphiCodeRequest(0x0201, codes);
    ASSERT_EQ(list.size(), 52u);
    EXPECT_EQ(CommGetU16(list.data()), 0x0201);
    EXPECT_EQ(CommGetU16(list.data() + 16), 3);
    EXPECT_EQ(CommBytes(list.begin() + 20, list.begin() + 44), codes);
    EXPECT_EQ(CommBytes(list.begin() + 44, list.end()), CommBytes(8, 0));
    const CommBytes push = BuildDelphiPushRequest(codes);
    ASSERT_EQ(push.size(), 44u);
    EXPECT_EQ(CommGetU16(push.data()), 0x0A01);
    EXPECT_EQ(CommGetU16(push.data() + 16), 2);
    // The same code in another market is another entry.
    CommBytes other = Codes({"600000", "600000"});
    CommPutU16(other.data() + 8, 0x1201);
    EXPECT_EQ(CommGetU16(BuildDelphiPushRequest(other).data() + 16), 2);

    const auto combined = BuildCombinedRequest({list, push});
    ASSERT_TRUE(combined);
    ASSERT_EQ(combined->size(), 18u + 4 + 52 + 44);
    EXPECT_EQ(CommGetU16(combined->data()), 0x8FFE);
    EXPECT_EQ((*combined)[3], 0);
    EXPECT_EQ(CommGetU16(combined->data() + 16), 2);
    EXPECT_EQ(CommGetU16(combined->data() + 18), 52);
    EXPECT_EQ(CommGetU16(combined->data() + 20), 44);
    EXPECT_EQ(CommBytes(combined->begin() + 22, combined->begin() + 74), list);
    EXPECT_FALSE(BuildCombinedRequest({}));
}

TEST(DelphiConnect, ArgumentsAndUnknownCommands)
{
    CKtCommunication comm;
    EXPECT_EQ(DelphiConnect(comm, nullptr), 0);
    OstDelphiCommand command;
    command.command = kDelphiSendBytes;
    EXPECT_EQ(DelphiConnect(comm, &command), 0) << "no pointer";
    char bytes[8] = {};
    command.data = bytes;
    command.count = 0;
    EXPECT_EQ(DelphiConnect(comm, &command), 0) << "no bytes";
    command.command = 0x0999;
    EXPECT_EQ(DelphiConnect(comm, &command), -1);
    command.command = 0x1100000;
    EXPECT_EQ(DelphiConnect(comm, &command), -1) << "the connect matches exactly";
    command.command = kDelphiRequestCodes;
    command.count = 1;
    command.handle = 0;
    EXPECT_EQ(DelphiConnect(comm, &command), -1);
    command.handle = 5;
    command.count = 0;
    EXPECT_EQ(DelphiConnect(comm, &command), -1);
}

TEST(DelphiConnect, ConnectSendAndRequestAgainstTheStandIn)
{
    quoteserver::Server server(quoteserver::Options{});
    ASSERT_TRUE(server.Start());
    EventWindow window;
    CKtCommunication comm;

    OstDelphiConnectParams params;
    std::strcpy(params.address, "127.0.0.1");
    params.port = server.Port();
    std::strcpy(params.user, "demo");
    std::strcpy(params.password, "secret-pw");
    params.window = window.id();
    params.flags = std::int16_t(kCommFlagOwnLogin);
    OstDelphiCommand connect;
    connect.command = kDelphiConnect;
    connect.data = &params;
    std::string shown;
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        shown = r.text;
        return plat::IDOK;
    });
    ASSERT_EQ(DelphiConnect(comm, &connect), 1);
    EXPECT_EQ(shown, "demo,127.0.0.1," + std::to_string(window.id()) + ",2048,0," + std::to_string(server.Port()));
    EXPECT_EQ(shown.find("secret"), std::string::npos);
    ASSERT_NE(std::int32_t(params.handle), 0);  // a copy: the packed field is unaligned
    EXPECT_NE(comm.FindSession(std::uint32_t(params.handle)), nullptr);
    // The stand-in checks the password: this one is refused, which still shows the handle works.
    ASSERT_TRUE(PumpUntil([&] { return window.Find(kCommEventFailed) || window.Find(kCommEventConnected); }));
    comm.ReleaseSession(std::uint32_t(params.handle));

    std::strcpy(params.password, "demo");
    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDOK; });
    ASSERT_EQ(DelphiConnect(comm, &connect), 1);
    const std::int32_t handle = params.handle;
    ASSERT_TRUE(PumpUntil([&] { return comm.GetConnectStatus(std::uint32_t(handle)) == 3; }));

    // Raw bytes on the session; only the low 16 bits of the command count.
    CommBytes link(4, 0);
    CommPutU16(link.data(), kCommTypeLinkTest);
    OstDelphiCommand send;
    send.command = 0x110101;
    send.data = link.data();
    send.count = 4;
    send.handle = handle;
    EXPECT_GE(DelphiConnect(comm, &send), 1);

    CommBytes codes = Codes({"600000", "000001", "600000"});
    OstDelphiCommand request;
    request.command = kDelphiRequestCodes;
    request.data = codes.data();
    request.count = 3;
    request.handle = handle;
    EXPECT_GE(DelphiConnect(comm, &request), 1);
    request.command = kDelphiRequestPush;
    EXPECT_GE(DelphiConnect(comm, &request), 1);
    // What the server saw after the two logins: the link test and the two combined requests.
    ASSERT_TRUE(PumpUntil([&] { return server.Received().size() >= 5; }));
    const auto seen = server.Received();
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[2].payload, link);
    const auto& combined = seen[3].payload;
    ASSERT_EQ(combined.size(), 18u + 4 + 52 + 44);
    EXPECT_EQ(CommGetU16(combined.data()), 0x8FFE);
    EXPECT_EQ(CommGetU16(combined.data() + 16), 2);
    EXPECT_EQ(CommGetU16(combined.data() + 18), 52);
    EXPECT_EQ(CommGetU16(combined.data() + 20), 44);
    EXPECT_EQ(CommGetU16(combined.data() + 22), 0x0201);
    EXPECT_EQ(CommGetU16(combined.data() + 74), 0x0A01);
    const auto& single = seen[4].payload;
    ASSERT_EQ(single.size(), 18u + 2 + 52);
    EXPECT_EQ(CommGetU16(single.data() + 16), 1);
    EXPECT_EQ(CommGetU16(single.data() + 18), 52);
    EXPECT_EQ(CommGetU16(single.data() + 20), 0x0A03);
}

}  // namespace
