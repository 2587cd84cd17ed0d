// The local store's channel: handles, error texts, the command records and the answers that
// come back as data events from the store's files.
#include "data/store/KtDiskCommunication.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/settings/CommSettingsRecords.h"
#include "data/StoreTestSupport.h"
#include "data/store/DiskChannelFixture.h"
#include "common/comm/CommLibraryAbi.h"
#include "data/files/KtTrendFile.h"
#include "data/store/DataFileName.h"
#include "data/store/DataManagerBase.h"
#include "data/store/DiskCommandRecord.h"
#include "data/store/KtDisk.h"
#include "data/store/PacketBytes.h"
#include "data/store/StoreSources.h"
#include "platform/base/HandleTable.h"
#include "platform/base/Path.h"
#include "platform/ui/App.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"

using storetest::CodeBytes;
using storetest::DiskChannelTest;
using storetest::Request;
using storetest::SeenEvent;

TEST_F(DiskChannelTest, HandlesAndErrorTexts)
{
    EXPECT_EQ(channel.IsConnect(handle), 1);
    EXPECT_EQ(channel.LastError(), "");
    EXPECT_NE(CKtDiskCommunication::FindStore(handle), nullptr);
    EXPECT_EQ(CKtDiskCommunication::FindStore(handle)->ChannelHandle(), handle);
    // The communication library counts its sessions' handles from 1: none of them names a store,
    // so a server's answer is never taken for the store's (and left unsaved).
    for (uint32_t session = 1; session <= 256; ++session)
        EXPECT_EQ(CKtDiskCommunication::FindStore(session), nullptr) << session;

    EXPECT_EQ(channel.SendFile(0, 0), 0);
    EXPECT_EQ(Error(), "本版本不支持此功能");

    DiskCommandRecord nothing;
    nothing.command = kDiskNothing;
    EXPECT_EQ(channel.SendData(handle, &nothing, 4), 0);
    EXPECT_EQ(Error(), "一般性错误");

    EXPECT_EQ(channel.Disconnect(handle), 1);
    EXPECT_EQ(channel.IsConnect(handle), 0);
    EXPECT_EQ(channel.Disconnect(handle), 0);
    EXPECT_EQ(Error(), "非法的通讯句柄");
    EXPECT_EQ(channel.SendData(handle, &nothing, 4), 0);
    EXPECT_EQ(channel.Release(handle), 0);
    EXPECT_EQ(channel.Release(0), 0);
    EXPECT_EQ(channel.IsConnect(0), 0);
}

// The frames tell the store's answers from the servers' by the session handle of the event: a
// store's handle is never one the connections give their sessions (counted up from 1), or every
// server answer would pass for the store's and none would be kept.
TEST_F(DiskChannelTest, AStoresHandleIsNoSessionHandle)
{
    plat::HandleTable sessions;
    int dummy = 0;
    for (int i = 0; i < 1000; ++i) EXPECT_NE(sessions.add(&dummy), handle);
    EXPECT_GE(handle, kFirstLocalStoreHandle);
    // However many stores open and close, each stays clear of the connections' numbers and fits
    // the signed 32-bit fields handles also travel in.
    for (int i = 0; i < 3; ++i) {
        CommConnectInfo block;
        block.SetU32(CommConnectInfo::kWindow, window.id());
        ASSERT_EQ(channel.Connect(&block), 1);
        const std::uint32_t more = block.U32(CommConnectInfo::kHandleOut);
        EXPECT_GE(more, kFirstLocalStoreHandle);
        EXPECT_LT(more, 0x80000000u);
        EXPECT_EQ(channel.Release(more), 1);
    }
}

TEST_F(DiskChannelTest, GetLastErrorBufferSizes)
{
    EXPECT_EQ(channel.IsConnect(handle), 1);
    char text[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
    EXPECT_EQ(channel.GetLastError(text, sizeof text), 0);  // no error
    channel.SendFile(0, 0);
    EXPECT_EQ(channel.GetLastError(text, 0), 1);
    EXPECT_EQ(text[0], 'x');
    EXPECT_EQ(channel.GetLastError(nullptr, 8), 1);
    EXPECT_EQ(channel.GetLastError(text, 1), 1);
    EXPECT_EQ(text[0], '\0');
    EXPECT_EQ(text[1], 'x');
    // A short buffer gets whole characters only.
    EXPECT_EQ(channel.GetLastError(text, 5), 1);
    EXPECT_EQ(std::string(text), "本");
}

TEST_F(DiskChannelTest, InstalledQuotesComeBackAsTwoEventsOnOneBuffer)
{
    ReadyTable({"600000", "600001"});
    // Three quote records; the futures code has no market table and is skipped.
    std::vector<uint8_t> answer = Request(0x0201, 3);
    auto addRecord = [&](uint16_t market, const char* code, int rt, uint8_t seed) {
        const auto c = CodeBytes(market, code);
        answer.insert(answer.end(), c.begin(), c.end());
        const auto other = storetest::Pattern(24, seed);
        answer.insert(answer.end(), other.begin(), other.end());
        const auto quote = storetest::Pattern(rt, uint8_t(seed + 100));
        answer.insert(answer.end(), quote.begin(), quote.end());
    };
    addRecord(0x1100, "600000", 80, 1);
    addRecord(0x4100, "CU0001", 96, 2);
    addRecord(0x1100, "600001", 80, 3);
    Install(answer);
    EXPECT_TRUE(window.events.empty());

    std::vector<uint8_t> body;
    for (const auto& c : {CodeBytes(0x1100, "600000"), CodeBytes(0x4100, "CU0001"), CodeBytes(0x1100, "600001")})
        body.insert(body.end(), c.begin(), c.end());
    EXPECT_EQ(Ask(Request(0x0201, 3, body)), 1);
    ASSERT_EQ(window.events.size(), 2u);
    const SeenEvent& first = window.events[0];
    const SeenEvent& second = window.events[1];
    const int total = 20 + 112 + 128 + 112;
    EXPECT_EQ(first.size, 36);
    EXPECT_EQ(first.event, kCommEventData);
    EXPECT_EQ(first.handle, int32_t(handle));
    EXPECT_EQ(first.subKind, 1);
    EXPECT_EQ(first.received, 0);
    EXPECT_EQ(first.total, total);
    EXPECT_EQ(second.subKind, 4);
    EXPECT_EQ(second.received, total);
    EXPECT_EQ(first.data, second.data);
    EXPECT_EQ(first.bytes, second.bytes);

    const std::vector<uint8_t>& a = first.bytes;
    EXPECT_EQ(pkt::U16(a.data(), 0), 0x0201);
    EXPECT_EQ(pkt::I32(a.data(), 4), 0x1234);
    EXPECT_EQ(pkt::I16(a.data(), 16), 3);
    // First record: the installed other-data and real-time bytes.
    EXPECT_EQ(CodeInfo::fromBytes(a.data() + 20), CodeInfo(0x1100, "600000"));
    EXPECT_EQ(std::vector<uint8_t>(a.begin() + 28, a.begin() + 52), storetest::Pattern(24, 1));
    EXPECT_EQ(std::vector<uint8_t>(a.begin() + 52, a.begin() + 132), storetest::Pattern(80, 101));
    // Second: the code only, at its own size.
    EXPECT_EQ(CodeInfo::fromBytes(a.data() + 132), CodeInfo(0x4100, "CU0001"));
    EXPECT_EQ(std::vector<uint8_t>(a.begin() + 140, a.begin() + 260), std::vector<uint8_t>(120, 0));
    EXPECT_EQ(CodeInfo::fromBytes(a.data() + 260), CodeInfo(0x1100, "600001"));
    EXPECT_EQ(std::vector<uint8_t>(a.begin() + 292, a.begin() + 372), storetest::Pattern(80, 103));
}

TEST_F(DiskChannelTest, InstallRefusedWhenTheLengthsDiffer)
{
    ReadyTable({"600000"});
    std::vector<uint8_t> answer = Request(0x0201, 1);
    const auto c = CodeBytes(0x1100, "600000");
    answer.insert(answer.end(), c.begin(), c.end());
    const auto rest = storetest::Pattern(24 + 80, 9);
    answer.insert(answer.end(), rest.begin(), rest.end());
    Install(answer, int(answer.size()) - 1);
    // A record that runs past the packet is not installed either.
    std::vector<uint8_t> cut(answer.begin(), answer.end() - 1);
    Install(cut);
    uint8_t record[kStoredRecordSize];
    ASSERT_TRUE(ReadStoredRecord(CodeInfo(0x1100, "600000"), record));
    EXPECT_EQ(std::vector<uint8_t>(record + 16, record + 120), std::vector<uint8_t>(104, 0));
    Install(answer);
    ASSERT_TRUE(CDataManagerBase::ReadStockPosition(CodeInfo(0x1100, "600000"), record));
    EXPECT_EQ(std::vector<uint8_t>(record + 16, record + 120), rest);
    EXPECT_FALSE(CDataManagerBase::ReadStockPosition(CodeInfo(0x4100, "CU0001"), record));
}

TEST_F(DiskChannelTest, CombinedRequestsAndTheFlagFilter)
{
    const std::vector<uint8_t> part = Request(0x0606, 0);
    std::vector<uint8_t> combined = Request(kCombinedRequest, 2);
    combined.resize(18);
    combined.resize(22, 0);
    pkt::Put<int16_t>(combined.data(), 18, int16_t(part.size()));
    pkt::Put<int16_t>(combined.data(), 20, int16_t(part.size()));
    combined.insert(combined.end(), part.begin(), part.end());
    combined.insert(combined.end(), part.begin(), part.end());

    // Parts that overrun the packet by one byte: nothing.
    EXPECT_EQ(Ask(combined, 1, int(combined.size()) - 1), 0);
    EXPECT_EQ(Error(), "一般性错误");
    EXPECT_TRUE(window.events.empty());

    EXPECT_EQ(Ask(combined), 1);
    ASSERT_EQ(window.events.size(), 4u);
    for (const SeenEvent& e : window.events)
        EXPECT_EQ(e.total, 68);
    EXPECT_EQ(std::vector<uint8_t>(window.events[0].bytes.begin() + 16, window.events[0].bytes.end()),
              std::vector<uint8_t>(52, 0));

    // Flag 0 lets only the information class through.
    window.events.clear();
    EXPECT_EQ(Ask(part, 0), 1);
    EXPECT_TRUE(window.events.empty());
    EXPECT_EQ(Ask(part, 1), 1);
    EXPECT_EQ(window.events.size(), 2u);

    // A packet shorter than its codes is not answered.
    window.events.clear();
    EXPECT_EQ(Ask(Request(0x0606, 2, CodeBytes(0x1100, "600000")), 1), 1);
    EXPECT_TRUE(window.events.empty());
}

TEST_F(DiskChannelTest, TotalHoldingAndRecentTicksFromTheMinuteBlock)
{
    CKtTrendFile* file = ReadyTable({"600000"});
    ASSERT_NE(file, nullptr);
    const CodeInfo code(0x1100, "600000");
    std::vector<uint8_t> block(kTickHeadSize + 3 * kStoredMinuteRecordSize, 0);
    for (int i = 0; i < 3; ++i)
        pkt::Put<int32_t>(block.data(), kTickHeadSize + kStoredMinuteRecordSize * i + 20, 100 + i);
    for (int i = 0; i < kTickHeadCount; ++i)
        pkt::Put<int32_t>(block.data(), kTickRecordSize * i, 1000 + i);
    ASSERT_TRUE(file->WriteStockData(&code, block, int32_t(block.size()), kTickHeadSize + 10 * kStoredMinuteRecordSize));

    EXPECT_EQ(Ask(Request(0x060B, 1, CodeBytes(0x1100, "600000"))), 1);
    ASSERT_EQ(window.events.size(), 2u);
    const auto& a = window.events[0].bytes;
    ASSERT_EQ(a.size(), 20u + 12);
    EXPECT_EQ(pkt::I16(a.data(), 16), 3);
    EXPECT_EQ(pkt::I32(a.data(), 20), 100);
    EXPECT_EQ(pkt::I32(a.data(), 28), 102);

    window.events.clear();
    EXPECT_EQ(Ask(Request(0x0301, 1, CodeBytes(0x1100, "600000"))), 1);
    ASSERT_EQ(window.events.size(), 2u);
    ASSERT_EQ(window.events[0].bytes.size(), 156u + 3 * 8);
    EXPECT_EQ(pkt::I16(window.events[0].bytes.data(), 16), 3);

    window.events.clear();
    EXPECT_EQ(Ask(Request(0x0607, 1, CodeBytes(0x1100, "600000"))), 1);
    EXPECT_TRUE(window.events.empty());

    std::vector<uint8_t> body = CodeBytes(0x1100, "600000");
    body.resize(16, 0);
    pkt::Put<int16_t>(body.data(), 8, 40);
    EXPECT_EQ(Ask(Request(0x0603, 2, body)), 1);
    ASSERT_EQ(window.events.size(), 2u);
    const auto& t = window.events[0].bytes;
    EXPECT_EQ(pkt::I32(t.data(), 16), 18);
    EXPECT_EQ(t.size(), 20u + 18 * 24);
    EXPECT_EQ(pkt::I32(t.data(), 20 + 24 * 17), 1017);
}

TEST_F(DiskChannelTest, HistoryBarsSkipAndCount)
{
    ReadyTable({"600000"});
    const CodeInfo code(0x1100, "600000");
    int16_t period = 1;
    const std::string path = MakeDataFileName(&code, kNameDayBars, 0, std::string(), &period);
    ASSERT_FALSE(path.empty());
    std::string image(100 * 40, '\0');
    for (int i = 0; i < 100; ++i) {
        StockDay bar;
        bar.date = 20240101 + i;
        bar.close = 1000 + i;
        StockDayToBytes(bar, reinterpret_cast<uint8_t*>(image.data()) + 40 * i);
    }
    ASSERT_TRUE(plat::writeFileAtomic(path, image));

    std::vector<uint8_t> body(20, 0);
    pkt::Put<int16_t>(body.data(), 0, 1);
    pkt::Put<int16_t>(body.data(), 2, 10);
    pkt::Put<int16_t>(body.data(), 8, 50);
    pkt::Put<uint16_t>(body.data(), 10, kNameDayBars);
    code.toBytes(body.data() + 12);
    EXPECT_EQ(Ask(Request(0x0401, -20, body)), 1);
    ASSERT_EQ(window.events.size(), 2u);
    const auto& a = window.events[0].bytes;
    EXPECT_EQ(pkt::U16(a.data(), 0), 0x0402);
    ASSERT_EQ(pkt::I32(a.data(), 16), 50);
    ASSERT_EQ(a.size(), 20u + 50 * 32);
    EXPECT_EQ(pkt::Get<uint32_t>(a.data(), 20), 20240101u + 40);       // bar 41
    EXPECT_EQ(pkt::Get<uint32_t>(a.data(), 20 + 32 * 49), 20240101u + 89);  // bar 90
    EXPECT_EQ(pkt::I32(a.data(), 20 + 16), 1040);

    // Skipping past the file: no answer.
    window.events.clear();
    pkt::Put<int16_t>(body.data(), 2, 100);
    EXPECT_EQ(Ask(Request(0x0401, -20, body)), 1);
    EXPECT_TRUE(window.events.empty());
}

TEST(StoreRequestChecks, BodyCheckAndAfterCloseSave)
{
    std::vector<uint8_t> r(28, 0);
    pkt::Put<uint16_t>(r.data(), 0, 0x0401);
    pkt::Put<int16_t>(r.data(), 16, -3);
    EXPECT_TRUE(CheckRequestBody(r.data(), int(r.size()), 3, 0));
    EXPECT_FALSE(CheckRequestBody(r.data(), int(r.size()), 4, 0));
    EXPECT_FALSE(CheckRequestBody(r.data(), int(r.size()), 3, 0x0402));
    EXPECT_TRUE(CheckRequestBody(r.data(), int(r.size()), 3, 0x0401));
    // The minimum must be present in the bytes received whatever the count says.
    pkt::Put<int16_t>(r.data(), 16, -30);
    EXPECT_FALSE(CheckRequestBody(r.data(), int(r.size()), 20, 0));
    EXPECT_FALSE(CheckRequestBody(nullptr, 28, 0, 0));

    std::vector<uint8_t> body(20, 0);
    pkt::Put<uint16_t>(body.data(), 10, 0x0020);
    StockDay bar;
    EXPECT_FALSE(CDataManagerBase::SaveAfterCloseData(body.data(), &bar, 1));
    EXPECT_FALSE(CDataManagerBase::SaveAfterCloseData(body.data(), &bar, 0));
}
