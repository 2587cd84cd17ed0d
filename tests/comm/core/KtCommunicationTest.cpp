// The thread binding of sessions: handles belong to the thread that connected them, refused
// connects leave nothing behind, and the send record is checked before anything is sent.
#include "comm/core/KtCommunication.h"
#include "comm/CommLibraryTestSupport.h"
#include "comm/core/SessionTestSupport.h"
#include "common/comm/CommLibraryAbi.h"
#include "platform/ui/App.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace tesseltest;

constexpr std::uint32_t kStaleWord = 77;

TEST(KtCommunicationTest, OneObjectPerThread)
{
    CKtCommunication* here = CKtCommunication::GetThreadObject();
    EXPECT_EQ(CKtCommunication::GetThreadObject(), here);
    CKtCommunication* there = nullptr;
    std::thread([&] { there = CKtCommunication::GetThreadObject(); }).join();
    ASSERT_NE(there, nullptr);
    EXPECT_NE(there, here);
}

TEST(KtCommunicationTest, HandleIsUnknownOnAnotherThread)
{
    ScriptedSessions sessions;
    CKtCommunication* here = CKtCommunication::GetThreadObject();
    CommConnectInfo block = MakeBlock();
    ASSERT_EQ(here->Connect(&block, 0, nullptr, nullptr, 0), 1);
    const std::uint32_t handle = CommHandleWord(block);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(here->IsConnect(handle), 1);
    EXPECT_EQ(here->GetConnectStatus(handle), 3);

    int isConnect = -5, send = -5, status = -5, disconnect = -5;
    std::thread([&] {
        CKtCommunication* there = CKtCommunication::GetThreadObject();
        const char data[] = "abc";
        CommSendRecord record;
        record.data = data;
        record.length = 3;
        isConnect = there->IsConnect(handle);
        send = there->SendRecord(handle, &record, 0);
        status = there->GetConnectStatus(handle);
        disconnect = there->Disconnect(handle);
    }).join();
    EXPECT_EQ(isConnect, 0);
    EXPECT_EQ(send, 0);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(disconnect, 0);
    EXPECT_EQ(sessions.script.sends, 0);
    EXPECT_EQ(sessions.script.destroyed, 0);

    // Still the connecting thread's: its own disconnect releases it.
    EXPECT_EQ(here->Disconnect(handle), 0);
    EXPECT_EQ(sessions.script.destroyed, 1);
    EXPECT_EQ(here->IsConnect(handle), 0);
    EXPECT_EQ(here->GetConnectStatus(handle), -1);
}

TEST(KtCommunicationTest, SendRecordNeedsItsSizeWord)
{
    ScriptedSessions sessions;
    CKtCommunication* here = CKtCommunication::GetThreadObject();
    CommConnectInfo block = MakeBlock();
    ASSERT_EQ(here->Connect(&block, 0, nullptr, nullptr, 0), 1);
    const std::uint32_t handle = CommHandleWord(block);
    const char data[] = "packet";
    CommSendRecord record;
    record.data = data;
    record.length = 6;
    record.size = 14;
    EXPECT_EQ(here->SendRecord(handle, &record, 6), 0);
    record.size = 16;
    EXPECT_EQ(here->SendRecord(handle, &record, 6), 0);
    EXPECT_EQ(sessions.script.sends, 0);

    record.size = kCommSendRecordMark;
    EXPECT_EQ(here->SendRecord(handle, &record, 99), 1);
    EXPECT_EQ(sessions.script.lastData, data);
    EXPECT_EQ(sessions.script.lastLength, 6);  // the record's length, not the argument

    // The heartbeat: no data, length -1.
    CommSendRecord beat;
    beat.length = -1;
    EXPECT_EQ(here->SendRecord(handle, &beat, 0), 1);
    EXPECT_EQ(sessions.script.lastData, nullptr);
    EXPECT_EQ(sessions.script.lastLength, -1);

    // A connection that is not up sends nothing.
    sessions.script.status = 2;
    EXPECT_EQ(here->SendRecord(handle, &record, 0), 0);
    EXPECT_EQ(sessions.script.sends, 2);
    here->ReleaseSession(handle);
}

TEST(KtCommunicationTest, RefusedConnectsLeaveNoSession)
{
    ScriptedSessions sessions;
    CKtCommunication* here = CKtCommunication::GetThreadObject();
    const std::size_t before = here->SessionCount();
    struct Case {
        const char* name;
        std::string address;
        std::uint16_t port;
        bool opens;
    };
    const Case cases[] = {
        {"empty address", "", 7001, true},
        {"port 0", "127.0.0.1", 0, true},
        {"start fails", "127.0.0.1", 7001, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sessions.script.openResult = c.opens;
        CommConnectInfo block = MakeBlock(c.address, c.port);
        SetCommHandleWord(block, kStaleWord);
        EXPECT_EQ(here->Connect(&block, 0, nullptr, nullptr, 0), 0);
        EXPECT_EQ(CommHandleWord(block), 0u);
        EXPECT_EQ(here->SessionCount(), before);
    }
    EXPECT_EQ(here->Connect(nullptr, 0, nullptr, nullptr, 0), 0);
}

TEST(KtCommunicationTest, ConnectThatFailsAtOnceAnswersZero)
{
    // A socket that cannot even start connecting: no session stays, the handle word is 0.
    FakeSocket::Script script;
    CSession::SetConnectionHook([&](CExSession& connection) {
        connection.SetSocketMaker([&](SessionSocket::Sink&) {
            auto socket = std::make_unique<FakeSocket>(script);
            socket->refuseConnect = true;
            return socket;
        });
    });
    CKtCommunication* here = CKtCommunication::GetThreadObject();
    const std::size_t before = here->SessionCount();
    CommConnectInfo block = MakeBlock();
    SetCommHandleWord(block, kStaleWord);
    EXPECT_EQ(here->Connect(&block, 0, nullptr, nullptr, 0), 0);
    EXPECT_EQ(CommHandleWord(block), 0u);
    EXPECT_EQ(here->SessionCount(), before);
    CSession::SetConnectionHook(nullptr);
}

TEST(KtCommunicationTest, UnknownHandlesNeverFault)
{
    CKtCommunication* here = CKtCommunication::GetThreadObject();
    for (std::uint32_t h : {0u, 1u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(h);
        EXPECT_EQ(here->IsConnect(h), 0);
        EXPECT_EQ(here->Disconnect(h), 0);
        EXPECT_EQ(here->SendData(h, "x", 1), 0);
        EXPECT_EQ(here->GetConnectStatus(h), -1);
        EXPECT_EQ(here->ReleaseSession(h), 0);
        EXPECT_EQ(here->ReadData(h, nullptr, 0), 0);
        EXPECT_EQ(here->SendFile(h, 0), 0);
    }
    EXPECT_EQ(here->GetLastError(), 1);
}

TEST(KtCommunicationTest, PendingCloseKeepsTheSession)
{
    ScriptedSessions sessions;
    CKtCommunication* here = CKtCommunication::GetThreadObject();
    CommConnectInfo block = MakeBlock();
    ASSERT_EQ(here->Connect(&block, 0, nullptr, nullptr, 0), 1);
    const std::uint32_t handle = CommHandleWord(block);
    sessions.script.closeResult = 1;
    EXPECT_EQ(here->Disconnect(handle), 1);
    EXPECT_NE(here->FindSession(handle), nullptr);
    // SendFile releases it and answers 0.
    EXPECT_EQ(here->SendFile(handle, 0), 0);
    EXPECT_EQ(here->FindSession(handle), nullptr);
    EXPECT_EQ(sessions.script.destroyed, 1);
}

TEST(KtCommunicationTest, ConnectPassesTheBlocksFields)
{
    ScriptedSessions sessions;
    CKtCommunication* here = CKtCommunication::GetThreadObject();
    CommConnectInfo block = MakeBlock("quotes.example", 7709);
    block.SetI16(CommConnectInfo::kFlags, std::int16_t(0x0800));
    block.SetU16(CommConnectInfo::kFlagsHigh + 2, 0x0001);
    block.SetI16(CommConnectInfo::kKindExtra, 0x112);
    block.SetRawText(CommConnectInfo::kUser, 64, "me");
    block.SetRawText(CommConnectInfo::kPassword, 64, "secret");
    ASSERT_EQ(here->Connect(&block, 0, nullptr, nullptr, 0), 1);
    const SessionOpenParams& p = sessions.script.lastOpen;
    EXPECT_EQ(p.address, "quotes.example");
    EXPECT_EQ(p.port, 7709);
    EXPECT_EQ(p.flags, 0x10800u);
    EXPECT_EQ(p.kind, 0x112);  // bits 4-7 are masked off in events
    EXPECT_EQ(CommEventKind(p.kind), 0x102);
    EXPECT_EQ(CommServerKindName(p.kind), "股票");
    EXPECT_EQ(p.user, "me");
    EXPECT_EQ(p.password, "secret");
    EXPECT_EQ(p.handle, CommHandleWord(block));
    EXPECT_EQ(p.block, &block);
    EXPECT_FALSE(p.proxy.has_value());
    here->ReleaseSession(p.handle);
}

TEST(KtCommunicationTest, FlagWordAndServerKind)
{
    struct Case {
        std::int16_t low;
        std::uint16_t high;
        std::int16_t kind496;
        std::int32_t kind354;
        std::uint32_t flags;
        int kind;
    };
    const Case cases[] = {
        {0x4000, 0, 0, 0, 0x4000u, 0x102},
        {-1, 0x0002, 0x107, 0, 0x2FFFFu, 0x107},  // the high half replaces the sign bits
        {0x0002, 0x0010, 0x100, 0x8, 0x100002u, 0x108},
        {0, 0, -2, 0, 0u, -2},
    };
    for (const Case& c : cases) {
        CommConnectInfo block;
        block.SetI16(CommConnectInfo::kFlags, c.low);
        block.SetU16(CommConnectInfo::kFlagsHigh + 2, c.high);
        block.SetI16(CommConnectInfo::kKindExtra, c.kind496);
        block.SetI32(CommConnectInfo::kLoginType, c.kind354);
        EXPECT_EQ(CommFlagWord(block), c.flags);
        EXPECT_EQ(CommServerKind(block), c.kind);
    }
    EXPECT_EQ(CommServerKindName(0x10B), "资讯");
    EXPECT_EQ(CommServerKindName(0x10C), "未知服务器");
}

TEST(KtCommunicationTest, ClosedEventIsOwnedByTheReceiver)
{
    RecordingWindow window(sizeof(CommEventRecord));
    ASSERT_NE(window.id(), 0u);
    const plat::MsgId msg = plat::registerMessage(kCommDataMessageName);
    {
        CSession session(window.id(), msg);
        EXPECT_TRUE(session.PostClosed(0x1234, 0x1172, kCommClosedByPeer));
    }  // the session is gone before the event is handled
    plat::App::processEvents(50);
    ASSERT_EQ(window.received.size(), 1u);
    const auto& got = window.received[0];
    EXPECT_EQ(got.msg, msg);
    EXPECT_EQ(got.w, 0u);
    EXPECT_EQ(WordAt(got.bytes, 0), 20);
    EXPECT_EQ(WordAt(got.bytes, 4), 0x1234);
    EXPECT_EQ(WordAt(got.bytes, 8), kCommEventClosed);
    EXPECT_EQ(WordAt(got.bytes, 12), 0x1102);
    EXPECT_EQ(WordAt(got.bytes, 16), kCommClosedByPeer);
}

TEST(KtCommunicationTest, EventRecordSizes)
{
    CommFailedEventRecord failed;
    EXPECT_EQ(failed.size, 24);
    EXPECT_EQ(failed.event, kCommEventFailed);
    EXPECT_EQ(offsetof(CommFailedEventRecord, text), 20u);
    CommConnectedEventRecord connected;
    EXPECT_EQ(connected.size, 40);
    EXPECT_EQ(connected.event, kCommEventConnected);
    EXPECT_EQ(offsetof(CommConnectedEventRecord, answerLength), 20u);
    EXPECT_EQ(offsetof(CommConnectedEventRecord, answer), 36u);
    EXPECT_EQ(sizeof(CommHqjyNotice), 16u);
}

}  // namespace
