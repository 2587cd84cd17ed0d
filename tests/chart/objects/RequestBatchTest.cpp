// Combined requests, push registrations, the grace period and the answer filters.
#include "chart/objects/KtRequest.h"
#include "chart/objects/RequestBatch.h"
#include "data/comm/CommDataManager.h"
#include "data/comm/RelayText.h"
#include "chart/objects/ChartObjectsTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace requestbatchtest_local {

using namespace charttest;

constexpr std::uint16_t kSubType = 0x0E06;

// A 28-byte sub-request of the kind (byte 3 holds kind << 2 and the flag bits).
KtRequestBuffer SubRequest(std::uint8_t serial, int kind, std::uint8_t flagBits = 0)
{
    KtRequestBuffer b(28, 0);
    b[0] = std::uint8_t(kSubType);
    b[1] = std::uint8_t(kSubType >> 8);
    b[2] = serial;
    b[3] = std::uint8_t((kind << 2) | flagBits);
    CodeInfo(0x1101, "000001").toBytes(b.data() + 8);
    return b;
}

std::vector<std::uint16_t> LengthsOf(const std::vector<std::uint8_t>& packet)
{
    std::vector<std::uint16_t> out;
    const int n = U16At(packet, 16);
    for (int i = 0; i < n; ++i)
        out.push_back(U16At(packet, 18 + 2 * i));
    return out;
}

// A simulated clock for the grace-period timer.
class FakeTimers : public KtBatchTimers {
public:
    FakeTimers() { SetKtBatchTimers(this); }
    ~FakeTimers() override { SetKtBatchTimers(nullptr); }
    bool Start(plat::WindowId window, std::uint32_t id, std::uint32_t ms) override
    {
        due[id] = {window, now + ms};
        return true;
    }
    void Stop(plat::WindowId window, std::uint32_t id) override { due.erase(id); }
    void Advance(std::uint32_t ms)
    {
        const std::uint32_t end = now + ms;
        while (true) {
            auto next = due.end();
            for (auto it = due.begin(); it != due.end(); ++it)
                if (it->second.second <= end && (next == due.end() || it->second.second < next->second.second))
                    next = it;
            if (next == due.end())
                break;
            now = next->second.second;
            const auto [id, entry] = *next;
            BatchTimerProc(entry.first, id);
        }
        now = end;
    }
    std::uint32_t now = 0;
    std::map<std::uint32_t, std::pair<plat::WindowId, std::uint32_t>> due;
};

class RequestBatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetRelayText("");
        SetMultiServerMode(false);
    }
    void TearDown() override
    {
        SetRelayText("");
        SetMultiServerMode(false);
    }
    RecordingSender sender;
};

TEST_F(RequestBatch, ASubRequestAndOneInstrumentGiveTheResetThenTheCombinedRequest)
{
    std::vector<KtRequestBuffer> buffers{SubRequest(7, 1)};
    std::vector<std::uint16_t> lengths{28};
    const std::vector<CodeInfo> instruments{CodeInfo(0x1101, "600000")};
    EXPECT_EQ(SendBatchedRequests(7, buffers, lengths, instruments, 0x1001), 1);
    EXPECT_TRUE(buffers[0].empty());
    EXPECT_EQ(lengths[0], 0);

    ASSERT_EQ(sender.sent.size(), 2u);
    const auto& reset = sender.sent[0].bytes;
    ASSERT_EQ(reset.size(), 78u);
    EXPECT_EQ(U16At(reset, 0), 0x8FFE);
    EXPECT_EQ(LengthsOf(reset), (std::vector<std::uint16_t>{28, 28}));
    EXPECT_EQ(U16At(reset, 22), 0x0A01);
    EXPECT_EQ(reset[22 + 3], 4);
    EXPECT_EQ(U16At(reset, 50), 0x0A0A);
    EXPECT_EQ(reset[50 + 3], 4);

    const auto& combined = sender.sent[1].bytes;
    ASSERT_EQ(combined.size(), 116u);
    EXPECT_EQ(LengthsOf(combined), (std::vector<std::uint16_t>{28, 36, 28}));
    EXPECT_EQ(sender.sent[1].flags, 0x1001u);
    EXPECT_EQ(sender.sent[1].kind, 1);
    EXPECT_EQ(U16At(combined, 24), kSubType);
    EXPECT_EQ(combined[24 + 3], 0);  // the kind bits are cleared
    const std::size_t reg = 24 + 28;
    EXPECT_EQ(U16At(combined, reg), 0x0A01);
    EXPECT_EQ(combined[reg + 2], 7);
    EXPECT_EQ(U16At(combined, reg + 16), 1);
    EXPECT_EQ(CodeInfo::fromBytes(combined.data() + reg + 20), CodeInfo(0x1101, "600000"));
}

TEST_F(RequestBatch, WithTheRelayTextEveryPartIsStamped)
{
    SetRelayText("relay");
    std::vector<KtRequestBuffer> buffers{SubRequest(7, 1, 2)};
    std::vector<std::uint16_t> lengths{28};
    SendBatchedRequests(7, buffers, lengths, {CodeInfo(0x1101, "600000")}, 0x1001);
    ASSERT_EQ(sender.sent.size(), 2u);
    const auto& combined = sender.sent[1].bytes;
    ASSERT_EQ(combined.size(), 164u);
    EXPECT_EQ(combined[3], 0);  // no flag mark in the stamped form
    EXPECT_EQ(LengthsOf(combined), (std::vector<std::uint16_t>{44, 52, 44}));
    std::size_t at = 24;
    for (std::uint16_t len : LengthsOf(combined)) {
        EXPECT_EQ(U16At(combined, at), 0x0904);
        EXPECT_EQ(U32At(combined, at + 4), len - 16u);
        at += len;
    }
    EXPECT_EQ(at, combined.size());
}

TEST_F(RequestBatch, TheFlagBitsOfTheSubRequestsMakeTheMark)
{
    for (std::uint32_t extra : {0u, 0x200u}) {
        sender.sent.clear();
        std::vector<KtRequestBuffer> buffers{SubRequest(7, 1, 2)};
        std::vector<std::uint16_t> lengths{28};
        SendBatchedRequests(7, buffers, lengths, {}, 0x1001 | extra);
        ASSERT_EQ(sender.sent.size(), 2u);
        EXPECT_EQ(sender.sent[1].bytes[3], extra ? 1 : 2);
        EXPECT_EQ(sender.sent[1].bytes[24 + 3], 2);  // bits 0-1 stay in the sub-request
    }
}

TEST_F(RequestBatch, MultiServerKindsGiveOneResetAndOneRequestPerKind)
{
    SetMultiServerMode(true);
    std::vector<KtRequestBuffer> buffers{SubRequest(3, 1), SubRequest(3, 5), SubRequest(3, 2)};
    std::vector<std::uint16_t> lengths{28, 28, 28};
    const std::vector<CodeInfo> instruments{CodeInfo(0x1101, "600000"), CodeInfo(0x2101, "00700"),
                                            CodeInfo(0x4401, "IF01")};
    SendBatchedRequests(3, buffers, lengths, instruments, 0x1001);
    ASSERT_EQ(sender.sent.size(), 4u);
    EXPECT_EQ(sender.sent[0].bytes.size(), 78u);
    EXPECT_EQ(sender.sent[0].kind, 1);
    const int kinds[] = {1, 2, 5};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kinds[i]);
        const auto& p = sender.sent[i + 1];
        EXPECT_EQ(p.kind, kinds[i]);
        const auto lens = LengthsOf(p.bytes);
        ASSERT_EQ(lens.size(), 3u);
        // Each kind registers its own instruments; the futures one also goes to 0x0A0A of its kind.
        EXPECT_EQ(lens[1], 36);
        EXPECT_EQ(U16At(p.bytes, 24 + 28 + 20), kinds[i] == 1 ? 0x1101 : kinds[i] == 2 ? 0x4401 : 0x2101);
        EXPECT_EQ(lens[2], kinds[i] == 2 ? 36 : 28);
    }
}

TEST_F(RequestBatch, OnlyInstrumentsSendTheirRegistrationsForEveryKind)
{
    std::vector<KtRequestBuffer> buffers{KtRequestBuffer{}};
    std::vector<std::uint16_t> lengths{0};
    SendBatchedRequests(4, buffers, lengths, {CodeInfo(0x1101, "600000")}, 1);
    ASSERT_EQ(sender.sent.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(sender.sent[i].kind, 1) << "without multi-server mode every kind goes to 1";
    // The slot left in place travels as an empty entry of the first request only.
    EXPECT_EQ(LengthsOf(sender.sent[0].bytes), (std::vector<std::uint16_t>{0, 36, 28}));
    EXPECT_EQ(LengthsOf(sender.sent[1].bytes), (std::vector<std::uint16_t>{28, 28}));
}

TEST_F(RequestBatch, NothingAtAllWithNoPushAndNothingToAsk)
{
    std::vector<KtRequestBuffer> buffers;
    std::vector<std::uint16_t> lengths;
    SendBatchedRequests(4, buffers, lengths, {CodeInfo(0x1101, "600000")}, 0x800);
    EXPECT_TRUE(sender.sent.empty());
    SendBatchedRequests(4, buffers, lengths, {}, 0);
    ASSERT_EQ(sender.sent.size(), 1u);  // only the push reset
    EXPECT_EQ(sender.sent[0].bytes.size(), 78u);
    EXPECT_FALSE(BuildCombinedRequest(0, buffers, lengths, {}, false, 0, 1, 0, nullptr));
}

TEST_F(RequestBatch, ASecondBatchWithinTheGracePeriodReplacesTheFirst)
{
    FakeTimers timers;
    auto send = [&](std::uint8_t serial, std::uint32_t flags) {
        std::vector<KtRequestBuffer> buffers{SubRequest(serial, 1)};
        std::vector<std::uint16_t> lengths{28};
        SendBatchedRequests(serial, buffers, lengths, {}, flags);
    };
    // The combined requests that carry a sub-request (the resets carry none), by its serial.
    auto requestsSent = [&] {
        std::vector<std::pair<std::uint32_t, int>> out;
        for (const auto& p : sender.sent)
            if (LengthsOf(p.bytes).size() == 3)
                out.push_back({timers.now, p.bytes[24 + 2]});
        return out;
    };

    send(1, 1);
    timers.Advance(100);
    send(2, 1);
    timers.Advance(149);
    EXPECT_TRUE(requestsSent().empty());
    timers.Advance(1);
    EXPECT_EQ(requestsSent(), (std::vector<std::pair<std::uint32_t, int>>{{250, 2}}));
    EXPECT_EQ(GetArmedBatchId(), 0u);
    EXPECT_EQ(GetPendingBatchCount(), 0);

    sender.sent.clear();
    timers.now = 0;
    send(5, 1);
    timers.Advance(100);
    send(5, 0x2001);  // the same serial is pending: the new one is dropped
    timers.Advance(50);
    EXPECT_EQ(requestsSent(), (std::vector<std::pair<std::uint32_t, int>>{{150, 5}}));
    timers.Advance(500);
    EXPECT_EQ(requestsSent().size(), 1u);
    BatchTimerProc(GetBatchTimerWindow(), 12345);  // an id of no batch does nothing
    EXPECT_EQ(requestsSent().size(), 1u);
}

// Another asker's batch within the grace period does not drop the armed one: the armed batch
// goes at once and the new one after its own grace (a page's trend was lost for good when the
// quote table's round came a few milliseconds after it on a loaded machine).
TEST_F(RequestBatch, AnotherAskersBatchWithinTheGracePeriodSendsTheArmedOneAtOnce)
{
    FakeTimers timers;
    auto send = [&](std::uint8_t serial, std::uint32_t owner) {
        KtRequestBuffer request = SubRequest(serial, 1);
        for (int i = 0; i < 4; ++i)
            request[std::size_t(kRequestOwnerAt + i)] = std::uint8_t(owner >> (8 * i));
        std::vector<KtRequestBuffer> buffers{request};
        std::vector<std::uint16_t> lengths{28};
        SendBatchedRequests(serial, buffers, lengths, {}, 1);
    };
    // The serials of the combined requests that carry a sub-request, in the order sent.
    auto serialsSent = [&] {
        std::vector<int> out;
        for (const auto& p : sender.sent)
            if (LengthsOf(p.bytes).size() == 3)
                out.push_back(p.bytes[24 + 2]);
        return out;
    };
    struct Case {
        std::uint32_t first, second;
        std::vector<int> atTheSecond, afterItsGrace;
    };
    for (const Case& c : {Case{7, 9, {1}, {1, 2}}, Case{7, 7, {}, {2}}}) {
        SCOPED_TRACE(c.second);
        sender.sent.clear();
        timers.now = 0;
        send(1, c.first);
        timers.Advance(100);
        send(2, c.second);
        EXPECT_EQ(serialsSent(), c.atTheSecond);
        timers.Advance(150);
        EXPECT_EQ(serialsSent(), c.afterItsGrace);
        EXPECT_EQ(GetPendingBatchCount(), 0);
    }
}

TEST_F(RequestBatch, ALengthBeyondItsBufferPacksOnlyTheBuffer)
{
    std::vector<KtRequestBuffer> buffers{SubRequest(7, 1)};
    std::vector<std::uint16_t> lengths{500};
    KtRequestBuffer packet;
    ASSERT_TRUE(BuildCombinedRequest(7, buffers, lengths, {}, false, 0, 1, 0, &packet));
    EXPECT_EQ(packet.size(), 18u + 2 + 28);
    EXPECT_EQ(LengthsOf(packet), (std::vector<std::uint16_t>{28}));
    EXPECT_TRUE(buffers.empty());
    EXPECT_TRUE(sender.sent.empty());
}

TEST(RequestSerial, TheSerialWrapsAndOnlyItsAnswersAreCurrent)
{
    while (NextRequestSerial(0) != 255)
        NextRequestSerial(1);
    std::vector<std::uint8_t> answer(20, 0);
    answer[0] = 0x01;
    answer[1] = 0x03;
    answer[2] = 255;
    EXPECT_TRUE(IsCurrentReply(answer.data(), int(answer.size())));
    EXPECT_EQ(NextRequestSerial(1), 0);
    EXPECT_FALSE(IsCurrentReply(answer.data(), int(answer.size())));
    answer[1] = 0x0A;  // a push is always current
    EXPECT_TRUE(IsCurrentReply(answer.data(), int(answer.size())));
    EXPECT_TRUE(IsReplyType(answer.data(), 20, 0));
    EXPECT_FALSE(IsCurrentReply(nullptr, 0));
    EXPECT_FALSE(IsPushReply(answer.data(), 1));
    answer[0] = 0x06;
    EXPECT_TRUE(IsInitReply(answer.data(), 20));
    answer[0] = 0x05;
    EXPECT_TRUE(IsBrokerQueuePush(answer.data(), 20));
}

// An answer of the owner with the serial (the sub-request's type and header).
std::vector<std::uint8_t> OwnersAnswer(std::uint32_t owner, std::uint8_t serial)
{
    std::vector<std::uint8_t> b = SubRequest(serial, 1);
    for (int i = 0; i < 4; ++i)
        b[4 + i] = std::uint8_t(owner >> (8 * i));
    return b;
}

// A later request of someone else (the index strip's refresh) leaves the answer an owner still
// waits for good; only the owner's own newer request makes it stale. Every request of a
// combined packet counts, stamped or not, and a cut packet notes nothing past its end.
TEST_F(RequestBatch, AnAnswerStaysCurrentUntilItsOwnerAsksAgain)
{
    ForgetSentRequests();
    const std::uint8_t first = NextRequestSerial(1);
    std::vector<KtRequestBuffer> buffers{OwnersAnswer(18, first), OwnersAnswer(37, first)};
    std::vector<std::uint16_t> lengths{28, 28};
    ASSERT_TRUE(BuildCombinedRequest(first, buffers, lengths, {}, false, 0, 1, 0, nullptr));
    const std::vector<std::uint8_t> chart = OwnersAnswer(18, first);
    const std::vector<std::uint8_t> stranger = OwnersAnswer(99, first);

    const std::uint8_t strip = NextRequestSerial(1);
    std::vector<std::uint8_t> stripRequest = OwnersAnswer(2, strip);
    SendDataRequest(stripRequest.data(), int(stripRequest.size()), 0, 1);
    EXPECT_TRUE(IsCurrentReply(chart.data(), int(chart.size())));
    EXPECT_FALSE(IsCurrentReply(stranger.data(), int(stranger.size())));

    SetRelayText("relay");
    const std::uint8_t again = NextRequestSerial(1);
    buffers = {OwnersAnswer(18, again)};
    lengths = {28};
    ASSERT_TRUE(BuildCombinedRequest(again, buffers, lengths, {}, false, 0, 1, 0, nullptr));
    EXPECT_FALSE(IsCurrentReply(chart.data(), int(chart.size())));
    const std::vector<std::uint8_t> newer = OwnersAnswer(18, again);
    NextRequestSerial(1);
    EXPECT_TRUE(IsCurrentReply(newer.data(), int(newer.size())));
    EXPECT_TRUE(IsCurrentReply(OwnersAnswer(37, first).data(), 28));

    // A combined packet whose lengths run past its bytes.
    std::vector<std::uint8_t> cut(18 + 2 + 10, 0);
    cut[0] = 0xFE;
    cut[1] = 0x8F;
    cut[16] = 1;
    cut[18] = 28;
    NoteSentRequest(cut.data(), int(cut.size()));
    EXPECT_TRUE(IsCurrentReply(newer.data(), int(newer.size())));
    ForgetSentRequests();
}

// A list answer: items of 12 + 24 c bytes, each led by its code and with c at item offset 8.
std::vector<std::uint8_t> ListAnswer(std::int32_t count, const std::vector<std::pair<CodeInfo, int>>& items)
{
    std::vector<std::uint8_t> b(20, 0);
    for (int i = 0; i < 4; ++i)
        b[16 + i] = std::uint8_t(std::uint32_t(count) >> (8 * i));
    for (const auto& [code, c] : items) {
        const std::size_t at = b.size();
        b.resize(at + 12 + 24 * c, 0);
        code.toBytes(b.data() + at);
        b[at + 8] = std::uint8_t(c);
    }
    return b;
}

TEST(ReplyFilters, ListItemsAreFoundByCodeInsideTheAnswerOnly)
{
    const CodeInfo a(0x1101, "600000"), b(0x1101, "600001"), c(0x1101, "600002");
    auto answer = ListAnswer(2, {{a, 3}, {b, 1}});
    const int n = int(answer.size());
    EXPECT_EQ(FindReplyItemOffset(answer.data(), n, &a, kReplyItemsOfQuotes), 0);
    EXPECT_EQ(FindReplyItemOffset(answer.data(), n, &b, kReplyItemsOfQuotes), 12 + 24 * 3);
    EXPECT_EQ(FindReplyItemOffset(answer.data(), n, &c, kReplyItemsOfQuotes), -1);
    // A count of 5 with the bytes of 2 reads nothing past the end.
    auto shortAnswer = ListAnswer(5, {{a, 3}, {b, 1}});
    EXPECT_EQ(FindReplyItemOffset(shortAnswer.data(), int(shortAnswer.size()), &c, kReplyItemsOfQuotes), -1);
    // The length given counts, not the count.
    EXPECT_EQ(FindReplyItemOffset(answer.data(), n - 1, &b, kReplyItemsOfQuotes), -1);
    EXPECT_EQ(FindReplyItemOffset(answer.data(), 10, &a, kReplyItemsOfQuotes), -1);
    EXPECT_EQ(FindReplyItemOffset(nullptr, 0, &a, kReplyItemsOfQuotes), -1);
}

TEST(ReplyFilters, RealTimeItemsStepByTheirMarketSize)
{
    const CodeInfo forex(0x8101, "EURUSD"), other(0x8101, "USDJPY");
    const int item = 56 + 32;
    std::vector<std::uint8_t> push(20 + 3 * item, 0);
    push[0] = 0x01;
    push[1] = 0x0A;
    push[16] = 3;
    other.toBytes(push.data() + 20);
    forex.toBytes(push.data() + 20 + item);
    forex.toBytes(push.data() + 20 + 2 * item);
    const std::uint8_t* found = nullptr;
    EXPECT_EQ(FindRealTimeItems(push.data(), int(push.size()), &forex, &found, nullptr), 1);
    EXPECT_EQ(found, push.data() + 20 + item);
    std::vector<const std::uint8_t*> all;
    EXPECT_EQ(FindRealTimeItems(push.data(), int(push.size()), &forex, nullptr, &all), 2);
    // Cut inside the third item: only whole items are read.
    all.clear();
    EXPECT_EQ(FindRealTimeItems(push.data(), int(push.size()) - 1, &forex, nullptr, &all), 1);
    push[16] = 200;
    EXPECT_EQ(FindReplyItemByCode(push.data(), 20 + item, &found, &forex), -1);
}

TEST(ReplyFilters, MarketWordParts)
{
    EXPECT_EQ(MarketCategoryOf(0x1101), 0x1000);
    EXPECT_EQ(MarketExchangeOf(0x1101), 0x0100);
    EXPECT_EQ(MarketTypeOf(0x110E), 0x000E);
    EXPECT_TRUE(IsStockMarketWord(0x1100));
    EXPECT_TRUE(IsStockMarketWord(0x110E));
    EXPECT_FALSE(IsStockMarketWord(0x1101));
    EXPECT_FALSE(IsStockMarketWord(0x1000));
    EXPECT_FALSE(IsStockMarketWord(0x2100));
}

} // namespace requestbatchtest_local
