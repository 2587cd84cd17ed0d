// The quote grid's ranking parameters, sort clearing and trading-time helpers.
#include "tests/quote/GridTableTestSupport.h"

#include "common/DateHelpers.h"
#include "quote/TradingMinutes.h"

#include <cstring>

namespace kt_grid_table_sort_local {

using gridtabletest::GridTableFixture;

class KtGridTableSortTest : public GridTableFixture {
protected:
    void SetUp() override
    {
        GridTableFixture::SetUp();
        grid.layout = {quotecol::kName, quotecol::kCode, quotecol::kPrice, quotecol::kChange};
        ShowShares(5);
        grid.Setup();
    }
};

TEST_F(KtGridTableSortTest, RankingParametersFollowTheSourceClass)
{
    const struct {
        std::uint32_t classBits;
        std::uint16_t market;
        std::int16_t column;
        bool ok;
        std::int32_t count;
        std::int16_t rankMarket;
        std::uint32_t classAfter;
    } cases[] = {
        {0x100, 0x1101, 10122, true, 5, 0x1101, 0x100},
        {0x100, 0x1101, 10124, true, 5, 0x1101, 0x100},
        {0x100, 0x1101, 10049, true, 0, 0x1101, 0x100},
        {0x400, 0x1200, 10122, true, 5, 0x1200, 0x400},
        {0x10200, 0x1101, 10049, true, 5, 0x0800, 0x10300},
        {0x500, 0x1101, 10049, false, 0, -1, 0x500},
    };
    for (const auto& c : cases) {
        RequestInfo record;
        record.second = static_cast<std::int32_t>(c.classBits);
        record.market = c.market;
        std::int32_t count = 99;
        std::int16_t market = 99;
        EXPECT_EQ(grid.GetSortRequest(&record, c.column, &count, &market), c.ok) << std::hex << c.classBits;
        EXPECT_EQ(count, c.count) << std::hex << c.classBits;
        EXPECT_EQ(market, c.rankMarket) << std::hex << c.classBits;
        EXPECT_EQ(RequestClassBits(record), c.classAfter) << std::hex << c.classBits;
    }
    EXPECT_FALSE(grid.GetSortRequest(nullptr, 10049, nullptr, nullptr));
}

TEST_F(KtGridTableSortTest, ABlockBecomesAListAndThenCountsItsRequestList)
{
    RequestInfo& record = grid.requestInfo;
    SetRequestClassBits(record, kSourceBlock);
    std::int32_t count = 0;
    std::int16_t market = 0;
    ASSERT_TRUE(grid.GetSortRequest(&record, 10049, &count, &market));
    EXPECT_EQ(RequestSourceClass(record), kSourceCodeList);
    EXPECT_EQ(count, 5);
    grid.requestStocks = {nullptr, Share(0), Share(1)};
    ASSERT_TRUE(grid.GetSortRequest(&record, 10049, &count, &market));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(market, 0x0800);
}

TEST_F(KtGridTableSortTest, OtherMarketRankingsOfferNoSortableColumn)
{
    grid.requestInfo.second = 0x100;
    grid.requestInfo.market = 0x3100;
    EXPECT_FALSE(grid.IsColumnSortable(0, 2));
    grid.requestInfo.market = 0x1101;
    EXPECT_EQ(grid.IsColumnSortable(0, 2), grid.CKtGridCtrl::IsColumnSortable(0, 2));
}

TEST_F(KtGridTableSortTest, EscOnAnUnsortedGridGoesOn)
{
    grid.sorting.column = -1;
    EXPECT_FALSE(grid.ClearSortColumn());
    EXPECT_EQ(grid.sendRequests, 0);
    EXPECT_EQ(grid.openRequests, 0);
}

TEST_F(KtGridTableSortTest, ClearingASortRequestsTheRowsInCodeOrderOnce)
{
    grid.requestInfo.market = 0x1101;
    std::memcpy(grid.requestInfo.code, "600003", 6);
    const RequestInfo stored = grid.requestInfo;
    grid.sorting.column = 2;
    grid.sortFieldId = 10049;
    EXPECT_TRUE(grid.ClearSortColumn());
    EXPECT_EQ(grid.sendRequests, 1);
    EXPECT_EQ(grid.sentSortColumn, grid.LookupColumnIndex(quotecol::kCode));
    EXPECT_EQ(grid.openRequests, 1);
    EXPECT_TRUE(grid.openForced);
    EXPECT_EQ(std::memcmp(&grid.requestInfo, &stored, sizeof stored), 0);
    EXPECT_EQ(grid.sorting.column, -1);
    EXPECT_EQ(grid.sortFieldId, -1);
    EXPECT_TRUE(grid.sorting.ascending);
}

TEST_F(KtGridTableSortTest, MinuteIndexesMapToTradingTimes)
{
    std::int16_t minutes = 0, start = 0, end = 0;
    std::int64_t open = 0, second = 0;
    ASSERT_TRUE(GetTradingSegments(Share(0), &minutes, &start, &end, &open, &second));
    EXPECT_EQ(minutes, 121);
    EXPECT_EQ(start, 570);
    EXPECT_EQ(end, 781);
    EXPECT_EQ(open, MarketTimeFromParts(2005, 12, 15, 9, 30, 0));
    EXPECT_EQ(second, MarketTimeFromParts(2005, 12, 15, 13, 1, 0));
    const struct {
        int index;
        const char* text;
    } cases[] = {{0, "09:30"}, {120, "11:30"}, {121, "13:01"}, {122, "13:02"}};
    for (const auto& c : cases) {
        std::string text;
        FormatMinuteTime(text, c.index, minutes, end, start);
        EXPECT_EQ(text, c.text) << c.index;
    }
    EXPECT_FALSE(GetTradingSegments(nullptr, &minutes, &start, &end, &open, &second));
    StockUserInfo stray;
    stray.key = CodeInfo(0x7100, "123456");
    EXPECT_FALSE(GetTradingSegments(&stray, &minutes, &start, &end, &open, &second));
}

TEST_F(KtGridTableSortTest, InfoMarksRefreshOnlyTheMarkColumn)
{
    grid.layout = {quotecol::kInfoMark, quotecol::kName, quotecol::kPrice};
    grid.Setup(kTableColumns);
    grid.pageTable.pageRows = 5;
    PAGEINFO page{1, 5};
    grid.RefreshInfoMarks(&page);
    EXPECT_EQ(grid.GetRowCount(), 6);
    EXPECT_EQ(grid.GetItemText(1, 0), " ");
    EXPECT_EQ(grid.GetItemText(1, 1), "");

    grid.layout = {quotecol::kName, quotecol::kPrice};
    grid.Setup(kTableColumns);
    PAGEINFO three{1, 3};
    grid.RefreshInfoMarks(&three);
    EXPECT_EQ(grid.GetRowCount(), 4);
}

} // namespace kt_grid_table_sort_local
