// Data answers through the frame: combined answers split within their bytes, compressed answers
// expanded, login answers read, market initialisation packets staged and applied.
#include "common/comm/DataAnswer.h"
#include "frame/session/DataRequest.h"
#include "data/store/DiskCommandRecord.h"
#include "data/store/KtDiskCommunication.h"
#include "data/store/StoreSources.h"
#include "data/files/KtTrendFile.h"
#include "host/AnswerBus.h"
#include "host/CommandIds.h"
#include "host/RequestSwitch.h"
#include "frame/session/LoginSession.h"
#include "data/comm/MarketInitQueue.h"
#include "data/comm/QuoteListRequest.h"
#include "common/instruments/RealTimeRecord.h"

#include "../FrameTestSupport.h"
#include "host/Messages.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/MarketTypes.h"
#include "common/SessionState.h"
#include "host/TopWindows.h"
#include "platform/system/Zlib.h"
#include "platform/base/Path.h"
#include "dialogs/DlgPrompt.h"
#include "common/RunLog.h"
#include "tools/quoteserver/FramedClient.h"
#include "tools/quoteserver/QuoteServer.h"
#include "tools/quoteserver/BlockAnswers.h"
#include "common/blocks/BlockFiles.h"
#include "quote/reports/GridBlockReport.h"
#include "common/settings/IniFile.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "common/settings/PublicData.h"
#include "data/comm/CommDataManager.h"
#include "common/settings/KtConfigBase.h"
#include "app/OpenPromptThread.h"
#include "dialogs/accounts/AccountSkinFiles.h"
#include "dialogs/accounts/PropertyPageLogin.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Input.h"
#include "platform/ui/TestSupport.h"
#include "frame/KtChildFrameMap.h"
#include "platform/controls/Dialog.h"
#include "platform/ui/App.h"
#include "common/instruments/HongKongDelay.h"
#include "frame/ChildFrameProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstring>
#include <thread>

namespace sessionanswertest_local {

using namespace frametest;

void PutI16(std::vector<std::uint8_t>& b, std::size_t at, std::int16_t v) { std::memcpy(b.data() + at, &v, 2); }
void PutI32(std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v) { std::memcpy(b.data() + at, &v, 4); }

std::vector<std::uint8_t> Combined(const std::vector<int>& lengths, int tableCount = -1)
{
    const int count = tableCount < 0 ? int(lengths.size()) : tableCount;
    std::vector<std::uint8_t> b(18 + 2 * count);
    PutI16(b, 0, std::int16_t(kAnswerCombined));
    PutI16(b, 16, std::int16_t(count));
    for (int i = 0; i < int(lengths.size()) && i < count; ++i) PutI16(b, 18 + 2 * i, std::int16_t(lengths[i]));
    for (int n : lengths) {
        std::vector<std::uint8_t> part(n, 0);
        PutI16(part, 0, 0x0201);
        b.insert(b.end(), part.begin(), part.end());
    }
    return b;
}

std::vector<std::uint8_t> Compressed(const std::vector<std::uint8_t>& plain)
{
    auto z = *plat::zlibCompress(plain);
    std::vector<std::uint8_t> b(12);
    PutI16(b, 0, std::int16_t(kAnswerCompressed));
    PutI32(b, 4, std::int32_t(z.size()));
    PutI32(b, 8, std::int32_t(plain.size()));
    b.insert(b.end(), z.begin(), z.end());
    b.push_back(0);
    return b;
}

CommEventRecord Whole(const std::vector<std::uint8_t>& b)
{
    CommEventRecord r;
    r.size = sizeof(CommEventRecord);
    r.event = kCommEventData;
    r.word4 = kEventSubKindWhole;
    r.total = r.received = int(b.size());
    r.data = b.data();
    return r;
}

TEST(SessionAnswer, CombinedAnswersSplitOnlyWhileTheirPartsLieInside)
{
    auto good = Combined({24, 30, 40});
    auto parts = SplitCombinedAnswer(good.data(), int(good.size()));
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].second, 24);
    EXPECT_EQ(parts[2].second, 40);
    EXPECT_EQ(parts[2].first + 40, good.data() + good.size());
    // The last part one byte past the end: the whole ones only.
    auto cut = good;
    cut.pop_back();
    EXPECT_EQ(SplitCombinedAnswer(cut.data(), int(cut.size())).size(), 2u);
    // A length table longer than the bytes, a negative length.
    auto table = Combined({}, 400);
    EXPECT_TRUE(SplitCombinedAnswer(table.data(), int(table.size()) - 10).empty());
    auto negative = Combined({24, 30});
    PutI16(negative, 18, -1);
    EXPECT_TRUE(SplitCombinedAnswer(negative.data(), int(negative.size())).empty());
}

TEST(SessionAnswer, CompressedAnswersExpandOnlyWithTheirLengthsRight)
{
    std::vector<std::uint8_t> plain(300, 7);
    PutI16(plain, 0, 0x0201);
    PutI16(plain, 16, 0);  // a list of no records
    auto packed = Compressed(plain);
    CommEventRecord r = Whole(packed);
    std::vector<std::uint8_t> out;
    const std::uint8_t* data = UnpackCompressedPacket(packed.data(), &r, out);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(r.total, 300);
    EXPECT_EQ(r.received, 300);
    EXPECT_EQ(std::vector<std::uint8_t>(data, data + 300), plain);

    CommEventRecord wrong = Whole(packed);
    wrong.total += 1;
    std::string error;
    EXPECT_EQ(UnpackCompressedPacket(packed.data(), &wrong, out, &error), nullptr);
    EXPECT_TRUE(error.empty());

    auto huge = packed;
    PutI32(huge, 8, kMaxUnpackedLength);
    CommEventRecord hr = Whole(huge);
    EXPECT_EQ(UnpackCompressedPacket(huge.data(), &hr, out), nullptr);

    EXPECT_EQ(UnpackCompressedPacket(packed.data(), nullptr, out, &error), nullptr);
    EXPECT_EQ(error, "数据解开1！");
}

std::vector<std::uint8_t> Nested(std::vector<std::uint8_t> plain, int levels)
{
    for (int i = 0; i < levels; ++i) plain = Compressed(plain);
    return plain;
}

// The server's lengths are read in 64 bits and must fit the bytes that came; a compressed
// answer inside one, or more than the limit expanded, is refused.
TEST(SessionAnswer, CompressedAnswersWithLyingLengthsOrNestingAreRefused)
{
    std::vector<std::uint8_t> plain(300, 7);
    PutI16(plain, 0, 0x0201);
    PutI16(plain, 16, 0);  // a list of no records
    const auto packed = Compressed(plain);
    const std::int32_t packedLength = std::int32_t(packed.size()) - 13;
    std::vector<std::uint8_t> out;
    struct Case {
        const char* name;
        std::int32_t packed;
        std::int32_t unpacked;
        std::int32_t total;  // the record's total; -1: the packet's size
    } cases[] = {
        {"packed length 2^31-1", 0x7FFFFFFF, 300, -1},
        {"packed length 2^31-1, total to match a wrap", 0x7FFFFFFF, 300, std::int32_t(0x80000000u + 12)},
        {"packed length past the bytes, total to match", packedLength + 2, 300, packedLength + 15},
        {"unpacked length 2^31-1", packedLength, 0x7FFFFFFF, -1},
        {"negative packed length", -5, 300, -1},
    };
    for (const Case& c : cases) {
        auto bad = packed;
        PutI32(bad, 4, c.packed);
        PutI32(bad, 8, c.unpacked);
        CommEventRecord r = Whole(bad);
        if (c.total != -1) r.total = c.total;
        std::string error;
        EXPECT_EQ(UnpackCompressedPacket(bad.data(), &r, out, &error), nullptr) << c.name;
    }

    CommEventRecord limited = Whole(packed);
    EXPECT_EQ(UnpackCompressedPacket(packed.data(), &limited, out, nullptr, 299), nullptr);
    EXPECT_NE(UnpackCompressedPacket(packed.data(), &limited, out, nullptr, 300), nullptr);

    for (int levels : {2, 3, 200}) {
        const auto nested = Nested(plain, levels);
        CommEventRecord r = Whole(nested);
        EXPECT_EQ(UnpackCompressedPacket(nested.data(), &r, out), nullptr) << levels;
        EXPECT_EQ(r.data, nested.data()) << levels;
    }
}

std::vector<std::uint8_t> LoginBytes(std::uint16_t type, std::int16_t status, std::uint16_t flags,
                                     const std::string& text, std::int8_t delay = 0, std::int32_t id = 0x12345)
{
    std::vector<std::uint8_t> b(kLoginAnswerHead + text.size() + 1, 0);
    PutI16(b, 0, std::int16_t(type));
    b[3] = std::uint8_t(delay);
    PutI32(b, 4, id);
    PutI16(b, 8, std::int16_t(type == 0x0102 ? kLoginKindStock : 0));
    PutI16(b, 10, std::int16_t(flags));
    PutI16(b, 16, status);
    PutI32(b, 20, std::int32_t(text.size()));
    std::memcpy(b.data() + kLoginAnswerHead, text.data(), text.size());
    return b;
}

TEST(SessionAnswer, LoginAnswersAreReadWithinTheirBytes)
{
    LoginAnswer a;
    auto b = LoginBytes(0x0102, -1, 0, "bad");
    ASSERT_TRUE(ReadLoginAnswer(b.data(), int(b.size()), a));
    EXPECT_EQ(a.text, "bad");
    EXPECT_EQ(a.status, -1);
    PutI32(b, 20, 1000);
    EXPECT_FALSE(ReadLoginAnswer(b.data(), int(b.size()), a));
    PutI32(b, 20, -5);
    EXPECT_FALSE(ReadLoginAnswer(b.data(), int(b.size()), a));

    struct Case { std::uint16_t flags; std::int8_t factor; int delay; } cases[] = {
        {0x80, 0, 1}, {0x80, 3, 30}, {0, 3, 0}, {0x80, -2, 1}};
    for (const Case& c : cases) {
        auto hk = LoginBytes(0x0107, 0, c.flags, "", c.factor);
        ASSERT_TRUE(ReadLoginAnswer(hk.data(), int(hk.size()), a));
        EXPECT_EQ(HongKongDelayOf(a), c.delay) << c.flags << " " << int(c.factor);
    }
}

// One market record of an initialisation packet: t types, c instruments.
std::vector<std::uint8_t> MarketRecordBytes(std::uint16_t market, int types, int codes)
{
    std::vector<std::uint8_t> r(36 + 80 * types + 32 * codes, 0);
    std::memcpy(r.data(), "market", 6);
    PutI16(r, 20, std::int16_t(market));
    PutI16(r, 22, std::int16_t(types));
    PutI32(r, 24, 20261215);
    for (int t = 0; t < types; ++t) {
        PutI16(r, 32 + 80 * t + 20, std::int16_t(market + t));
        PutI16(r, 32 + 80 * t + 22, std::int16_t(t == types - 1 ? codes : 0));
        PutI16(r, 32 + 80 * t + 24, 0);
    }
    PutI32(r, 32 + 80 * types, codes);
    for (int i = 0; i < codes; ++i) {
        const std::size_t at = 36 + 80 * types + 32 * i;
        std::memcpy(r.data() + at, "name", 4);
        PutI16(r, at + 16, std::int16_t(market));
        const std::string code = "60000" + std::to_string(i);
        std::memcpy(r.data() + at + 18, code.data(), 6);
        PutI32(r, at + 24, 10000 + i);
    }
    return r;
}

std::vector<std::uint8_t> InitPacket(const std::vector<std::vector<std::uint8_t>>& records, int count = -1)
{
    std::vector<std::uint8_t> b(20, 0);
    PutI16(b, 0, std::int16_t(kAnswerMarketInit));
    PutI16(b, 16, std::int16_t(count < 0 ? int(records.size()) : count));
    for (const auto& r : records) b.insert(b.end(), r.begin(), r.end());
    return b;
}

TEST(SessionAnswer, InitPacketsWalkWholeRecordsOnly)
{
    auto three = InitPacket({MarketRecordBytes(0x1100, 1, 3), MarketRecordBytes(0x1200, 0, 0),
                             MarketRecordBytes(0x1300, 2, 2)});
    MarketInitStages s = StageMarketInitPacket(three.data(), int(three.size()));
    EXPECT_EQ(s.walked, 3);
    EXPECT_TRUE(s.walkedAll);
    ASSERT_EQ(s.stages.size(), 2u);
    EXPECT_EQ(s.stages[0]->market, 0x1100);
    EXPECT_EQ(s.stages[1]->market, 0x1300);
    EXPECT_EQ(s.stages[0]->stocks.size(), 3u);

    // A count past the end stops the walk at the last whole record.
    auto past = InitPacket({MarketRecordBytes(0x1100, 1, 3), MarketRecordBytes(0x1200, 1, 2)}, 3);
    s = StageMarketInitPacket(past.data(), int(past.size()));
    EXPECT_EQ(s.walked, 2);
    EXPECT_FALSE(s.walkedAll);
    auto cut = InitPacket({MarketRecordBytes(0x1100, 1, 3), MarketRecordBytes(0x1200, 1, 2)});
    cut.resize(cut.size() - 1);
    EXPECT_EQ(StageMarketInitPacket(cut.data(), int(cut.size())).walked, 1);

    std::vector<std::uint8_t> small(168, 0);
    PutI16(small, 0, std::int16_t(kAnswerMarketInit));
    PutI16(small, 16, 1);
    EXPECT_EQ(StageMarketInitPacket(small.data(), int(small.size())).walked, 0);
}

// A packet that waited in the queue while quotes came: the previous close a quote head gave
// since the packet arrived stays; the instruments no quote touched take the packet's.
TEST_F(FrameTest, AQueuedInitialisationKeepsThePreviousClosesQuotedSinceItArrived)
{
    ClearAllBourses();
    auto packet = InitPacket({MarketRecordBytes(0x1100, 1, 3)});
    MarketInitStages first = StageMarketInitPacket(packet.data(), int(packet.size()));
    ASSERT_EQ(ApplyMarketInitStages(first), 1);
    CKtBourseInfo* table = FindBourse(0x1100);
    ASSERT_NE(table, nullptr);
    StockUserInfo* quoted = table->GetStockAt(1);
    ASSERT_EQ(quoted->preClose, 10001);
    quoted->preClose = 0;
    table->GetStockAt(2)->preClose = 0;

    const std::uint64_t arrived = CurrentPriceStamp();  // the packet is queued here
    std::vector<std::uint8_t> record(kRealTimeHeadSize, 0);
    PutI32(record, kHeadPreCloseAt, 10500);
    ApplyQuotedPreClose(record.data() + kRealTimeHeaderAt, quoted, kServerHeadPreClose);
    ASSERT_EQ(quoted->preClose, 10500);

    MarketInitStages late = StageMarketInitPacket(packet.data(), int(packet.size()), arrived);
    ASSERT_EQ(ApplyMarketInitStages(late), 1);
    EXPECT_EQ(table->GetStockAt(1), quoted);
    EXPECT_EQ(quoted->preClose, 10500);
    EXPECT_EQ(table->GetStockAt(2)->preClose, 10002);
    RemoveBourse(0x1100);
}

// Tables that arrive from the server give their types the command ids the market menus carry,
// numbered per category from its base, as tables read from their files at a start do.
TEST_F(FrameTest, AppliedInitialisationsNumberTheMarketTypesForTheMenus)
{
    ClearAllBourses();
    auto packet = InitPacket({MarketRecordBytes(0x1100, 2, 3), MarketRecordBytes(0x1200, 1, 2)});
    MarketInitStages staged = StageMarketInitPacket(packet.data(), int(packet.size()));
    ASSERT_EQ(ApplyMarketInitStages(staged), 2);
    std::vector<std::uint32_t> ids;
    for (std::uint16_t market : {std::uint16_t(0x1100), std::uint16_t(0x1200)}) {
        const CKtBourseInfo* table = FindBourse(std::int16_t(market));
        ASSERT_NE(table, nullptr);
        const MarketRecord& rec = table->record();
        for (int t = 0; t < rec.typeCount; ++t) {
            if (rec.types[std::size_t(t)].count <= 0) continue;
            const std::uint32_t id = rec.commandIds[std::size_t(t)];
            EXPECT_NE(id, 0u) << market << " type " << t;
            // The command finds its market again.
            EXPECT_EQ(GetMarketOfCommandId(int(id)) & 0xFFF0, market) << id;
            ids.push_back(id);
        }
    }
    ASSERT_EQ(ids.size(), 2u);
    const std::uint32_t base = std::uint32_t(GetTypeCommandBase(0x1000));
    EXPECT_GE(ids[0], base);
    EXPECT_NE(ids[0], ids[1]);
    ClearAllBourses();
}

// An applied market starts its intraday store, so what a quote stores can be read back: the
// formula library's real-time record (DYNAINFO) came from it and stayed empty in the program,
// the store being prepared by tests only. A late initialisation of the same day and list (one
// that waited while quotes came) keeps what the quotes stored since: the store was made anew,
// and the last price read back was the initialisation's.
TEST_F(FrameTest, AnAppliedInitialisationPreparesTheMarketsIntradayStoreAndALateOneKeepsIt)
{
    ClearAllBourses();
    auto packet = InitPacket({MarketRecordBytes(0x1100, 2, 3)});
    MarketInitStages staged = StageMarketInitPacket(packet.data(), int(packet.size()));
    ASSERT_EQ(ApplyMarketInitStages(staged), 1);
    CKtBourseInfo* table = FindBourse(std::int16_t(0x1100));
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(IsTrendFileReady(table->trendFile()));
    ASSERT_GT(table->GetStockCount(), 0);
    const CodeInfo code = table->GetStockAt(0)->key;
    std::vector<std::uint8_t> body(kStockRecordBytes, 0);
    const std::int32_t last = 1020;
    std::memcpy(body.data() + kBodyLast, &last, sizeof last);
    ASSERT_TRUE(WriteStockRecordPart(code, body.data(), 0, int(body.size())));
    std::vector<std::uint8_t> before(kStoredRecordSize, 0);
    ASSERT_TRUE(ReadStoredRecord(code, before.data()));

    MarketInitStages late = StageMarketInitPacket(packet.data(), int(packet.size()));
    ASSERT_EQ(ApplyMarketInitStages(late), 1);
    std::vector<std::uint8_t> after(kStoredRecordSize, 0);
    ASSERT_TRUE(ReadStoredRecord(code, after.data()));
    EXPECT_EQ(after, before) << "the late initialisation emptied the stored quote";

    // Another list of the day is a new store, ready for its codes.
    auto other = InitPacket({MarketRecordBytes(0x1100, 2, 4)});
    MarketInitStages changed = StageMarketInitPacket(other.data(), int(other.size()));
    ASSERT_EQ(ApplyMarketInitStages(changed), 1);
    EXPECT_TRUE(IsTrendFileReady(FindBourse(std::int16_t(0x1100))->trendFile()));
    ClearAllBourses();
}

// The worker is held off (an interval no test outlives) while the queue is looked at.
TEST(SessionAnswer, ANewerInitialisationOfItsMarketsReplacesAQueuedOneAndTheQueueIsBounded)
{
    StopMarketInitWorker();
    SetMarketInitIntervalForTests(3600 * 1000);
    auto queue = [](std::vector<std::uint16_t> markets) {
        std::vector<std::vector<std::uint8_t>> records;
        for (std::uint16_t m : markets) records.push_back(MarketRecordBytes(m, 1, 3));
        const auto packet = InitPacket(records);
        QueueMarketInitPacket(Whole(packet), 0);
        return GetQueuedMarketInitCount();
    };
    // After a quiet interval the worker takes a packet at once; the ones after it wait the hour.
    QueueMarketInitPacket(Whole(InitPacket({MarketRecordBytes(0x5100, 1, 3)})), 0);
    for (int i = 0; i < 1000 && GetQueuedMarketInitCount() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(GetQueuedMarketInitCount(), 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(queue({0x1100}), 1);
    EXPECT_EQ(queue({0x1200}), 2);
    EXPECT_EQ(queue({0x1100, 0x1200}), 1) << "both waiting packets are carried again";
    EXPECT_EQ(queue({0x1100}), 2) << "the waiting one also carries 0x1200";
    int most = 0;
    for (int i = 0; i < 300; ++i) most = std::max(most, queue({std::uint16_t(0x1000 + 16 * i)}));
    EXPECT_EQ(most, 64);
    StopMarketInitWorker();
    EXPECT_EQ(GetQueuedMarketInitCount(), 0);
    SetMarketInitIntervalForTests(1000);
}

TEST(SessionAnswer, TheStandInsMarketPacketStagesEveryMarket)
{
    const auto packet = quoteserver::MarketInitAnswer(7, true);
    MarketInitStages s = StageMarketInitPacket(packet.data(), int(packet.size()));
    EXPECT_TRUE(s.walkedAll);
    ASSERT_EQ(s.stages.size(), 12u);
    EXPECT_EQ(s.stages[0]->market, 0x1100);
    EXPECT_EQ(s.stages[1]->market, 0x1200);
    EXPECT_EQ(s.stages[2]->market, 0x4200);
    EXPECT_EQ(s.stages[3]->market, 0x8100);
    EXPECT_EQ(s.stages[4]->market, 0x2100);
    // Dalian, then the depth-book futures markets.
    EXPECT_EQ(s.stages[5]->market, 0x4100);
    EXPECT_EQ(s.stages[6]->market, 0x4900);
    EXPECT_EQ(s.stages[7]->market, 0x5900);
    // Hong Kong's second board after them, so the others keep their places.
    EXPECT_EQ(s.stages[8]->market, 0x2200);
    // The index futures of the quote menu's 股指期货 (its type 0x4510) after the growth board.
    EXPECT_EQ(s.stages[9]->market, 0x4510);
    ASSERT_EQ(s.stages[9]->types.size(), 1u);
    EXPECT_EQ(s.stages[9]->types[0].market, 0x4510);
    EXPECT_EQ(s.stages[9]->stocks.size(), 3u);
    // The domestic futures table of the varieties menu last: the index, then six varieties.
    EXPECT_EQ(s.stages[10]->market, 0x4000);
    EXPECT_EQ(s.stages[10]->types.size(), 7u);
    EXPECT_EQ(s.stages[6]->stocks.size(), 2u);
    // The global indices of 外盘报价 after them, all under the table's word 0x5110, named.
    EXPECT_EQ(s.stages[11]->market, 0x5110);
    ASSERT_EQ(s.stages[11]->stocks.size(), 9u);
    for (const auto& stock : s.stages[11]->stocks) {
        EXPECT_EQ(stock.key.market, 0x5110);
        EXPECT_FALSE(plat::fromGbk(stock.nameGbk).empty());
    }
    EXPECT_EQ(plat::fromGbk(s.stages[11]->stocks[4].nameGbk), "道琼斯工业");
    // The A and B shares and five bonds (type 3; in Shenzhen then five shares of each of its two
    // boards), then nine and ten indices (with the category indices) in the index type 14, the
    // last of fifteen types.
    EXPECT_EQ(s.stages[0]->stocks.size(), 39u);
    EXPECT_EQ(s.stages[1]->stocks.size(), 50u);
    EXPECT_EQ(s.stages[0]->types.size(), 15u);
    EXPECT_EQ(plat::fromGbk(s.stages[0]->stocks[25].nameGbk), "国债0107");
    EXPECT_EQ(std::string(s.stages[1]->stocks[30].key.code, 6), "002001");
    EXPECT_EQ(s.stages[1]->stocks[30].key.market, 0x1206);
    EXPECT_EQ(plat::fromGbk(s.stages[1]->stocks[30].nameGbk), "中小001");
    EXPECT_EQ(std::string(s.stages[1]->stocks[35].key.code, 6), "300001");
    EXPECT_EQ(s.stages[1]->stocks[35].key.market, 0x120B);
    EXPECT_EQ(plat::fromGbk(s.stages[1]->stocks[35].nameGbk), "创业001");
    EXPECT_EQ(std::string(s.stages[1]->stocks[40].key.code, 6), "399001");
    EXPECT_EQ(s.stages[1]->stocks[40].key.market, 0x120E);
    EXPECT_EQ(plat::fromGbk(s.stages[0]->stocks[30].nameGbk), "上证指数");
    // The same seed gives the same closes.
    EXPECT_EQ(quoteserver::MarketInitAnswer(7, true), packet);
}

TEST(SessionAnswer, TheStandInAnswersKnownCodesOfAPushRegistration)
{
    std::vector<std::uint8_t> request(20 + 3 * 8, 0);
    PutI16(request, 0, 0x0A02);
    PutI16(request, 16, 3);
    auto code = [&](int i, std::uint16_t market, const char* text) {
        PutI16(request, 20 + 8 * i, std::int16_t(market));
        std::memcpy(request.data() + 20 + 8 * i + 2, text, 6);
    };
    code(0, 0x1100, "000001");
    code(1, 0x1300, "123456");
    code(2, 0x1201, "000002");
    const auto answer = quoteserver::FloatQuotesAnswer(request, 7);
    ASSERT_EQ(answer.size(), 20u + 2 * 36);
    EXPECT_EQ(answer[16], 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(answer.data() + 20 + 2), 6), "000001");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(answer.data() + 56 + 2), 6), "000002");
    std::int32_t close = 0;
    std::memcpy(&close, answer.data() + 20 + 8 + 12, 4);
    EXPECT_GE(close, 3000);
    // A count past the bytes is cut to the codes present.
    PutI16(request, 16, 300);
    EXPECT_EQ(quoteserver::FloatQuotesAnswer(request, 7).size(), 20u + 2 * 36);

    // The pushes that follow: the same codes and closes, prices that move with the tick, seeded.
    const auto codes = quoteserver::FloatCodes(request);
    ASSERT_EQ(codes.size(), 2u);
    const auto first = quoteserver::FloatQuotesPush(codes, 7, 1);
    const auto second = quoteserver::FloatQuotesPush(codes, 7, 2);
    ASSERT_EQ(first.size(), 20u + 2 * 36);
    EXPECT_EQ(first[0] | first[1] << 8, 0x0A02);
    EXPECT_EQ(first[16], 2);
    EXPECT_EQ(quoteserver::FloatQuotesPush(codes, 7, 1), first);
    std::int32_t pushedClose = 0;
    std::memcpy(&pushedClose, first.data() + 20 + 8 + 12, 4);
    EXPECT_EQ(pushedClose, close);
    bool moved = false;
    for (std::size_t at : {std::size_t(28), std::size_t(64)})
        moved = moved || std::memcmp(first.data() + at, answer.data() + at, 4) != 0 ||
                std::memcmp(second.data() + at, first.data() + at, 4) != 0;
    EXPECT_TRUE(moved);
}

// A window that records what "OST Comm Data" brings it.
class CommProbe : public plat::Window {
public:
    struct Seen { plat::WParam w; int total; int received; std::uint16_t type; };
    std::vector<Seen> seen;
protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage(kMsgCommData) && l) {
            Take(*reinterpret_cast<const CommEventRecord*>(l), w);
            return 0;
        }
        return plat::Window::onMessage(msg, w, l);
    }
public:
    // What the top-window list hands it.
    void Take(const CommEventRecord& r, plat::WParam w = 0)
    {
        seen.push_back({w, r.total, r.received, AnswerType(r.data, r.received)});
    }
};

class RecordingFrame : public CKtChildFrame {
public:
    std::vector<plat::WParam> rows;
    std::vector<plat::LParam> values;
    plat::LParam OnMainRequest(plat::WParam w, plat::LParam l) override
    {
        // The session's rows only (the first frame binds itself with row 0).
        const plat::WParam row = w - plat::registerMessage(kMsgGetMain);
        if (row >= 100) {
            rows.push_back(row);
            values.push_back(l);
        }
        return CKtChildFrame::OnMainRequest(w, l);
    }
};

std::vector<std::uint8_t> QuoteListRequest(const char* code)
{
    std::vector<std::uint8_t> r(28, 0);
    PutI16(r, 0, 0x0201);
    PutI16(r, 16, 1);
    PutI16(r, 20, 0x1101);
    std::memcpy(r.data() + 22, code, 6);
    return r;
}

TEST(SessionAnswer, TheStandInAnswersACombinedRequestInOneAndUnknownTypesNotAtAll)
{
    quoteserver::Options options;
    options.compress = false;
    quoteserver::Server server(options);
    ASSERT_TRUE(server.Start());
    quoteserver::FramedClient client(server.Port());
    ASSERT_TRUE(client.Connected());

    std::vector<std::uint8_t> unknown(20, 0);
    PutI16(unknown, 0, 0x0777);
    ASSERT_TRUE(client.Send(unknown));
    EXPECT_TRUE(client.Receive(300).empty());

    const auto a = QuoteListRequest("600000");
    const auto b = QuoteListRequest("600001");
    std::vector<std::uint8_t> combined(22, 0);
    PutI16(combined, 0, std::int16_t(kAnswerCombined));
    PutI16(combined, 16, 2);
    PutI16(combined, 18, std::int16_t(a.size()));
    PutI16(combined, 20, std::int16_t(b.size()));
    combined.insert(combined.end(), a.begin(), a.end());
    combined.insert(combined.end(), b.begin(), b.end());
    ASSERT_TRUE(client.Send(combined));
    const auto answers = client.Receive(300);
    ASSERT_EQ(answers.size(), 1u);
    const auto& one = answers[0];
    ASSERT_EQ(AnswerType(one.data(), int(one.size())), kAnswerCombined);
    // The client splits it into the two quote lists.
    const auto parts = SplitCombinedAnswer(one.data(), int(one.size()));
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(AnswerType(parts[0].first, parts[0].second), 0x0201);
    EXPECT_EQ(AnswerType(parts[1].first, parts[1].second), 0x0201);
    EXPECT_EQ(parts[1].first + parts[1].second, one.data() + one.size());
}

TEST(SessionAnswer, TheStandInPushesNewPricesAfterAPushRegistration)
{
    quoteserver::Options options;
    options.compress = false;
    quoteserver::Server server(options);
    ASSERT_TRUE(server.Start());
    quoteserver::FramedClient client(server.Port());
    ASSERT_TRUE(client.Connected());
    std::vector<std::uint8_t> request(20 + 3 * 8, 0);
    PutI16(request, 0, 0x0A02);
    PutI16(request, 16, 3);
    const char* codes[] = {"000001", "123456", "600001"};
    const std::uint16_t markets[] = {0x1100, 0x1300, 0x1101};
    for (int i = 0; i < 3; ++i) {
        PutI16(request, 20 + 8 * i, std::int16_t(markets[i]));
        std::memcpy(request.data() + 20 + 8 * i + 2, codes[i], 6);
    }
    ASSERT_TRUE(client.Send(request));
    const auto answers = client.Receive(300);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].size(), 20u + 2 * 36);
    // The next prices come about 2 s later, for the two known codes.
    const auto pushes = client.Receive(1900);
    ASSERT_GE(pushes.size(), 1u);
    for (const auto& push : pushes) {
        EXPECT_EQ(AnswerType(push.data(), int(push.size())), 0x0A02);
        EXPECT_EQ(push.size(), 20u + 2 * 36);
    }
}

class SessionFrameTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        p.rect = plat::Rect{0, 0, 10, 10};
        ASSERT_TRUE(probe.create(p));
        AddTopWindow(&probe, [this](const CommEventRecord& r) { probe.Take(r); });
    }
    void TearDown() override
    {
        RemoveTopWindow(&probe);
        probe.destroy();
        FrameTest::TearDown();
    }
    // A stock connection owner of the frame with a session handle, at the end of the owners.
    CommThreadData* AddStockOwner(CKtChildFrame& frame, std::int32_t handle)
    {
        CCommDataManager& manager = GetCommDataManager();
        manager.owners.push_back(std::make_unique<CommThreadData>(&manager, frame.id(), 1, 0x0102));
        CommThreadData* owner = manager.owners.back().get();
        owner->connection = std::make_unique<CommConnection>();
        owner->connection->handle = handle;
        return owner;
    }
    void PumpFor(int ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            plat::App::processEvents(10);
        }
    }
    // For what a worker thread posts: a loaded machine may take longer than any fixed wait.
    bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 10000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            plat::App::processEvents(10);
        }
        return true;
    }
    CommProbe probe;
};

TEST_F(SessionFrameTest, CombinedAndCompressedAnswersReachTheTopWindows)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    auto combined = Combined({24, 30, 40});
    combined.pop_back();
    CommEventRecord r = Whole(combined);
    frame->Session().OnDataEvent(r);
    ASSERT_EQ(probe.seen.size(), 2u);
    EXPECT_EQ(probe.seen[0].total, 24);
    EXPECT_EQ(probe.seen[0].received, 24);
    EXPECT_EQ(probe.seen[1].total, 30);

    probe.seen.clear();
    std::vector<std::uint8_t> plain(200, 1);
    PutI16(plain, 0, 0x0201);
    PutI16(plain, 16, 0);  // a list of no records
    auto packed = Compressed(plain);
    CommEventRecord c = Whole(packed);
    c.total += 1;
    frame->Session().OnDataEvent(c);
    EXPECT_TRUE(probe.seen.empty());
    c.total -= 1;
    frame->Session().OnDataEvent(c);
    ASSERT_EQ(probe.seen.size(), 1u);
    EXPECT_EQ(probe.seen[0].total, 200);
    EXPECT_EQ(probe.seen[0].type, 0x0201);
    // The sender's record is its own again.
    EXPECT_EQ(c.data, packed.data());
    EXPECT_EQ(c.total, int(packed.size()));
}

// A server's answer is kept by the local store whatever its connection's handle, and the store's
// own answers are not handed back to it: the two kinds of handle never meet.
TEST_F(SessionFrameTest, AServersAnswerIsKeptLocallyWhicheverConnectionCarriedIt)
{
    // The frame's store is a real one, with the handle its channel gives.
    CKtDiskCommunication channel;
    CommConnectInfo store;
    ASSERT_EQ(channel.Connect(&store), 1);
    services.storeHandle = store.U32(CommConnectInfo::kHandleOut);
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(GetLocalStoreHandle(), services.storeHandle);
    std::vector<std::uint16_t> kept;
    SetLocalStoreSenderForTests([&](const DiskCommandRecord& r) {
        kept.push_back(std::uint16_t(r.data[0] | r.data[1] << 8));
        return 1;
    });
    const std::vector<std::uint8_t> file = quoteserver::DownloadedFilePush("clientversion.ini", "[version]\r\n");
    // The handles the connections of a day's sessions take (a store's handle is among them when
    // the two are counted alike).
    constexpr int kConnections = 512;
    for (std::int32_t handle = 1; handle <= kConnections; ++handle) {
        CommEventRecord r = Whole(file);
        r.handle = handle;
        frame->Session().OnDataEvent(r);
    }
    CommEventRecord fromStore = Whole(file);
    fromStore.handle = std::int32_t(GetLocalStoreHandle());
    frame->Session().OnDataEvent(fromStore);
    SetLocalStoreSenderForTests({});
    EXPECT_EQ(kept, (std::vector<std::uint16_t>(kConnections, 0x0505)));
    channel.Disconnect(services.storeHandle);
}

// Short compressed packets are logged and told in the one notice, which is reused: no box,
// no window per packet, and the answers behind them still arrive.
TEST_F(SessionFrameTest, ShortCompressedPacketsShareOneNoticeAndStopNothing)
{
    CloseRunLog();
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    std::vector<std::uint8_t> shortPacket(12, 0);
    PutI16(shortPacket, 0, std::int16_t(kAnswerCompressed));
    const COpenPromptThread* first = nullptr;
    for (int i = 0; i < 30; ++i) {
        CommEventRecord r = Whole(shortPacket);
        frame->Session().OnDataEvent(r);
        ASSERT_NE(GetNoticeThread(0), nullptr);
        if (!first) first = GetNoticeThread(0);
        EXPECT_EQ(GetNoticeThread(0), first);
    }
    EXPECT_EQ(GetNoticeThread(1), nullptr);
    ASSERT_NE(first->GetNotice(), nullptr);
    EXPECT_EQ(first->GetNotice()->GetText(), "数据解开2！");
    EXPECT_TRUE(std::none_of(boxes.begin(), boxes.end(),
                             [](const std::string& b) { return b.find("数据解开") != std::string::npos; }));
    EXPECT_TRUE(probe.seen.empty());

    std::vector<std::uint8_t> plain(200, 1);
    PutI16(plain, 0, 0x0201);
    PutI16(plain, 16, 0);  // a list of no records
    auto packed = Compressed(plain);
    CommEventRecord good = Whole(packed);
    frame->Session().OnDataEvent(good);
    ASSERT_EQ(probe.seen.size(), 1u);
    CloseAllNotices();
    CloseRunLog();
    std::string log;
    ASSERT_TRUE(plat::readFile((dir / "Setting" / "runlog.dat").string(), log));
    std::size_t lines = 0;
    for (std::size_t at = log.find("数据解开失败"); at != std::string::npos; at = log.find("数据解开失败", at + 1))
        ++lines;
    EXPECT_EQ(lines, 30u);
}

// Nested answers go no deeper than the frame allows: a compressed answer inside a compressed
// one is dropped, and a combined answer that a compressed part holds is not split again.
TEST_F(SessionFrameTest, NestedAnswersAreOpenedOnlyAsDeepAsAllowed)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    std::vector<std::uint8_t> plain(200, 1);
    PutI16(plain, 0, 0x0201);
    PutI16(plain, 16, 0);  // a list of no records
    const auto deep = Nested(plain, 200);
    CommEventRecord r = Whole(deep);
    frame->Session().OnDataEvent(r);
    EXPECT_TRUE(probe.seen.empty());
    EXPECT_TRUE(std::none_of(boxes.begin(), boxes.end(),
                             [](const std::string& b) { return b.find("数据解开") != std::string::npos; }));
    EXPECT_EQ(r.data, deep.data());

    // combined { compressed part { combined { plain } }, compressed part { plain } }
    std::vector<std::uint8_t> inner = Combined({30});
    const auto partA = Compressed(inner);
    const auto partB = Compressed(plain);
    std::vector<std::uint8_t> outer(22, 0);
    PutI16(outer, 0, std::int16_t(kAnswerCombined));
    PutI16(outer, 16, 2);
    PutI16(outer, 18, std::int16_t(partA.size()));
    PutI16(outer, 20, std::int16_t(partB.size()));
    outer.insert(outer.end(), partA.begin(), partA.end());
    outer.insert(outer.end(), partB.begin(), partB.end());
    CommEventRecord c = Whole(outer);
    frame->Session().OnDataEvent(c);
    ASSERT_EQ(probe.seen.size(), 1u);
    EXPECT_EQ(probe.seen[0].total, 200);
    CloseAllNotices();
}

TEST_F(SessionFrameTest, ARefusedLoginShowsItsTextAndStillReportsTheWorker)
{
    auto* frame = Open<RecordingFrame>();
    ASSERT_NE(frame, nullptr);
    auto refused = LoginBytes(0x0102, -1, 0, "\xd3\xc3\xbb\xa7");  // "用户" in GBK
    CommEventRecord r = Whole(refused);
    frame->Session().OnDataEvent(r);
    EXPECT_EQ(ChildFrameProbe::GetSessionNotice(*frame), "用户");
    ASSERT_NE(GetNoticeThread(0), nullptr);
    CloseAllNotices();
    PumpFor(300);
    ASSERT_FALSE(frame->rows.empty());
    EXPECT_EQ(frame->rows[0], plat::WParam(kMainRequestLoginDone));
    // Refused: no session-ready row follows.
    EXPECT_EQ(frame->rows.size(), 1u);

    auto hk = LoginBytes(0x0107, 0, 0x80, "", 3);
    CommEventRecord h = Whole(hk);
    frame->Session().OnDataEvent(h);
    EXPECT_EQ(GetHongKongQuoteDelay(), 30);

    PumpFor(200);
    auto nothing = LoginBytes(0x0102, 0, 0x20, "x");
    frame->rows.clear();
    SetServerOptionWord(0);
    CommEventRecord n = Whole(nothing);
    frame->Session().OnDataEvent(n);
    PumpFor(100);
    EXPECT_TRUE(frame->rows.empty());
    EXPECT_EQ(GetServerOptionWord(), 0);
}

TEST_F(SessionFrameTest, QueuedInitPacketsFillTheMarketTablesOnePerInterval)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    // The interval runs on the test clock: only the test moves it, so a loaded machine that
    // delivers both tables in one pump cannot make two packets of one interval.
    plat::test::TestClockScope clock;
    SetMarketInitIntervalForTests(50);
    auto first = InitPacket({MarketRecordBytes(0x1100, 1, 3)});
    auto second = InitPacket({MarketRecordBytes(0x1200, 1, 2)});
    CommEventRecord a = Whole(first), b = Whole(second);
    frame->Session().OnDataEvent(a);
    frame->Session().OnDataEvent(b);
    EXPECT_GE(GetQueuedMarketInitCount(), 1);
    // Bounded polls: the first table comes at once, the second only when the interval is over.
    ASSERT_TRUE(PumpUntil([] { return FindBourse(0x1100) != nullptr; }));
    CKtBourseInfo* sh = FindBourse(0x1100);
    EXPECT_EQ(sh->GetStockCount(), 3);
    // Three intervals of the machine's time go by: the clock has not moved.
    PumpFor(150);
    EXPECT_EQ(GetQueuedMarketInitCount(), 1) << "one packet an interval";
    EXPECT_EQ(FindBourse(0x1200), nullptr) << "one packet an interval";
    plat::test::advanceTestClock(49);
    PumpFor(100);
    EXPECT_EQ(FindBourse(0x1200), nullptr) << "a millisecond before the interval's end";
    plat::test::advanceTestClock(1);
    ASSERT_TRUE(PumpUntil([] { return FindBourse(0x1200) != nullptr; }));
    CKtBourseInfo* sz = FindBourse(0x1200);
    EXPECT_EQ(sz->GetStockCount(), 2);
    EXPECT_TRUE(std::filesystem::exists(dir / "InitDat" / "4352.int"));
    EXPECT_TRUE(std::filesystem::exists(dir / "InitDat" / "4608.int"));
    StopMarketInitWorker();
    SetMarketInitIntervalForTests(1000);
    RemoveBourse(0x1100);
    RemoveBourse(0x1200);
}

// The hot-block report finds each block's record in the block table: the table exists after the
// markets and lists the blocks of the system block archive (the stand-in's, after its login),
// whether the archive came first or the markets did.
TEST_F(SessionFrameTest, TheSystemBlocksFindTheirRecordsWhicheverCameFirst)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    const auto markets = quoteserver::MarketInitAnswer(7, true);
    const auto blocks = quoteserver::SystemBlockAnswer();
    struct Block {
        const char* name;
        std::size_t members;
    };
    const Block expected[] = {{"银行板块", 5}, {"地产板块", 5}, {"钢铁板块", 4}, {"深圳本地", 5}};
    for (const bool archiveFirst : {true, false}) {
        SCOPED_TRACE(archiveFirst ? "the archive first" : "the markets first");
        ClearAllBourses();
        std::filesystem::remove_all(dir / "Block");
        CommEventRecord m = Whole(markets), b = Whole(blocks);
        m.kind = b.kind = 0x0102;
        if (archiveFirst) frame->Session().OnDataEvent(b);
        frame->Session().OnDataEvent(m);
        ASSERT_TRUE(PumpUntil([] { return FindBourse(0x1100) != nullptr; }));
        if (!archiveFirst) frame->Session().OnDataEvent(b);
        for (const Block& block : expected) {
            const StockUserInfo* record = CGridBlockReport::FindBlockStock(block.name);
            ASSERT_NE(record, nullptr) << block.name;
            EXPECT_EQ(record->key.market, 0x1401) << block.name;
            std::vector<StockUserInfo*> members;
            ReadBlockFile(&members, block.name, 0, nullptr, nullptr);
            EXPECT_EQ(members.size(), block.members) << block.name;
        }
        std::vector<std::string> groups;
        IniGetKeyNames(nullptr, groups, BlockDefPath());
        EXPECT_EQ(groups, (std::vector<std::string>{"行业板块", "地域板块"}));
    }
    StopMarketInitWorker();
    ClearAllBourses();
}

// Start-up's markets don't wait an interval: a packet after a quiet spell is taken at once,
// and the next one still waits its interval after it.
TEST_F(SessionFrameTest, AQueuedInitPacketAfterAQuietIntervalIsTakenAtOnce)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    SetMarketInitIntervalForTests(30000);
    auto first = InitPacket({MarketRecordBytes(0x1100, 1, 3)});
    auto second = InitPacket({MarketRecordBytes(0x1200, 1, 2)});
    CommEventRecord a = Whole(first), b = Whole(second);
    frame->Session().OnDataEvent(a);
    frame->Session().OnDataEvent(b);
    ASSERT_TRUE(PumpUntil([] { return FindBourse(0x1100) != nullptr; }, 10000)) << "the first waited its interval";
    PumpFor(200);
    EXPECT_EQ(FindBourse(0x1200), nullptr) << "one packet an interval";
    EXPECT_EQ(GetQueuedMarketInitCount(), 1);
    StopMarketInitWorker();
    SetMarketInitIntervalForTests(1000);
    RemoveBourse(0x1100);
    RemoveBourse(0x1200);
}

TEST_F(SessionFrameTest, AnAcceptedLoginStoresTheServerIdAndFinishesTheSession)
{
    auto* frame = Open<RecordingFrame>();
    ASSERT_NE(frame, nullptr);
    CCommDataManager& manager = GetCommDataManager();
    CommThreadData* owner = AddStockOwner(*frame, 4711);
    owner->connection->block.SetRawText(CommConnectInfo::kName, CommConnectInfo::kNameWidth, plat::toGbk("行情-本地演示"));

    auto accepted = LoginBytes(0x0102, 0, 0x0041, "config", 0, 0x00AB1234);
    CommConnectedEventRecord event;
    event.handle = 4711;
    event.kind = 0x0102;
    event.answerLength = int(accepted.size());
    event.answer = accepted.data();
    frame->OnQuoteEvent(0, reinterpret_cast<plat::LParam>(&event));
    EXPECT_EQ(owner->connection->block.U16(CommConnectInfo::kLiveNumber), 0x1234);
    EXPECT_EQ(IniGetStringDef(kServerIdSection, "行情-本地演示", "", CPublicData::MainProfilePath()),
              std::to_string(0x00AB1234));
    EXPECT_EQ(GetServerOptionWord(), 0x0041);
    // The flag word is the owner's; no 14-byte block came.
    EXPECT_EQ(owner->servedMask, 0x0041u);
    EXPECT_EQ(GetLoginExtraBlock(), (std::array<std::uint8_t, 14>{}));
    EXPECT_TRUE(PumpUntil([&] { return frame->rows.size() >= 3; }));
    // Connected (102), the worker's copy (112), then the session is ready (103).
    ASSERT_EQ(frame->rows.size(), 3u);
    EXPECT_EQ(frame->rows[0], 102u);
    EXPECT_EQ(frame->rows[1], 112u);
    EXPECT_EQ(frame->rows[2], 103u);
    EXPECT_EQ(frame->values[2], plat::LParam((0x0102u << 16) | 0x0041u));
    manager.owners.pop_back();
}

TEST_F(SessionFrameTest, NoRequestLeavesWhileAPageFileLoads)
{
    int sent = 0;
    SetDataRequestSenderForTests([&](const std::uint8_t*, int n, std::uint32_t, int) {
        ++sent;
        return n;
    });
    const std::uint8_t packet[20] = {};
    SetRequestSwitch(0);
    EXPECT_EQ(SendDataRequest(packet, 20, 0, 1), 0);
    SetRequestSwitch(1);
    EXPECT_EQ(SendDataRequest(packet, 20, 0, 1), 20);
    EXPECT_EQ(sent, 1);
    // A worker thread sends nothing.
    int fromWorker = -1;
    std::thread([&] { fromWorker = SendDataRequest(packet, 20, 0, 1); }).join();
    EXPECT_EQ(fromWorker, 0);
    SetDataRequestSenderForTests(nullptr);
}

class LoginCountingFrame : public CKtChildFrame {
public:
    int logins = 0;
    int Login(int) override { return ++logins; }
};

TEST_F(SessionFrameTest, TheLoginCommandRunsTheLoginAgain)
{
    auto* frame = Open<LoginCountingFrame>();
    ASSERT_NE(frame, nullptr);
    frame->send(plat::WM_COMMAND, kCmdLoginAgain, 0);
    EXPECT_EQ(frame->logins, 1);
    // The session starts once per process: a second start does nothing.
    frame->Session().StartSession();
    EXPECT_FALSE(frame->Session().StartSession());
}

TEST_F(SessionFrameTest, TheSessionQueriesAnswerFromTheTablesAndFiles)
{
    EXPECT_EQ(SaveBufferToFile(nullptr, 4, ""), "");
    const std::uint8_t bytes[3] = {'a', 'b', 'c'};
    EXPECT_EQ(SaveBufferToFile(bytes, 0, ""), "");
    const std::string written = SaveBufferToFile(bytes, 3, "");
    ASSERT_FALSE(written.empty());
    std::ifstream in(written, std::ios::binary);
    std::string back((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(back, "abc");

    RemoveBourse(0x1100);
    RemoveBourse(0x1200);
    EXPECT_EQ(GetCommonTradeDate(), 0);
    FindOrCreateBourse(0x1100)->record().date = 20261215;
    FindOrCreateBourse(0x1200)->record().date = 20261214;
    EXPECT_EQ(GetCommonTradeDate(), 0);
    FindBourse(0x1200)->record().date = 20261215;
    EXPECT_EQ(GetCommonTradeDate(), 20261215);
    RemoveBourse(0x1100);
    RemoveBourse(0x1200);
    // A site without market switches has the stock server as its main one.
    EXPECT_TRUE(IsSiteMainServerLogin(0x0102, -1));
    EXPECT_FALSE(IsSiteMainServerLogin(0x0108, -1));
    EXPECT_TRUE(IsSiteMainServerLogin(0, 1));
}

TEST_F(SessionFrameTest, LogoutDisconnectsEveryConnection)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    CCommDataManager& manager = GetCommDataManager();
    CommThreadData* owner = AddStockOwner(*frame, 99);
    EXPECT_EQ(frame->Logout(0), 0);
    EXPECT_EQ(owner->connection->handle, 0);
    manager.owners.pop_back();
}

TEST_F(SessionFrameTest, TheFirstLoginAsksTheAccountOnceAndTheSiteRecordKeepsIt)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    CCommDataManager& manager = GetCommDataManager();
    manager.owners.push_back(std::make_unique<CommThreadData>(&manager, frame->id(), 1, 0x0102));
    manager.owners.back()->connection = std::make_unique<CommConnection>();
    ResetLoginForTests();
    EnsureAccountSkinFiles();
    plat::setNetworkAvailableForTests(true);
    const std::string ini = CommIniPath();
    std::filesystem::create_directories(std::filesystem::path(ini).parent_path());
    CKtConfigBase config;
    CommSiteInfo site;
    site.Reset();
    site.SetRawText(CommSiteInfo::kUser, CommSiteInfo::kUserWidth, "old");
    site.SetRawText(CommSiteInfo::kPassword, CommSiteInfo::kPasswordWidth, "oldpass");
    ASSERT_TRUE(config.WriteSiteInfo(site, ini));

    int asked = 0, mode = -1;
    plat::setModalHook([&](const plat::ModalRequest& r) {
        auto* login = dynamic_cast<CPropertyPageLogin*>(plat::Window::fromId(r.window));
        if (r.templateId == CPropertyPageLogin::kDialogId && login) {
            ++asked;
            mode = login->GetMode();
            // The visitor entry of the window's own picture.
            plat::test::injectMouse(*login, plat::WM_LBUTTONDOWN, {150, 255}, plat::MK_LBUTTON);
            plat::test::injectMouse(*login, plat::WM_LBUTTONUP, {150, 255});
        }
        return plat::IDCANCEL;
    });
    EXPECT_EQ(frame->Login(0), 1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(mode, CPropertyPageLogin::kModeFirstLogin);
    CommSiteInfo back;
    ASSERT_NE(config.ReadSiteInfo(back, ini), 0);
    EXPECT_EQ(back.RawText(CommSiteInfo::kUser, CommSiteInfo::kUserWidth), "old");
    EXPECT_EQ(back.RawText(CommSiteInfo::kPassword, CommSiteInfo::kPasswordWidth), "oldpass");
    EXPECT_TRUE(IsLoginWindowShown());
    // Later logins show the connecting window, not the login window.
    EXPECT_EQ(frame->Login(0), 1);
    EXPECT_EQ(asked, 1);

    // A cancelled login window ends the program.
    ResetLoginForTests();
    plat::setModalHook([](const plat::ModalRequest&) { return plat::IDCANCEL; });
    EXPECT_EQ(frame->Login(0), 0);
    EXPECT_TRUE(plat::App::instance()->quitRequested());
    plat::App::instance()->resetQuit();
    // Connected at start without the window (automatic connection): 连接主站 cancelled keeps
    // the program and its session.
    ResetLoginForTests();
    manager.owners.back()->connection->handle = 77;
    EXPECT_EQ(frame->Login(0), 0);
    EXPECT_FALSE(plat::App::instance()->quitRequested());
    EXPECT_EQ(manager.owners.back()->connection->handle, 77);
    plat::App::instance()->resetQuit();
    plat::setNetworkAvailableForTests(std::nullopt);
    manager.owners.pop_back();
}

TEST(SessionWebLogin, NoWebAddressAsksNothingAndGivesNoId)
{
    ResetLoginForTests();
    WebLoginThread(0);
    EXPECT_EQ(GetWebSessionId(), "");
    WebLogout();
    EXPECT_EQ(FetchUrlText("file:///etc/hostname"), "");
}

// A window that takes the answers of the program's own "Compile Data" requests only when asked.
class CompileTargetProbe : public CommProbe {
public:
    plat::LParam takes = 1;
protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage(kMsgCompileData)) return w == 5 ? takes : 0;
        return CommProbe::onMessage(msg, w, l);
    }
};

TEST_F(SessionFrameTest, AnswersReachTheCompileTargetOnlyWhenItTakesThem)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    CompileTargetProbe target;
    plat::CreateParams p;
    p.style = plat::WS_POPUP;
    p.rect = plat::Rect{0, 0, 10, 10};
    ASSERT_TRUE(target.create(p));
    SetCompileDataTargetWindow(target.id());
    std::vector<std::uint8_t> answer(40, 0);
    PutI16(answer, 0, 0x0201);
    CommEventRecord record = Whole(answer);
    frame->Session().OnDataEvent(record);
    ASSERT_EQ(target.seen.size(), 1u);
    EXPECT_EQ(target.seen[0].w, 0u);
    EXPECT_EQ(target.seen[0].received, 40);
    target.takes = 0;
    frame->Session().OnDataEvent(record);
    EXPECT_EQ(target.seen.size(), 1u);
    // The top windows get both.
    EXPECT_EQ(probe.seen.size(), 2u);
    SetCompileDataTargetWindow(0);
    target.destroy();
}

// A window that notes in a shared log when an answer reaches it (and takes the program's own
// "Compile Data" answers when asked).
class OrderProbe : public plat::Window {
public:
    OrderProbe(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage(kMsgCompileData)) return w == 5 ? 1 : 0;
        if (msg == plat::registerMessage(kMsgCommData) && l) {
            Take();
            return 0;
        }
        return plat::Window::onMessage(msg, w, l);
    }
public:
    void Take() { m_log.push_back(m_name); }
private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

TEST_F(SessionFrameTest, AnAnswerIsPublishedOnceFromItsFrameAndHeardInTheReceiversOrder)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    std::vector<std::string> log;
    OrderProbe target(log, "compile target"), top(log, "top window");
    plat::CreateParams p;
    p.style = plat::WS_POPUP;
    p.rect = plat::Rect{0, 0, 10, 10};
    ASSERT_TRUE(target.create(p));
    ASSERT_TRUE(top.create(p));
    AddTopWindow(&top, [&](const CommEventRecord&) { top.Take(); });
    SetCompileDataTargetWindow(target.id());
    // A subscriber of the frame's own answers of one type, as a page would hold.
    std::vector<host::Answer> heard;
    host::AnswerFilter mine;
    mine.source = frame->id();
    mine.types = {0x0201};
    mine.serials = {7};
    host::AnswerSubscription pages = host::Answers().Subscribe(host::AnswerBand::Pages, mine, [&](const host::Answer& a) {
        log.push_back("page");
        heard.push_back(a);
    });
    std::vector<std::uint8_t> answer(40, 0);
    PutI16(answer, 0, 0x0201);
    answer[2] = 7;
    CommEventRecord record = Whole(answer);
    frame->Session().OnDataEvent(record);
    // The top windows go newest first: the new probe before the fixture's.
    EXPECT_EQ(log, (std::vector<std::string>{"page", "compile target", "top window"}));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].source, frame->id());
    EXPECT_EQ(heard[0].type, 0x0201);
    EXPECT_EQ(heard[0].serial, 7);
    EXPECT_EQ(probe.seen.size(), 1u);
    // Another request's serial passes the page's filter by; the others still hear it.
    answer[2] = 8;
    frame->Session().OnDataEvent(record);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(log.size(), 5u);
    // A target no longer registered hears nothing more; a dropped subscription neither.
    SetCompileDataTargetWindow(0);
    pages.Reset();
    answer[2] = 7;
    frame->Session().OnDataEvent(record);
    EXPECT_EQ(log.back(), "top window");
    EXPECT_EQ(log.size(), 6u);
    EXPECT_EQ(heard.size(), 1u);
    RemoveTopWindow(&top);
    top.destroy();
    target.destroy();
}

// A main window that would take every answer and records what it is asked.
class AskedMain : public plat::MdiFrame {
public:
    std::vector<plat::WParam> asked;
protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage(kMsgCompileData)) {
            asked.push_back(w);
            return 1;
        }
        return plat::MdiFrame::onMessage(msg, w, l);
    }
};

TEST_F(SessionFrameTest, TheMainWindowAsCompileTargetIsNotAskedSoARunningScreeningGoesOn)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    // The main window passes "Compile Data" 5 on to the child frame, where 5 ends a screening.
    AskedMain other;
    ASSERT_TRUE(other.createMain("other", plat::Rect{0, 0, 100, 100}));
    SetMainFrameWindow(&other);
    SetCompileDataTargetWindow(other.id());
    std::vector<std::uint8_t> answer(40, 0);
    PutI16(answer, 0, 0x0201);
    CommEventRecord record = Whole(answer);
    frame->Session().OnDataEvent(record);
    EXPECT_TRUE(other.asked.empty());
    EXPECT_EQ(probe.seen.size(), 1u);
    SetCompileDataTargetWindow(0);
    SetMainFrameWindow(&main);
    other.destroy();
}

TEST_F(SessionFrameTest, AFailedLoginShowsTheReasonAndAsksForTheConnectCommand)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    CCommDataManager& manager = GetCommDataManager();
    CommThreadData* owner = AddStockOwner(*frame, 4712);
    ChildFrameProbe::ClearReceivedCommands(*frame);
    manager.showStatusOnce = 1;
    CommFailedEventRecord failed;
    failed.handle = 4712;
    failed.kind = 0x0102;
    failed.stage = 1;
    failed.text = "user banned is refused";
    frame->OnQuoteEvent(0, reinterpret_cast<plat::LParam>(&failed));
    EXPECT_EQ(owner->statusText, "user banned is refused");
    EXPECT_EQ(ChildFrameProbe::GetSessionNotice(*frame), "user banned is refused");
    ASSERT_NE(GetNoticeThread(0), nullptr);
    // The connection tip comes once per login (the connect command below logs in again).
    EXPECT_EQ(manager.showStatusOnce, 0);
    PumpFor(100);
    const auto& commands = ChildFrameProbe::GetReceivedCommands(*frame);
    EXPECT_NE(std::find(commands.begin(), commands.end(), kCmdConnect), commands.end());
    ASSERT_NE(ChildFrameProbe::GetConnectionTip(*frame), nullptr);
    EXPECT_TRUE(ChildFrameProbe::GetConnectionTip(*frame)->IsShown());
    CloseAllNotices();
    manager.owners.pop_back();
}

TEST_F(SessionFrameTest, LocalDataIsTheStoresOrAStockConnectionWithoutSession)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    CCommDataManager& manager = GetCommDataManager();
    manager.owners.insert(manager.owners.begin(), std::make_unique<CommThreadData>(&manager, frame->id(), 1, 0x0102));
    CommThreadData* owner = manager.owners.front().get();
    owner->connection = std::make_unique<CommConnection>();
    EXPECT_EQ(frame->IsLocalData(nullptr), 1);
    owner->connection->handle = 31;
    EXPECT_EQ(frame->IsLocalData(nullptr), 0);
    CommEventRecord fromServer;
    fromServer.handle = 31;
    EXPECT_EQ(frame->IsLocalData(&fromServer), GetLocalStoreHandle() == 31u ? 1 : 0);
    if (GetLocalStoreHandle() != 0) {
        CommEventRecord fromStore;
        fromStore.handle = std::int32_t(GetLocalStoreHandle());
        EXPECT_EQ(frame->IsLocalData(&fromStore), 1);
    }
    manager.owners.erase(manager.owners.begin());
}

} // namespace sessionanswertest_local
