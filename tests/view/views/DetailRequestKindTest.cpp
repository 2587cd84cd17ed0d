// The kind a trade-detail or price-table request takes from a page's code record.
#include "view/views/DetailRequestKind.h"

#include "formula/data/FormulaParamInfo.h"

#include <gtest/gtest.h>

namespace detailrequestkindtest_local {

constexpr std::uint16_t kIndexMarket = 0x1100;  // an index of a mainland exchange
constexpr std::uint16_t kStockMarket = 0x1101;

} // namespace detailrequestkindtest_local

TEST(DetailRequestKind, TheKindFollowsTheDetailAndTheInstrument)
{
    using detailrequestkindtest_local::kIndexMarket;
    using detailrequestkindtest_local::kStockMarket;
    struct Case {
        std::uint16_t market;
        int kind;
        int detail;
        int expected;
    };
    const Case cases[] = {
        // Price table.
        {kIndexMarket, 5, kDetailKindPriceTable, 103},
        {kStockMarket, 5, kDetailKindPriceTable, 98},
        // Trade detail: the K-line and detail kinds keep 101.
        {kStockMarket, 36, kDetailKindTradeDetail, 101},
        {kStockMarket, 105, kDetailKindTradeDetail, 101},
        {kIndexMarket, 101, kDetailKindTradeDetail, 101},
        {kIndexMarket, 5, kDetailKindTradeDetail, 102},
        {kStockMarket, 5, kDetailKindTradeDetail, 97},
        // Another value: a detail kind that fits the instrument stays.
        {kIndexMarket, 101, 0, 101},
        {kIndexMarket, 102, 0, 102},
        {kIndexMarket, 103, 0, 103},
        {kIndexMarket, 98, 0, 103},
        {kIndexMarket, 97, 0, 102},
        {kStockMarket, 97, 0, 97},
        {kStockMarket, 99, 0, 99},
        {kStockMarket, 101, 0, 101},
        {kStockMarket, 104, 0, 104},
        {kStockMarket, 103, 0, 98},
        {kStockMarket, 102, 0, 97},
        {kStockMarket, 5, 0, 97},
    };
    for (const Case& c : cases) {
        formula::FormulaParamInfo record;
        record.market = c.market;
        record.first = c.kind;
        EXPECT_TRUE(SetDetailRequestKind(&record, c.detail)) << c.market << " " << c.kind << " " << c.detail;
        EXPECT_EQ(int(record.first), c.expected) << c.market << " " << c.kind << " " << c.detail;
    }
}

TEST(DetailRequestKind, NoRecordAndTheRatioKindAreLeftAlone)
{
    EXPECT_FALSE(SetDetailRequestKind(nullptr, kDetailKindTradeDetail));
    formula::FormulaParamInfo record;
    record.market = detailrequestkindtest_local::kStockMarket;
    record.first = 144;
    EXPECT_FALSE(SetDetailRequestKind(&record, kDetailKindPriceTable));
    EXPECT_EQ(int(record.first), 144);
}
