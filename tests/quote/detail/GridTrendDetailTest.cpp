#include "tests/frame/GridChildFrameFixture.h"
#include "tests/quote/detail/DetailTestSupport.h"

#include "data/comm/RequestHeader.h"
#include "quote/detail/GridTrendDetail.h"

using namespace detailtest;

namespace {

class TickTable : public CGridTrendDetail {
public:
    std::vector<std::vector<std::uint8_t>> sent;
    std::vector<std::uint32_t> sentFlags;
    bool SendGridRequests(std::uint8_t, std::vector<std::vector<std::uint8_t>>& packets, std::vector<std::uint16_t>&,
                          std::uint32_t flags) override
    {
        sent.insert(sent.end(), packets.begin(), packets.end());
        sentFlags.push_back(flags);
        return true;
    }
};

// A quote grid asking for its rows, for the send flags it gives.
class RowsTable : public CKtGridTable {
public:
    std::vector<std::uint32_t> sentFlags;
    std::unique_ptr<std::uint8_t[]> BuildRequest(std::uint16_t* length, std::uint8_t, int, std::vector<StockUserInfo*>*,
                                                 std::vector<std::vector<std::uint8_t>>*,
                                                 std::vector<std::uint16_t>*) override
    {
        *length = 20;
        return std::make_unique<std::uint8_t[]>(20);
    }
    bool SendGridRequests(std::uint8_t, std::vector<std::vector<std::uint8_t>>&, std::vector<std::uint16_t>&,
                          std::uint32_t flags) override
    {
        sentFlags.push_back(flags);
        return true;
    }
};

class GridTrendDetailTest : public gridtabletest::ChildFrameFixture {
protected:
    void SetUp() override
    {
        gridtabletest::ChildFrameFixture::SetUp();
        Open(table, 0x1101, "600000");
    }
    void TearDown() override
    {
        table.destroy();
        gridtabletest::ChildFrameFixture::TearDown();
    }
    void Open(CGridTrendDetail& grid, std::uint16_t market, const std::string& code)
    {
        const RequestInfo record = Record(97, market, code);
        grid.SetRequestInfo(&record);
        grid.Create(plat::Rect{0, 0, 400, 600}, &host, 1101);
        GridTableInfo info;
        info.flags = kTableColumns;
        grid.SetupTable(&info);
    }
    CodeInfo Code() const { return CodeInfo(0x1101, "600000"); }
    void Answer(const std::vector<StockTick>& ticks)
    {
        Event e(TickAnswer(table.GetOwnerWord(), Code(), ticks));
        table.OnAnswerPacket(e.get());
    }
    std::vector<std::uint32_t> Volumes() const
    {
        std::vector<std::uint32_t> out;
        for (const auto& t : table.GetTicks()) out.push_back(t->volume);
        return out;
    }
    std::string Cell(int row, std::uint16_t id) { return table.GetItemText(row, table.GetColumnIndexById(id)); }

    TickTable table;
};

TEST_F(GridTrendDetailTest, TheAnswerTurnsCumulativeVolumesIntoTradesOfAtLeastAHand)
{
    ASSERT_EQ(table.GetHandUnit(), 100);
    Answer({Tick(1, 1000, 100), Tick(1, 1001, 150), Tick(2, 1002, 300)});
    // The 50 of the second item is dropped; the third counts from it.
    EXPECT_EQ(Volumes(), (std::vector<std::uint32_t>{100, 150}));
    EXPECT_EQ(table.GetLastCumulativeVolume(), 300);
    // An unchanged cumulative volume is a trade of 0.
    Answer({Tick(1, 1000, 200), Tick(1, 1000, 200)});
    EXPECT_EQ(Volumes(), (std::vector<std::uint32_t>{200, 0}));
}

TEST_F(GridTrendDetailTest, AnswersOfOtherOwnersStocksTypesOrShortCountsAreIgnored)
{
    Answer({Tick(1, 1000, 100)});
    ASSERT_EQ(table.GetTicks().size(), 1u);
    Event other(TickAnswer(table.GetOwnerWord() + 1, Code(), {Tick(1, 1000, 100), Tick(2, 1000, 300)}));
    table.OnAnswerPacket(other.get());
    Event stock(TickAnswer(table.GetOwnerWord(), CodeInfo(0x1101, "600001"), {Tick(1, 1, 1), Tick(2, 1, 300)}));
    table.OnAnswerPacket(stock.get());
    Event negative(TickAnswer(table.GetOwnerWord(), Code(), {Tick(1, 1, 1)}, -3));
    table.OnAnswerPacket(negative.get());
    EXPECT_EQ(table.GetTicks().size(), 1u);
    // A count beyond the bytes there reads only the whole items.
    Event cut(TickAnswer(table.GetOwnerWord(), Code(), {Tick(1, 1000, 100), Tick(2, 1000, 300)}, 50));
    cut.bytes.resize(cut.bytes.size() - 3);
    cut.record.received = static_cast<std::int32_t>(cut.bytes.size());
    table.OnAnswerPacket(cut.get());
    EXPECT_EQ(Volumes(), (std::vector<std::uint32_t>{100}));
}

TEST_F(GridTrendDetailTest, RowsShowTimesPricesAndTheTradeDirection)
{
    Answer({Tick(1, 1000, 100, 999, 1001), Tick(1, 1001, 300, 1000, 1002, 7), Tick(2, 999, 500, 998, 1000)});
    ASSERT_EQ(table.GetTicks().size(), 3u);
    const int first = table.GetFixedRowCount();
    EXPECT_EQ(Cell(first, tickcol::kTime), "09:31");
    EXPECT_EQ(Cell(first + 1, tickcol::kTime), "   .07");
    EXPECT_EQ(Cell(first + 2, tickcol::kTime), "09:32");
    // At or above the previous ask '+', at or below the previous bid '-', the first ' '.
    EXPECT_EQ(Cell(first, tickcol::kVolume)[0], ' ');
    EXPECT_EQ(Cell(first + 1, tickcol::kVolume)[0], '+');
    EXPECT_EQ(Cell(first + 2, tickcol::kVolume)[0], '-');
    // The price is marked against the previous close (1000 of the test market).
    EXPECT_EQ(Cell(first + 1, tickcol::kPrice)[0], '+');
    EXPECT_EQ(Cell(first + 2, tickcol::kPrice)[0], '-');
}

TEST_F(GridTrendDetailTest, TheFirstTradeOfEachMinuteShowsItsClockTimeWhateverWasFilledBefore)
{
    // The day ends in the minute it began with: a refill after the last row must not take the
    // first row for a later trade of that minute.
    Answer({Tick(1, 1000, 100, 0, 0, 3), Tick(1, 1001, 300, 0, 0, 9), Tick(2, 1002, 500, 0, 0, 4),
            Tick(2, 1003, 700, 0, 0, 8), Tick(1, 1004, 900, 0, 0, 30)});
    const int first = table.GetFixedRowCount();
    const auto times = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < 5; ++i) out.push_back(Cell(first + i, tickcol::kTime));
        return out;
    };
    const std::vector<std::string> shown{"09:31", "   .09", "09:32", "   .08", "09:31"};
    EXPECT_EQ(times(), shown);
    // A repaint fills the rows again from the top; one row filled alone reads the row above.
    table.RefreshRows(-1);
    EXPECT_EQ(times(), shown);
    table.FillDetailRow(first + 2, first + 2, 100, 2, 1000);
    table.FillDetailRow(first + 1, first + 1, 100, 2, 1000);
    table.FillDetailRow(first, first, 100, 2, 1000);
    EXPECT_EQ(times(), shown);
}

// A row shows its minute whenever the minute differs from the row above's, and a later trade
// of the row above's minute only its second; a trade without a second (0) shows the minute.
TEST_F(GridTrendDetailTest, ARowShowsItsMinuteWheneverItDiffersFromTheRowAbove)
{
    struct Tk {
        std::int16_t minute;
        std::int8_t second;
    };
    const struct {
        const char* what;
        std::vector<Tk> ticks;
        std::vector<std::string> shown;
    } cases[] = {
        {"seconds, then the next minute with a second", {{1, 4}, {1, 9}, {2, 3}, {2, 40}},
         {"09:31", "   .09", "09:32", "   .40"}},
        {"the minute's trades without seconds, then its seconds", {{239, 0}, {239, 0}, {239, 4}, {239, 9}},
         {"14:59", "14:59", "   .04", "   .09"}},
        {"a minute left out", {{1, 10}, {3, 10}, {3, 20}}, {"09:31", "09:33", "   .20"}},
        {"one minute on, the same second", {{100, 30}, {101, 30}, {101, 31}}, {"11:10", "11:11", "   .31"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<StockTick> ticks;
        std::uint32_t volume = 0;
        for (const Tk& t : c.ticks) ticks.push_back(Tick(t.minute, 1000, volume += 200, 0, 0, t.second));
        Answer(ticks);
        ASSERT_EQ(table.GetTicks().size(), c.ticks.size());
        const int first = table.GetFixedRowCount();
        std::vector<std::string> times;
        for (std::size_t i = 0; i < c.ticks.size(); ++i) times.push_back(Cell(first + int(i), tickcol::kTime));
        EXPECT_EQ(times, c.shown);
    }
}

TEST_F(GridTrendDetailTest, TickPushesAppendUntilAnOlderTickOrTheSamePrice)
{
    Answer({Tick(1, 1000, 100)});
    Event push(TickPush(Code(), {Tick(2, 1001, 100), Tick(3, 1002, 100), Tick(2, 1003, 100), Tick(4, 1004, 100)}));
    table.OnAnswerPacket(push.get());
    ASSERT_EQ(table.GetTicks().size(), 3u);
    EXPECT_EQ(table.GetTicks().back()->price, 1002);
    Event same(TickPush(Code(), {Tick(5, 1002, 100), Tick(6, 1005, 100)}));
    table.OnAnswerPacket(same.get());
    EXPECT_EQ(table.GetTicks().size(), 3u);
    EXPECT_EQ(table.GetRowCount(), table.GetFixedRowCount() + 3);
}

TEST_F(GridTrendDetailTest, TheRequestIsOneCodeOfTheTickListAndHongKongSubscribesToPushes)
{
    std::uint16_t length = 0;
    std::vector<StockUserInfo*> stocks;
    std::vector<std::vector<std::uint8_t>> packets;
    std::vector<std::uint16_t> lengths;
    auto request = table.BuildRequest(&length, 9, -1, &stocks, &packets, &lengths);
    ASSERT_TRUE(request);
    ASSERT_EQ(length, 28);
    const std::uint8_t* b = request.get();
    EXPECT_EQ(pkt::U16(b, 0), 0x0601);
    EXPECT_EQ(b[2], 9);
    EXPECT_EQ(b[3], 0);
    EXPECT_EQ(pkt::Get<std::uint32_t>(b, 4), table.GetOwnerWord());
    EXPECT_EQ(CodeInfo::fromBytes(b + 8), Code());
    EXPECT_EQ(pkt::U16(b, 16), 1);
    EXPECT_EQ(pkt::U16(b, 18), 0);
    EXPECT_EQ(CodeInfo::fromBytes(b + 20), Code());
    ASSERT_EQ(stocks.size(), 1u);
    EXPECT_TRUE(packets.empty());

    instrtest::WireType board{"主板", 0x2101, 1, 0};
    ASSERT_NE(instrtest::Load(instrtest::WireMarket("香港", 0x2100, 20051215, 1, {board},
                                                    {{"长和", 0x2101, "00001", 5000, 0}})),
              nullptr);
    TickTable hk;
    Open(hk, 0x2101, "00001");
    auto hkRequest = hk.BuildRequest(&length, 3, -1, nullptr, &packets, &lengths);
    ASSERT_TRUE(hkRequest);
    ASSERT_EQ(packets.size(), 1u);
    ASSERT_EQ(lengths, (std::vector<std::uint16_t>{28}));
    EXPECT_EQ(pkt::U16(packets[0].data(), 0), 0x0A06);
    EXPECT_TRUE(std::equal(packets[0].begin() + 2, packets[0].end(), hkRequest.get() + 2));
    hk.destroy();

    // Without a known code nothing is asked.
    TickTable unknown;
    const RequestInfo record = Record(97, 0x1101, "999999");
    unknown.SetRequestInfo(&record);
    EXPECT_FALSE(unknown.BuildRequest(&length, 1, -1));
    EXPECT_EQ(length, 0);
}

// One request, one answer: the day's list is not also asked of the local store, whose copy (empty
// before an answer was kept, else an older list) reached the table before the server's; a quote
// grid's rows still are.
TEST_F(GridTrendDetailTest, TheDaysListIsAskedOfTheServerAloneWhileQuoteRowsAskTheStoreToo)
{
    table.RequestRowData();
    ASSERT_EQ(table.sent.size(), 1u);
    EXPECT_EQ(pkt::U16(table.sent[0].data(), 0), CGridTrendDetail::kTickListRequest);
    ASSERT_EQ(table.sentFlags.size(), 1u);
    EXPECT_EQ(table.sentFlags[0] & CKtGridTable::kRowsAlsoFromStore, 0u);

    RowsTable rows;
    rows.RequestRowData();
    ASSERT_EQ(rows.sentFlags.size(), 1u);
    EXPECT_NE(rows.sentFlags[0] & CKtGridTable::kRowsAlsoFromStore, 0u);
}

TEST_F(GridTrendDetailTest, HeaderClicksSortTheTicksAndFlipTheOrder)
{
    Answer({Tick(1, 1002, 100), Tick(2, 1000, 300), Tick(3, 1001, 500)});
    const int priceCol = table.GetColumnIndexById(tickcol::kPrice);
    table.OnFixedRowClick(CCellID(0, priceCol), -1);
    auto prices = [&] {
        std::vector<int> out;
        for (const auto& t : table.GetTicks()) out.push_back(t->price);
        return out;
    };
    EXPECT_EQ(prices(), (std::vector<int>{1000, 1001, 1002}));
    table.OnFixedRowClick(CCellID(0, priceCol), -1);
    EXPECT_EQ(prices(), (std::vector<int>{1002, 1001, 1000}));
    // Another column sorts ascending.
    table.OnFixedRowClick(CCellID(0, table.GetColumnIndexById(tickcol::kTime)), -1);
    EXPECT_EQ(prices(), (std::vector<int>{1002, 1000, 1001}));
}

TEST_F(GridTrendDetailTest, AFullDisplayPageOpensANewPageShownWhenTheUserWasOnTheLast)
{
    TickTable small;
    const RequestInfo record = Record(97, 0x1101, "600000");
    small.SetRequestInfo(&record);
    small.Create(plat::Rect{0, 0, 300, 120}, &host, 1102);
    GridTableInfo info;
    info.flags = kTableColumns;
    small.SetupTable(&info);
    Event answer(TickAnswer(small.GetOwnerWord(), Code(), {Tick(1, 1000, 100)}));
    small.OnAnswerPacket(answer.get());
    ASSERT_EQ(small.pageTable.pageCount, 1);
    const int perPage = small.pageTable.pageRows * std::max<int>(1, small.displayOptions.columnSets);
    ASSERT_GT(perPage, 1);
    std::vector<StockTick> pushed;
    for (int i = 0; i < perPage + 3; ++i) pushed.push_back(Tick(std::int16_t(2 + i), 1001 + i, 100));
    Event push(TickPush(Code(), pushed));
    small.OnAnswerPacket(push.get());
    // The tick that opened the page is kept; the rest of the batch is not taken in.
    EXPECT_EQ(static_cast<int>(small.GetTicks().size()), perPage + 1);
    EXPECT_EQ(small.pageTable.pageCount, 2);
    EXPECT_EQ(small.pageTable.currentIndex, 1);
    small.destroy();
}

// The detail page hands the grid the list it steps through: the instrument's place in it is no
// row of the trades, and the page opened on the end of the list keeps its focus on a trade.
TEST_F(GridTrendDetailTest, AnInstrumentsPlaceInTheSteppingListLeavesTheFocusOnATrade)
{
    TickTable small;
    const RequestInfo record = Record(97, 0x1101, "600000");
    small.SetRequestInfo(&record);
    small.Create(plat::Rect{0, 0, 300, 120}, &host, 1102);
    GridTableInfo info;
    info.flags = kTableColumns;
    small.SetupTable(&info);
    std::vector<StockTick> ticks;
    for (int i = 0; i < 40; ++i) ticks.push_back(Tick(std::int16_t(1 + i), 1000 + i, 100 * (i + 1)));
    // The stepping list with the current instrument at its first, second or last place.
    std::vector<StockUserInfo> stocks(39);
    for (std::size_t i = 0; i < stocks.size(); ++i) {
        stocks[i].key = CodeInfo(0x1101, std::to_string(100000 + i));
    }
    for (const std::size_t place : {std::size_t(0), std::size_t(1), std::size_t(38)}) {
        const int located = int(place) + 1;
        stocks[place].key = Code();
        std::vector<StockUserInfo*> list;
        for (StockUserInfo& stock : stocks) list.push_back(&stock);
        small.SetStocksFromArray(list, int(list.size()));
        stocks[place].key = CodeInfo(0x1101, std::to_string(100000 + place));
        Event answer(TickAnswer(small.GetOwnerWord(), Code(), ticks));
        small.OnAnswerPacket(answer.get());
        ASSERT_GT(small.pageTable.pageCount, 1) << located;
        const PAGEINFO* page = small.pageTable.Current();
        ASSERT_NE(page, nullptr);
        // The page shown ends with the newest trade.
        EXPECT_EQ(page->last, int(small.GetTicks().size())) << located;
        const int focus = small.GetFocusCell().row;
        EXPECT_GE(focus, small.GetFixedRowCount()) << located;
        EXPECT_LE(focus, page->last - page->first + small.GetFixedRowCount()) << located;
    }
    small.destroy();
}

TEST_F(GridTrendDetailTest, TheFirstFuturesPushOnlyPrimesTheVolumeCounter)
{
    instrtest::WireType contracts{"合约", 0x4101, 1, 0};
    ASSERT_NE(instrtest::Load(instrtest::WireMarket("期货", 0x4100, 20051215, 1, {contracts},
                                                    {{"铜", 0x4101, "CU01", 50000, 0}})),
              nullptr);
    TickTable futures;
    Open(futures, 0x4101, "CU01");
    EXPECT_GE(futures.GetColumnIndexById(tickcol::kNature), 0);
    const CodeInfo code(0x4101, "CU01");
    auto push = [&](std::uint32_t volume, std::int32_t price, std::int32_t held = 777, std::int32_t bid = 0,
                    std::int32_t ask = 0) {
        auto b = Header(kReplyQuotePush, 0, code, 32 + 96);
        pkt::Put<std::int32_t>(b.data(), 16, 1);
        code.toBytes(b.data() + 20);
        pkt::Put<std::int16_t>(b.data(), 28, 3);
        std::uint8_t* body = b.data() + 20 + 32;
        pkt::Put<std::int32_t>(body, 12, price);
        pkt::Put<std::uint32_t>(body, 16, volume);
        pkt::Put<std::int32_t>(body, 20, held);
        pkt::Put<std::int32_t>(body, 24, bid);
        pkt::Put<std::int32_t>(body, 32, ask);
        Event e(std::move(b));
        futures.OnAnswerPacket(e.get());
    };
    push(500, 50010);
    EXPECT_TRUE(futures.GetTicks().empty());
    EXPECT_EQ(futures.GetLastCumulativeVolume(), 500);
    push(500, 50020);  // no new volume
    EXPECT_TRUE(futures.GetTicks().empty());
    push(530, 50020);
    ASSERT_EQ(futures.GetTicks().size(), 1u);
    EXPECT_EQ(futures.GetTicks()[0]->volume, 30u);
    EXPECT_EQ(futures.GetTicks()[0]->count, 777u);
    // A pushed deal's nature follows the side it took: bought at the ask it opens longs or
    // closes shorts, sold at the bid it opens shorts or closes longs (a push carries no trade
    // kind, so every pushed deal read as a sell).
    push(560, 50030, 790, 50020, 50030);
    push(600, 50020, 800, 50020, 50030);
    push(650, 50030, 780, 50020, 50030);
    push(690, 50020, 770, 50020, 50030);
    ASSERT_EQ(futures.GetTicks().size(), 5u);
    futures.RebuildTable();
    const int first = futures.GetFixedRowCount();
    const auto nature = [&](int row) {
        return futures.GetItemText(first + row, futures.GetColumnIndexById(tickcol::kNature));
    };
    EXPECT_EQ(nature(1), " 多开仓");
    EXPECT_EQ(nature(2), " 空开仓");
    EXPECT_EQ(nature(3), " 空平仓");
    EXPECT_EQ(nature(4), " 多平仓");
    futures.destroy();
}

TEST(RequestPacket, ResetClearsTheHeaderFieldsButTheIndexAndTheCode)
{
    std::vector<std::uint8_t> b(28, 0xAB);
    b[2] = 5;
    RequestPacket packet(b.data(), b.size());
    ASSERT_TRUE(packet.Reset());
    EXPECT_EQ(pkt::U16(b.data(), 0), 0);
    EXPECT_EQ(b[2], 5);
    EXPECT_EQ(b[3], 0);
    EXPECT_EQ(pkt::Get<std::uint32_t>(b.data(), 4), 0u);
    EXPECT_EQ(b[8], 0xAB);
    EXPECT_EQ(b[15], 0xAB);
    EXPECT_EQ(pkt::U16(b.data(), 16), 0);
    EXPECT_EQ(pkt::U16(b.data(), 18), 0);
    EXPECT_EQ(b[20], 0xAB);
    std::vector<std::uint8_t> shortPacket(12, 0xAB);
    EXPECT_FALSE(RequestPacket(shortPacket.data(), shortPacket.size()).Reset());
    EXPECT_EQ(shortPacket[0], 0xAB);
}

TEST(RequestPacket, InitAlsoClearsTheCodeAndTheEightBytesAfterTheHeader)
{
    std::vector<std::uint8_t> b(30, 0xAB);
    b[2] = 5;
    ASSERT_TRUE(RequestPacket(b.data(), b.size()).Init());
    EXPECT_EQ(b[2], 5);
    for (std::size_t i : {0u, 3u, 8u, 15u, 16u, 19u, 20u, 27u}) EXPECT_EQ(b[i], 0) << i;
    EXPECT_EQ(b[28], 0xAB);
    // Without room after the header only the header is cleared.
    std::vector<std::uint8_t> head(24, 0xAB);
    ASSERT_TRUE(RequestPacket(head.data(), head.size()).Init());
    EXPECT_EQ(head[8], 0);
    EXPECT_EQ(head[20], 0xAB);
}

} // namespace
