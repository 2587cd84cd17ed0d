#include "tests/frame/GridChildFrameFixture.h"
#include "tests/quote/detail/DetailTestSupport.h"

#include "common/instruments/RealTimeRecord.h"
#include "quote/detail/GridSpread.h"

using namespace detailtest;

namespace {

class GridSpreadTest : public gridtabletest::ChildFrameFixture {
protected:
    void SetUp() override
    {
        gridtabletest::ChildFrameFixture::SetUp();
        const RequestInfo record = Record(98, 0x1101, "600000");
        table.SetRequestInfo(&record);
        table.Create(plat::Rect{0, 0, 400, 300}, &host, 1401);
        GridTableInfo info;
        info.flags = kTableColumns;
        table.SetupTable(&info);
    }
    void TearDown() override
    {
        table.destroy();
        gridtabletest::ChildFrameFixture::TearDown();
    }
    CodeInfo Code() const { return CodeInfo(0x1101, "600000"); }
    void Answer(const std::vector<StockTick>& ticks)
    {
        Event e(TickAnswer(table.GetOwnerWord(), Code(), ticks));
        table.OnAnswerPacket(e.get());
    }
    // A quote push of the stock: latest price, cumulative volume, best bid and ask.
    void Push(std::int32_t price, std::uint32_t volume, std::int32_t bid, std::int32_t ask)
    {
        auto b = StockQuotePush(Code(), price, volume, bid, ask);
        Event e(std::move(b));
        table.OnAnswerPacket(e.get());
    }
    std::vector<std::int32_t> Prices() const
    {
        std::vector<std::int32_t> out;
        for (const PriceLevel* l : table.GetLevels()) out.push_back(l->price);
        return out;
    }
    CGridSpread table;
};

TEST_F(GridSpreadTest, TicksAtTwoPricesGiveTwoLevelsHighestFirst)
{
    Answer({Tick(1, 1000, 100, 995, 1005), Tick(2, 1005, 200, 1000, 1005), Tick(3, 1000, 300, 1000, 1005)});
    EXPECT_EQ(Prices(), (std::vector<std::int32_t>{1005, 1000}));
    EXPECT_EQ(table.GetLevels()[0]->volume, 100);
    EXPECT_EQ(table.GetLevels()[1]->volume, 200);
    EXPECT_EQ(table.GetRowCount(), table.GetFixedRowCount() + 2);
}

TEST_F(GridSpreadTest, AVolumeMidwayIsHalvedForTicksAndGivesTheOddUnitToOuterForPushes)
{
    Answer({Tick(1, 1000, 101, 995, 1005)});
    ASSERT_EQ(table.GetLevels().size(), 1u);
    EXPECT_EQ(table.GetLevels()[0]->inner, 50);
    EXPECT_EQ(table.GetLevels()[0]->outer, 50);
    Push(1000, 202, 995, 1005);
    EXPECT_EQ(table.GetLevels()[0]->inner, 100);
    EXPECT_EQ(table.GetLevels()[0]->outer, 101);
    EXPECT_EQ(table.GetLevels()[0]->volume, 202);
    // A new price without volume changes nothing.
    Push(990, 202, 985, 995);
    EXPECT_EQ(table.GetLevels().size(), 1u);
}

TEST_F(GridSpreadTest, APushAfterASortUpdatesItsLevelAndAddsNone)
{
    Answer({Tick(1, 1000, 300, 995, 1005), Tick(2, 1005, 400, 1000, 1005), Tick(3, 990, 900, 985, 995)});
    table.OnFixedRowClick(CCellID(0, table.GetColumnIndexById(spreadcol::kVolume)), -1);
    EXPECT_EQ(Prices(), (std::vector<std::int32_t>{1005, 1000, 990}));
    Push(1005, 1400, 1000, 1005);
    ASSERT_EQ(table.GetLevels().size(), 3u);
    EXPECT_EQ(Prices(), (std::vector<std::int32_t>{1000, 990, 1005}));
    EXPECT_EQ(table.GetLevels()[2]->volume, 600);
    // A new price is still placed by price in the store and shown in the sort.
    Push(1010, 1450, 1005, 1010);
    EXPECT_EQ(Prices(), (std::vector<std::int32_t>{1010, 1000, 990, 1005}));
}

TEST_F(GridSpreadTest, AClickOnTheShareHeaderNeitherSortsNorFlips)
{
    Answer({Tick(1, 1000, 300, 995, 1005), Tick(2, 1005, 400, 1000, 1005), Tick(3, 990, 900, 985, 995)});
    const int share = table.GetColumnIndexById(spreadcol::kShare);
    ASSERT_GE(share, 0);
    table.OnFixedRowClick(CCellID(0, share), -1);
    EXPECT_EQ(Prices(), (std::vector<std::int32_t>{1005, 1000, 990}));
    table.OnFixedRowClick(CCellID(0, table.GetColumnIndexById(spreadcol::kVolume)), -1);
    const std::vector<std::int32_t> byVolume = Prices();
    table.OnFixedRowClick(CCellID(0, share), -1);
    table.OnFixedRowClick(CCellID(0, share), -1);
    EXPECT_EQ(Prices(), byVolume);
}

TEST_F(GridSpreadTest, TheShareColumnReachesTheRightEdgeAndNoCellTakesTheFocus)
{
    Answer({Tick(1, 1000, 100, 995, 1005)});
    table.setWindowPos(0, 0, 0, 520, 300, plat::SWP_NOZORDER);
    plat::Rect rect;
    table.GetGridRect(&rect);
    int total = 0;
    for (int col = 0; col < table.GetColumnCount(); ++col) total += table.sizes.GetColumnWidth(col);
    EXPECT_EQ(total, rect.width() - 2);
    for (int col = 0; col < table.GetColumnCount(); ++col) EXPECT_FALSE(table.CanSelectCell(1, col));
}

TEST_F(GridSpreadTest, TheShareCellDrawsTheInnerPartInTheFallColourAGapThenTheOuterPart)
{
    gridtest::ColourOverride fall(gridpaint::kFall, 0x00AA00);
    gridtest::ColourOverride rise(gridpaint::kRise, 0x0000CC);
    // 1005: inner 300 (at the bid), outer 100 (at the ask); 1000: inner 100.
    Answer({Tick(1, 1005, 30000, 1005, 1010), Tick(2, 1005, 40000, 1000, 1005), Tick(3, 1000, 50000, 1000, 1005)});
    ASSERT_EQ(table.GetLevels().size(), 2u);
    ASSERT_EQ(table.GetLevels()[0]->inner, 30000);
    ASSERT_EQ(table.GetLevels()[0]->outer, 10000);
    const int row = table.GetFixedRowCount();
    const int col = table.GetColumnIndexById(spreadcol::kShare);
    plat::Rect cell;
    ASSERT_TRUE(table.geometry.GetCellClientRect(row, col, &cell));
    gridtest::PaintNow(table);
    const SplitBarGeometry g = CGridSpread::GetSplitBarGeometry(cell.width(), 300, 100, 100, 400);
    ASSERT_EQ(g.innerLength, (cell.width() - 55) * 3 / 4);
    const int y = (cell.top + cell.bottom) / 2;
    EXPECT_EQ(gridtest::BackBufferPixel(table, cell.left + 1, y), 0x00AA00u);
    EXPECT_EQ(gridtest::BackBufferPixel(table, cell.left + g.innerLength - 1, y), 0x00AA00u);
    EXPECT_NE(gridtest::BackBufferPixel(table, cell.left + g.innerLength, y), 0x00AA00u);
    EXPECT_NE(gridtest::BackBufferPixel(table, cell.left + g.innerLength + 1, y), 0x0000CCu);
    EXPECT_EQ(gridtest::BackBufferPixel(table, cell.left + g.outerStart, y), 0x0000CCu);
    EXPECT_EQ(gridtest::BackBufferPixel(table, cell.left + g.outerStart + g.outerLength - 1, y), 0x0000CCu);
}

TEST_F(GridSpreadTest, FuturesPricesCompareWithTheReferenceOfTheirOwnPushedRecord)
{
    instrtest::WireType contracts{"合约", 0x4101, 1, 0};
    ASSERT_NE(instrtest::Load(instrtest::WireMarket("期货", 0x4100, 20051215, 1, {contracts},
                                                    {{"铜", 0x4101, "CU01", 50000, 0}})),
              nullptr);
    CGridSpread futures;
    const RequestInfo record = Record(98, 0x4101, "CU01");
    futures.SetRequestInfo(&record);
    futures.Create(plat::Rect{0, 0, 400, 300}, &host, 1402);
    GridTableInfo info;
    info.flags = kTableColumns;
    futures.SetupTable(&info);
    EXPECT_EQ(futures.GetFuturesReference(), 0);
    const CodeInfo code(0x4101, "CU01");
    auto push = [&](std::size_t bodyBytes) {
        auto b = Header(kReplyQuotePush, 0, code, 32 + 96);
        pkt::Put<std::int32_t>(b.data(), 16, 1);
        code.toBytes(b.data() + 20);
        std::uint8_t* body = b.data() + 20 + 32;
        pkt::Put<std::int32_t>(body, kBodyLast, 50100);
        pkt::Put<std::uint32_t>(body, kBodyTotalVolume, 10);
        pkt::Put<std::int32_t>(body, 40, 50200);
        b.resize(20 + 32 + bodyBytes);
        Event e(std::move(b));
        futures.OnAnswerPacket(e.get());
    };
    // A record cut before its end is not read at all.
    push(40);
    EXPECT_EQ(futures.GetFuturesReference(), 0);
    push(96);
    EXPECT_EQ(futures.GetFuturesReference(), 50200);
    ASSERT_EQ(futures.GetLevels().size(), 1u);
    // 50100 lies below the reference: the fall marker.
    const std::string price = futures.GetItemText(futures.GetFixedRowCount(), futures.GetColumnIndexById(spreadcol::kPrice));
    EXPECT_EQ(price.substr(0, 1), "-") << price;
    futures.destroy();
}

TEST(GridSpreadBar, TheSplitBarKeepsRoomForItsTextAndFallsBackToNoBar)
{
    // Inner 300 and outer 100 of the largest level: three quarters fall colour, a gap, then rise.
    SplitBarGeometry g = CGridSpread::GetSplitBarGeometry(255, 300, 100, 0, 400);
    EXPECT_EQ(g.innerLength, 150);
    EXPECT_EQ(g.outerStart, 152);
    EXPECT_EQ(g.outerLength, 50);
    EXPECT_EQ(g.textStart, 207);
    // Every level of one volume, or a row below the smallest: the text 5 pixels in, no bar.
    g = CGridSpread::GetSplitBarGeometry(255, 300, 100, 400, 400);
    EXPECT_EQ(g.innerLength + g.outerLength, 0);
    EXPECT_EQ(g.textStart, 5);
    g = CGridSpread::GetSplitBarGeometry(255, 10, 10, 400, 800);
    EXPECT_EQ(g.textStart, 5);
}

} // namespace
