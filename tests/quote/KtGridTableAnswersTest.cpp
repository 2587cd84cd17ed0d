// The quote grid's answers: the dispatch, the record walk of quote lists, rankings and pushes,
// the packet searches, the head's previous close and the repaint counter.
#include "tests/quote/GridTableTestSupport.h"

#include "chart/objects/KtRequest.h"
#include "common/BusyCounterGuard.h"
#include "common/ValueFormat.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/SessionState.h"
#include "common/instruments/RealTimeRecordSize.h"
#include "data/comm/QuoteListRequest.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace kt_grid_table_answers_local {

using gridtabletest::GridTableFixture;

void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v)
{
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// An answer under construction: header, then records of head and body.
struct Answer {
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(20, 0);

    Answer(std::uint16_t type, std::uint8_t serial, std::uint32_t owner)
    {
        Put16(bytes, 0, type);
        bytes[2] = serial;
        Put32(bytes, 4, owner);
    }
    void Header(const CodeInfo& code) { code.toBytes(bytes.data() + 8); }
    void Count16(std::int16_t n) { Put16(bytes, 16, static_cast<std::uint16_t>(n)); }
    void Count32(std::int32_t n) { Put32(bytes, 16, static_cast<std::uint32_t>(n)); }
    void Total(std::int16_t n) { Put16(bytes, 18, static_cast<std::uint16_t>(n)); }
    // A record with the last price; the body is `body` bytes.
    void Record(const CodeInfo& code, std::int32_t last, int body, std::int32_t preClose = 0)
    {
        const std::size_t at = bytes.size();
        bytes.resize(at + 32 + static_cast<std::size_t>(body), 0);
        code.toBytes(bytes.data() + at);
        Put32(bytes, at + 24, static_cast<std::uint32_t>(preClose));
        Put32(bytes, at + 32 + 12, static_cast<std::uint32_t>(last));
    }
    CommEventRecord Event() const
    {
        CommEventRecord e;
        e.event = kCommEventData;
        e.word4 = 4;
        e.received = static_cast<std::int32_t>(bytes.size());
        e.total = e.received;
        e.data = bytes.data();
        return e;
    }
};

class KtGridTableAnswersTest : public GridTableFixture {
protected:
    void SetUp() override
    {
        GridTableFixture::SetUp();
        grid.layout = {quotecol::kName, quotecol::kCode, quotecol::kPrice};
        grid.priceUnit = 100;
        grid.priceDecimals = 2;
    }
    void Show(int n)
    {
        std::vector<StockUserInfo*> list;
        for (int i = 0; i < n; ++i) list.push_back(Share(i));
        grid.Setup(kTableColumns);
        grid.SetStocksFromArray(list, n);
        grid.Setup(kTableColumns | kTableQuoteRows, n + 1);
        PAGEINFO page{1, n};
        grid.SetDataRange(&page);
    }
    std::string Price(int row) { return grid.GetItemText(row, grid.LookupColumnIndex(quotecol::kPrice)); }
    void Deliver(const Answer& a)
    {
        const CommEventRecord e = a.Event();
        grid.OnCommData2(0, &e);
    }
    CodeInfo Code(int i) const { return CodeInfo(0x1101, std::to_string(600000 + i)); }
    std::uint8_t Serial() const { return NextRequestSerial(0); }
};

TEST_F(KtGridTableAnswersTest, AQuoteListFillsTheRowsOfItsCodes)
{
    Show(3);
    Answer a(0x0E05, Serial(), grid.GetOwnerWord());
    a.Count16(2);
    a.Record(Code(1), 1100, 112);
    a.Record(Code(0), 900, 112);
    Deliver(a);
    EXPECT_EQ(Price(2), "+11.00");
    EXPECT_EQ(Price(1), "-9.00");
    EXPECT_EQ(Price(3), "");
}

TEST_F(KtGridTableAnswersTest, ARecordWithoutMarketIsSizedByTheHeadersCode)
{
    Show(2);
    Answer a(0x0201, Serial(), grid.GetOwnerWord());
    a.Header(Code(0));
    a.Count16(2);
    a.Record(CodeInfo(0, "600000"), 1100, 112);
    a.Record(CodeInfo(0, "600001"), 1200, 112);
    Deliver(a);
    EXPECT_EQ(Price(1), "+11.00");
    EXPECT_EQ(Price(2), "+12.00");
}

TEST_F(KtGridTableAnswersTest, StaleSerialsAndOtherOwnersAreIgnoredButPushesOfAnySerialAreUsed)
{
    Show(2);
    Answer stale(0x0E05, static_cast<std::uint8_t>(Serial() + 1), grid.GetOwnerWord());
    stale.Count16(1);
    stale.Record(Code(0), 1100, 112);
    Deliver(stale);
    EXPECT_EQ(Price(1), "");
    Answer other(0x0E05, Serial(), grid.GetOwnerWord() + 1);
    other.Count16(1);
    other.Record(Code(0), 1100, 112);
    Deliver(other);
    EXPECT_EQ(Price(1), "");
    Answer push(0x0A01, static_cast<std::uint8_t>(Serial() + 3), 0);
    push.Count32(1);
    push.Record(Code(0), 1100, 112);
    Deliver(push);
    EXPECT_EQ(Price(1), "+11.00");
    EXPECT_TRUE(grid.pushRedraw.Running());
}

// A flood pushes a row many times a tick: its first push fills it at once, the later ones wait
// for the tick's end and fill it once with the last; an answer meanwhile is not undone by them.
TEST_F(KtGridTableAnswersTest, ARowPushedAgainWithinATickIsFilledOnceAtItsEnd)
{
    Show(3);
    auto push = [&](int share, std::int32_t last) {
        Answer a(0x0A01, 0, 0);
        a.Count32(1);
        a.Record(Code(share), last, 112);
        Deliver(a);
    };
    auto answer = [&](int share, std::int32_t last) {
        Answer a(0x0E05, Serial(), grid.GetOwnerWord());
        a.Count16(1);
        a.Record(Code(share), last, 112);
        Deliver(a);
    };
    auto tick = [&] { grid.OnTimer(grid.pushFills.TimerHandle()); };
    const struct {
        const char* step;
        std::function<void()> act;
        const char* row1;
        const char* row2;
    } steps[] = {
        {"first push of row 1 fills it", [&] { push(0, 1100); }, "+11.00", ""},
        {"later pushes of row 1 wait", [&] { push(0, 1200); push(0, 1300); }, "+11.00", ""},
        {"the first of row 2 fills it", [&] { push(1, 2100); }, "+11.00", "+21.00"},
        {"the tick's end fills row 1 with its last", tick, "+13.00", "+21.00"},
        {"a tick ends without waiting rows", tick, "+13.00", "+21.00"},
        {"a new tick's first push fills at once", [&] { push(0, 1400); }, "+14.00", "+21.00"},
        {"one waits", [&] { push(0, 1500); }, "+14.00", "+21.00"},
        {"an answer fills the row", [&] { answer(0, 1600); }, "+16.00", "+21.00"},
        {"the push waiting before it is dropped", tick, "+16.00", "+21.00"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        EXPECT_EQ(Price(1), s.row1);
        EXPECT_EQ(Price(2), s.row2);
    }
    EXPECT_FALSE(grid.pushFills.Ticking());
}

TEST_F(KtGridTableAnswersTest, APushIsWalkedWithTheBodySizeOfThePacketLength)
{
    Show(2);
    // Records without a market word: only the packet length sizes them, (308 - 20) / 2 - 32.
    Answer push(0x0A01, 0, 0);
    push.Count32(2);
    push.Record(CodeInfo(0, "600000"), 1100, 112);
    push.Record(CodeInfo(0, "600001"), 1200, 112);
    ASSERT_EQ(push.bytes.size(), 308u);
    Deliver(push);
    EXPECT_EQ(Price(1), "+11.00");
    EXPECT_EQ(Price(2), "+12.00");
}

// A flood's packet holds records of many codes: each finds its shown row, a code's second
// record in the packet waits for the tick, and codes on no shown row fill nothing.
TEST_F(KtGridTableAnswersTest, OnePushPacketFillsTheShownRowsOfItsCodes)
{
    Show(40);
    const int last = grid.GetVisibleNonFixedCellRange().maxRow;
    ASSERT_GT(last, 4);
    ASSERT_LT(last + 2, 40);
    Answer push(0x0A01, 0, 0);
    push.Count32(6);
    push.Record(Code(0), 1100, 112);
    push.Record(Code(2), 1300, 112);
    push.Record(CodeInfo(0x1201, "600001"), 9900, 112);  // the same code in another market
    push.Record(Code(last + 1), 1500, 112);              // a row below the shown ones
    push.Record(Code(last - 1), 1600, 112);              // the last shown row
    push.Record(Code(0), 1200, 112);
    Deliver(push);
    const struct {
        int row;
        const char* filled;
        const char* afterTick;
    } rows[] = {
        {1, "+11.00", "+12.00"}, {2, "", ""}, {3, "+13.00", "+13.00"}, {4, "", ""},
        {last, "+16.00", "+16.00"}, {last + 2, "", ""},
    };
    for (const auto& r : rows) EXPECT_EQ(Price(r.row), r.filled) << "row " << r.row;
    grid.OnTimer(grid.pushFills.TimerHandle());
    for (const auto& r : rows) EXPECT_EQ(Price(r.row), r.afterTick) << "row " << r.row << " after the tick";
}

TEST_F(KtGridTableAnswersTest, ACountPastTheEndFillsOnlyWholeRecords)
{
    Show(3);
    Answer a(0x0E05, Serial(), grid.GetOwnerWord());
    a.Count16(3);
    a.Record(Code(0), 1100, 112);
    a.Record(Code(1), 1200, 112);
    a.bytes.resize(a.bytes.size() - 10);  // the second record is cut
    Deliver(a);
    EXPECT_EQ(Price(1), "+11.00");
    EXPECT_EQ(Price(2), "");
    // A record of unknown size ends the walk instead of being read over and over.
    Answer unknown(0x0E05, Serial(), grid.GetOwnerWord());
    unknown.Count16(2);
    unknown.Record(CodeInfo(0x0300, "600001"), 1200, 112);
    unknown.Record(Code(2), 1300, 112);
    Deliver(unknown);
    EXPECT_EQ(Price(2), "");
    EXPECT_EQ(Price(3), "");
}

TEST_F(KtGridTableAnswersTest, WithoutPriceFormatNoRowIsFilled)
{
    Show(1);
    grid.priceUnit = 0;  // and no current child frame
    Answer a(0x0E05, Serial(), grid.GetOwnerWord());
    a.Count16(1);
    a.Record(Code(0), 1100, 112);
    Deliver(a);
    EXPECT_EQ(Price(1), "");
}

TEST_F(KtGridTableAnswersTest, ARankingFillsThePageAndResizesTheListToItsTotal)
{
    Show(5);
    grid.pageTable.SetCount(1);
    grid.pageTable.pageCount = 1;
    grid.pageTable.currentIndex = 0;
    *grid.pageTable.At(0) = PAGEINFO{1, 5};
    grid.pageTable.paged = true;
    grid.liveHostPage = true;
    grid.sorting.column = static_cast<std::int16_t>(grid.LookupColumnIndex(quotecol::kPrice));
    Answer a(0x0203, Serial(), grid.GetOwnerWord());
    a.Count16(2);
    a.Total(50);
    a.Record(Code(7), 1100, 112);
    a.Record(Code(8), 1200, 112);
    Deliver(a);
    EXPECT_EQ(grid.rowStocks.size(), 51u);
    ASSERT_NE(grid.pageTable.Current(), nullptr);
    const int first = grid.pageTable.Current()->first;
    EXPECT_EQ(grid.rowStocks[first], Share(7));
    EXPECT_EQ(grid.rowStocks[first + 1], Share(8));
    EXPECT_EQ(grid.GetRowCodeItem(1), Share(7));
    EXPECT_EQ(Price(1), "+11.00");
    EXPECT_EQ(Price(2), "+12.00");
    EXPECT_TRUE(grid.sortRefresh.Running());
}

TEST_F(KtGridTableAnswersTest, ARankingWithoutALiveHostPageFillsNothing)
{
    Show(2);
    grid.pageTable.SetCount(1);
    grid.pageTable.pageCount = 1;
    grid.pageTable.currentIndex = 0;
    *grid.pageTable.At(0) = PAGEINFO{1, 2};
    Answer a(0x0203, Serial(), grid.GetOwnerWord());
    a.Count16(1);
    a.Total(2);
    a.Record(Code(7), 1100, 112);
    Deliver(a);
    EXPECT_EQ(grid.GetRowCodeItem(1), Share(0));
    EXPECT_EQ(Price(1), "");
}

// A table sorted by a column the server ranks, its page of five rows waiting for the ranking.
class RankingWaitTest : public KtGridTableAnswersTest {
protected:
    void SetUp() override
    {
        KtGridTableAnswersTest::SetUp();
        RequestInfo record;
        record.market = 0x1101;
        SetRequestClassBits(record, kSourceMarket);
        grid.SetRequestInfo(&record);
        Show(5);
        grid.pageTable.SetCount(1);
        grid.pageTable.pageCount = 1;
        grid.pageTable.currentIndex = 0;
        *grid.pageTable.At(0) = PAGEINFO{1, 5};
        grid.pageTable.paged = true;
        grid.liveHostPage = true;
        grid.realSend = true;
        grid.sorting.column = static_cast<std::int16_t>(grid.LookupColumnIndex(quotecol::kPrice));
        std::fill(grid.rowStocks.begin() + 1, grid.rowStocks.end(), nullptr);
    }
    // Asks for the ranking; the serial its request carries.
    std::uint8_t AskRanking()
    {
        grid.SendRequest(grid.sorting.column, -1, 0);
        EXPECT_FALSE(grid.sentPackets.empty());
        if (grid.sentPackets.empty() || grid.sentPackets.back().empty()) return 0;
        const std::vector<std::uint8_t>& packet = grid.sentPackets.back().back();
        EXPECT_EQ(packet[0] | packet[1] << 8, 0x0203);
        return packet[2];
    }
    Answer Ranking(std::uint8_t serial, int first)
    {
        Answer a(0x0203, serial, grid.GetOwnerWord());
        a.Count16(2);
        a.Total(50);
        a.Record(Code(first), 1000 + 100 * first, 112);
        a.Record(Code(first + 1), 1100 + 100 * first, 112);
        return a;
    }
};

TEST_F(RankingWaitTest, TheLastRankingAskedForIsTakenAfterOtherWindowsDrewSerialsButAnOlderOneIsNot)
{
    const std::uint8_t older = AskRanking();
    const std::uint8_t last = AskRanking();
    ASSERT_NE(older, last);
    NextRequestSerial(1);  // another window's request meanwhile
    Deliver(Ranking(older, 3));
    EXPECT_EQ(grid.rowStocks[1], nullptr);
    EXPECT_EQ(Price(1), "");
    Deliver(Ranking(last, 1));
    EXPECT_EQ(grid.rowStocks[1], Share(1));
    EXPECT_EQ(Price(2), "+12.00");
    // Once answered, the same serial fills nothing more.
    NextRequestSerial(1);
    Deliver(Ranking(last, 3));
    EXPECT_EQ(grid.rowStocks[1], Share(1));
    EXPECT_EQ(Price(1), "+11.00");
}

TEST_F(RankingWaitTest, ARankingWhoseAnswerIsLateIsAskedAgainUntilOneComesAndTheLateOneCounts)
{
    const std::uint8_t first = AskRanking();
    ASSERT_TRUE(grid.rankingWait.Waiting());
    for (int lost = 0; lost < 2; ++lost) {
        const std::size_t sent = grid.sentPackets.size();
        grid.OnTimer(grid.rankingWait.TimerHandle());
        ASSERT_EQ(grid.sentPackets.size(), sent + 1) << lost;
        const std::vector<std::uint8_t>& packet = grid.sentPackets.back().back();
        EXPECT_EQ(packet[0] | packet[1] << 8, 0x0203);
        EXPECT_TRUE(grid.rankingWait.Waiting()) << lost;
    }
    NextRequestSerial(1);
    Deliver(Ranking(first, 1));
    EXPECT_EQ(grid.rowStocks[1], Share(1));
    EXPECT_FALSE(grid.rankingWait.Waiting());
    // With rows shown, the refresh of the ranking sets no retry.
    AskRanking();
    EXPECT_FALSE(grid.rankingWait.Waiting());
}

TEST_F(RankingWaitTest, ARankingOfTheFormerRequestFillsNothingAfterTheTableOpenedAnother)
{
    const std::uint8_t serial = AskRanking();
    RequestInfo other;
    other.market = 0x1201;
    SetRequestClassBits(other, kSourceMarket);
    grid.SetRequestInfo(&other);
    NextRequestSerial(1);
    Deliver(Ranking(serial, 1));
    EXPECT_EQ(grid.rowStocks[1], nullptr);
    EXPECT_EQ(Price(1), "");
}

// The answer comes before the table drew a serial for what it opened, so its serial is still the
// current one: another request's rows take none of its shares (a market typed while a ranking was
// on its way), also when the table sets what it opened more than once, as opening a market does;
// the same request set again still takes its ranking.
TEST_F(RankingWaitTest, ARankingStillCurrentFillsOnlyTheRowsOfTheRequestItWasAskedFor)
{
    const struct {
        const char* what;
        std::uint16_t market;
        int sets;
        bool fills;
    } cases[] = {
        {"another market opened", 0x1201, 1, false},
        {"another market opened and set again", 0x1201, 2, false},
        {"the same market set again", 0x1101, 1, true},
    };
    for (const auto& c : cases) {
        RequestInfo ranked;
        ranked.market = 0x1101;
        SetRequestClassBits(ranked, kSourceMarket);
        grid.SetRequestInfo(&ranked);
        std::fill(grid.rowStocks.begin() + 1, grid.rowStocks.end(), nullptr);
        const std::uint8_t serial = AskRanking();
        RequestInfo now;
        now.market = c.market;
        SetRequestClassBits(now, kSourceMarket);
        for (int i = 0; i < c.sets; ++i) grid.SetRequestInfo(&now);
        Deliver(Ranking(serial, 1));
        EXPECT_EQ(grid.rowStocks[1] == Share(1), c.fills) << c.what;
        EXPECT_EQ(grid.rowStocks.size(), c.fills ? 51u : 6u) << c.what;
    }
}

// A market whose ranking ranks nothing on its first page lists no instrument: the table says so
// over its waiting rows; an empty answer for a later page (past the last row) says nothing.
TEST_F(RankingWaitTest, AMarketRankedWithoutARowSaysItHasNoInstruments)
{
    const struct {
        const char* what;
        PAGEINFO page;
        const char* hint;
    } cases[] = {
        {"the first page", PAGEINFO{1, 5}, "该市场暂无品种"},
        {"a later page", PAGEINFO{6, 10}, ""},
    };
    for (const auto& c : cases) {
        grid.marketListsNone = false;
        *grid.pageTable.At(0) = c.page;
        EXPECT_EQ(grid.EmptyHintText(), "") << c.what;
        const std::uint8_t serial = AskRanking();
        Answer none(0x0203, serial, grid.GetOwnerWord());
        none.Count16(0);
        none.Total(0);
        Deliver(none);
        EXPECT_EQ(grid.EmptyHintText(), c.hint) << c.what;
    }
    // A ranking with rows shows them and no such words.
    *grid.pageTable.At(0) = PAGEINFO{1, 5};
    grid.marketListsNone = false;
    const std::uint8_t serial = AskRanking();
    Deliver(Ranking(serial, 1));
    EXPECT_EQ(grid.rowStocks[1], Share(1));
    EXPECT_EQ(grid.EmptyHintText(), "");
}

TEST_F(KtGridTableAnswersTest, PerCodeRecordsAreFoundByOffset)
{
    Show(2);
    std::vector<std::uint8_t> b(20, 0);
    Put32(b, 16, 2);
    auto add = [&](const CodeInfo& code, int items) {
        const std::size_t at = b.size();
        b.resize(at + 12 + 24 * static_cast<std::size_t>(items), 0);
        code.toBytes(b.data() + at);
        Put32(b, at + 8, static_cast<std::uint32_t>(items));
    };
    add(Code(0), 2);
    add(Code(1), 1);
    EXPECT_EQ(grid.FindCodeInPacket(b.data(), b.size(), Share(1)), 60);
    EXPECT_EQ(grid.FindCodeInPacket(b.data(), b.size(), Share(0)), 0);
    EXPECT_EQ(grid.FindCodeInPacket(b.data(), b.size(), Share(5)), -1);
    EXPECT_EQ(grid.FindCodeInPacket(nullptr, 0, Share(1)), -1);
    EXPECT_EQ(grid.FindCodeInPacket(b.data(), b.size() - 1, Share(1)), -1);  // cut short
}

TEST_F(KtGridTableAnswersTest, RecordsOfAnInstrumentAreFoundInAQuoteAnswer)
{
    Show(2);
    Answer a(0x0E05, 0, 0);
    a.Count16(3);
    a.Record(Code(0), 1, 112);
    a.Record(Code(1), 2, 112);
    a.Record(Code(0), 3, 112);
    const std::uint8_t* record = nullptr;
    EXPECT_EQ(grid.FindRecordsInPacket(a.bytes.data(), a.bytes.size(), &record, Share(1), nullptr), 1);
    EXPECT_EQ(record, a.bytes.data() + 20 + 144);
    std::vector<const std::uint8_t*> all;
    EXPECT_EQ(grid.FindRecordsInPacket(a.bytes.data(), a.bytes.size(), nullptr, Share(0), &all), 2);
    EXPECT_EQ(grid.FindRecordsInPacket(a.bytes.data(), a.bytes.size(), nullptr, Share(0), nullptr), -1);
    a.Header(Code(1));
    EXPECT_TRUE(grid.IsPacketForCurrentStock(a.bytes.data(), a.bytes.size(), Share(1)));
    EXPECT_FALSE(grid.IsPacketForCurrentStock(a.bytes.data(), a.bytes.size(), Share(0)));
}

TEST(ApplyHeadPreviousCloseTest, TheHeadCorrectsTheStoredCloseOnlyWithTheFeatureBit)
{
    std::uint8_t record[32] = {};
    const std::int32_t head = 1234;
    std::memcpy(record + 24, &head, 4);
    struct Case {
        std::uint16_t feature;
        std::int32_t headClose;
        std::int32_t expected;
    };
    for (const Case c : {Case{0x4000, 1234, 1234}, Case{0x0000, 1234, 1200}, Case{0x4000, 0, 1200},
                         Case{0xC000, 1234, 1234}}) {
        std::memcpy(record + 24, &c.headClose, 4);
        std::int32_t stored = 1200;
        ApplyHeadPreviousClose(record + 8, &stored, c.feature);
        EXPECT_EQ(stored, c.expected) << std::hex << c.feature << " " << c.headClose;
    }
    ApplyHeadPreviousClose(record + 8, nullptr, 0x4000);
}

TEST(BusyCounterGuardTest, AGuardGivesBackWhatItAdded)
{
    const int before = BusyCounter();
    {
        BusyCounterGuard guard;
        guard.Add(1);
        EXPECT_EQ(BusyCounter(), before + 1);
    }
    EXPECT_EQ(BusyCounter(), before);
    {
        BusyCounterGuard guard;
        guard.Add(1);
        guard.Release();
        EXPECT_EQ(BusyCounter(), before);
    }
    EXPECT_EQ(BusyCounter(), before);
}

} // namespace kt_grid_table_answers_local

namespace kt_grid_table_answers_local {

TEST_F(KtGridTableAnswersTest, TheCommDataMessageReachesTheDispatch)
{
    Show(1);
    Answer a(0x0E05, Serial(), grid.GetOwnerWord());
    a.Count16(1);
    a.Record(Code(0), 1100, 112);
    const CommEventRecord e = a.Event();
    grid.send(plat::registerMessage(kCommDataMessageName), 0, reinterpret_cast<plat::LParam>(&e));
    EXPECT_EQ(Price(1), "+11.00");
}

} // namespace kt_grid_table_answers_local

#include "tools/quoteserver/QuoteServer.h"

namespace kt_grid_table_answers_local {

TEST_F(KtGridTableAnswersTest, TheStandInServersAnswerToTheGridsRequestFillsTheRowsInView)
{
    Show(40);
    std::uint16_t length = 0;
    const std::uint8_t serial = NextRequestSerial(1);
    auto request = grid.BuildRequest(&length, serial, 0);
    ASSERT_TRUE(request);
    const std::vector<std::uint8_t> bytes(request.get(), request.get() + length);
    const std::uint16_t slotCount = static_cast<std::uint16_t>(bytes[16] | bytes[17] << 8);
    ASSERT_GT(slotCount, 2);
    Answer a(0, 0, 0);
    a.bytes = quoteserver::QuoteListAnswer(bytes, 7);
    ASSERT_GT(a.bytes.size(), 20u);
    EXPECT_EQ(a.bytes.size(), 20u + (slotCount - 1) * (32u + 112u));
    Deliver(a);
    const int filled = std::min<int>(slotCount - 1, 40);
    for (int row = 1; row < filled; ++row) {
        const std::string price = Price(row);
        ASSERT_FALSE(price.empty()) << row;
        EXPECT_NE(price, NoValueText()) << row;
    }
}

} // namespace kt_grid_table_answers_local

namespace kt_grid_table_answers_local {

// The stand-in quotes a share one step below and above its price: the grid shows that ask under
// 卖价, not the second bid that precedes the asks in the record.
TEST_F(KtGridTableAnswersTest, TheStandInServersSharesShowTheirBidAndAskAroundTheirPrice)
{
    grid.layout = {quotecol::kName, quotecol::kCode, quotecol::kPrice, 10055, 10056};
    Show(10);
    std::uint16_t length = 0;
    auto request = grid.BuildRequest(&length, NextRequestSerial(1), 0);
    ASSERT_TRUE(request);
    Answer a(0, 0, 0);
    a.bytes = quoteserver::QuoteListAnswer(std::vector<std::uint8_t>(request.get(), request.get() + length), 7);
    Deliver(a);
    const auto number = [&](int row, std::uint16_t id) {
        const std::string text = grid.GetItemText(row, grid.LookupColumnIndex(id));
        return std::atof(text.c_str() + (text.empty() ? 0 : 1));
    };
    for (int row = 1; row < 10; ++row) {
        ASSERT_GT(number(row, quotecol::kPrice), 0.0) << row;
        // The latest deal was at the best bid or the best ask, one price step apart.
        const double bid = number(row, 10055), ask = number(row, 10056), price = number(row, quotecol::kPrice);
        EXPECT_LT(bid, ask) << row;
        EXPECT_LE(bid, price) << row;
        EXPECT_GE(ask, price) << row;
        EXPECT_TRUE(price - bid < 1e-9 || ask - price < 1e-9) << row;
    }
}

TEST_F(KtGridTableAnswersTest, TheStandInServersRankingOfABlockFillsThePageInRankedOrder)
{
    grid.layout = {quotecol::kName, quotecol::kCode, quotecol::kPrice, quotecol::kChangePercent};
    RequestInfo record;
    record.market = 0x1101;
    SetRequestClassBits(record, kSourceBlock);
    grid.SetRequestInfo(&record);
    Show(8);
    grid.pageTable.SetCount(1);
    grid.pageTable.pageCount = 1;
    grid.pageTable.currentIndex = 0;
    *grid.pageTable.At(0) = PAGEINFO{1, 8};
    grid.liveHostPage = true;
    grid.sorting.column = static_cast<std::int16_t>(grid.LookupColumnIndex(quotecol::kChangePercent));
    grid.sorting.ascending = false;
    std::uint16_t length = 0;
    auto request = grid.BuildRequest(&length, NextRequestSerial(1), 0);
    ASSERT_TRUE(request);
    Answer a(0, 0, 0);
    a.bytes = quoteserver::RankingAnswer(std::vector<std::uint8_t>(request.get(), request.get() + length), 3);
    ASSERT_GE(a.bytes.size(), 20u);
    EXPECT_EQ(a.bytes[16] | a.bytes[17] << 8, 8);
    EXPECT_EQ(a.bytes[18] | a.bytes[19] << 8, 8);
    // The server's previous close is the reference, as after a login that says so.
    SetServerOptionWord(0x4000);
    Deliver(a);
    SetServerOptionWord(0);
    const int col = grid.LookupColumnIndex(quotecol::kChangePercent);
    double before = 1e9;
    for (int row = 1; row <= 8; ++row) {
        const std::string text = grid.GetItemText(row, col);
        ASSERT_FALSE(text.empty()) << row;
        const double value = (text[0] == '-' ? -1 : 1) * std::atof(text.c_str() + 1);
        EXPECT_LE(value, before + 1e-9) << row;
        before = value;
    }
    EXPECT_NE(grid.GetRowCodeItem(1), nullptr);
}

} // namespace kt_grid_table_answers_local

namespace kt_grid_table_answers_local {

// The stand-in's pushes of the asked codes, tick after tick, redraw the rows they name.
TEST_F(KtGridTableAnswersTest, TheStandInServersPushesOfTheAskedCodesUpdateTheirRows)
{
    Show(20);
    std::uint16_t length = 0;
    auto request = grid.BuildRequest(&length, NextRequestSerial(1), 0);
    ASSERT_TRUE(request);
    const std::vector<std::uint8_t> bytes(request.get(), request.get() + length);
    Answer list(0, 0, 0);
    list.bytes = quoteserver::QuoteListAnswer(bytes, 7);
    Deliver(list);
    const std::vector<std::vector<std::uint8_t>> codes = quoteserver::AskedCodes(bytes);
    ASSERT_GE(codes.size(), 20u);
    std::vector<std::string> before;
    for (int row = 1; row <= 20; ++row) before.push_back(Price(row));
    int changed = 0;
    for (std::uint32_t tick = 1; tick <= 5; ++tick) {
        Answer push(0, 0, 0);
        push.bytes = quoteserver::AskedCodesPush(codes, 7, tick);
        Deliver(push);
    }
    for (int row = 1; row <= 20; ++row) {
        EXPECT_NE(Price(row), NoValueText()) << row;
        if (Price(row) != before[std::size_t(row - 1)]) ++changed;
    }
    EXPECT_GT(changed, 0);
}

} // namespace kt_grid_table_answers_local

namespace kt_grid_table_answers_local {

// A measurement of the start and the start's waiting work wait for the first paint that draws a
// first row with a price: each told once, not for a dash or a bare number, nor for the prices after.
TEST_F(GridTableFixture, TheFirstPaintOfAFirstRowWithAPriceIsToldOnce)
{
    grid.layout = {quotecol::kName, quotecol::kCode, quotecol::kPrice};
    ShowShares(3);
    grid.Setup(kTableColumns | kTableQuoteRows, 4);
    const int col = grid.LookupColumnIndex(quotecol::kPrice);
    ASSERT_GE(col, 0);
    int told = 0;
    CKtGridTable::WhenFirstPricePainted([&] { ++told; });
    CKtGridTable::WhenFirstPricePainted([&] { told += 10; });
    QImage image(600, 500, QImage::Format_RGB32);
    const struct {
        const char* price;
        int told;
    } cases[] = {{"--", 0}, {"12", 0}, {"12.", 0}, {"12.5x", 0}, {"12.50", 11}, {"12.51", 11}, {"-", 11}, {"12.52", 11}};
    for (const auto& c : cases) {
        grid.SetItemText(grid.GetFixedRowCount(), col, c.price);
        plat::Dc dc(image);
        grid.OnDraw(dc);
        EXPECT_EQ(told, c.told) << c.price;
    }
    CKtGridTable::ForgetFirstPriceWaitersForTests();
}

} // namespace kt_grid_table_answers_local
