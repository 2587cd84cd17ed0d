// The result lists: run rows, stock rows with the whole-market summary and deal rows by date.
#include "ExchFixture.h"

#include "formula/tradetest/ExchResultLists.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ListView.h"

namespace formulatest {
namespace {

class ExchResultListsTest : public ExchTest {
protected:
    void SetUp() override
    {
        ExchTest::SetUp();
        ASSERT_TRUE(list.create(plat::WS_CHILD | plat::WS_VISIBLE | plat::LVS_REPORT, {0, 0, 400, 200}, *host, 100));
    }
    std::vector<std::string> Row(int row) const
    {
        std::vector<std::string> cells;
        for (int c = 0; c < list.columnCount(); ++c)
            cells.push_back(list.getItemText(row, c));
        return cells;
    }
    plat::ListView list;
};

TEST_F(ExchResultListsTest, RunRowsShowTheParametersAndTheFiveColumns)
{
    formula::CExchCalcMain test;
    auto run = std::make_unique<formula::TExchCaclResult>();
    run->key = 3;
    run->values = {1.5, 2};
    run->summary.profitRate = 12.345;
    run->summary.annualReturn = -1;
    run->summary.winRate = 50;
    run->summary.tradeCount = 4;
    run->summary.successRate = 25;
    run->summary.netProfit = -0.5;
    test.AddRun(std::move(run));
    formula::SetupRunColumns(list);
    formula::SetupRunColumns(list); // a second setup starts afresh
    ASSERT_EQ(list.columnCount(), 6);
    EXPECT_EQ(list.getColumnText(0), "参数");
    EXPECT_EQ(formula::FillRunList(list, test), 1);
    ASSERT_EQ(list.getItemCount(), 1);
    EXPECT_EQ(Row(0), (std::vector<std::string>{"(1.5,2)", "12.35%", "-1.00%", "50.00%", "4次", "25.00%"}));
    EXPECT_EQ(list.getItemData(0), 3u);
}

TEST_F(ExchResultListsTest, StockRowsStartWithTheWholeMarketAndDealsOfAllFlowsGoByDate)
{
    formula::TExchCaclResult run;
    auto stock = std::make_unique<formula::TCaclOneStockResult>();
    stock->code = CodeInfo(0x1101, "600000");
    run.stockResults.push_back(std::move(stock));
    formula::CombineResults(run, 1);
    formula::SetupStockColumns(list);
    formula::FillStockResults(list, run);
    ASSERT_EQ(list.getItemCount(), 2);
    EXPECT_EQ(list.getItemText(0, 0), "全市场");
    EXPECT_EQ(list.getItemText(1, 0), "600000");

    std::vector<std::unique_ptr<formula::TDealFlowStock>> flows;
    for (const auto& [code, dates] : std::vector<std::pair<std::string, std::vector<int32_t>>>{
             {"600000", {20240103, 20240110}}, {"000001", {20240105, 20240108}}}) {
        auto flow = std::make_unique<formula::TDealFlowStock>();
        flow->name = code == "600000" ? "甲" : "乙";
        flow->code = CodeInfo(code == "600000" ? 0x1101 : 0x1201, code);
        for (size_t i = 0; i < dates.size(); ++i) {
            formula::TDealFlowItem d;
            d.type = i == 0 ? formula::kDealBuy : formula::kDealStopLoss;
            d.date = dates[i];
            d.price = 10.5;
            d.volume = 300;
            d.profit = -12.25;
            flow->deals.push_back(d);
        }
        flows.push_back(std::move(flow));
    }
    formula::SetupDealColumns(list);
    formula::FillDeals(list, flows, -1);
    ASSERT_EQ(list.getItemCount(), 4);
    std::vector<std::string> dates;
    for (int r = 0; r < 4; ++r)
        dates.push_back(list.getItemText(r, 0));
    EXPECT_EQ(dates, (std::vector<std::string>{"20240103", "20240105", "20240108", "20240110"}));
    // The 股票代码 column shows the code, not the name.
    EXPECT_EQ(Row(0), (std::vector<std::string>{"20240103", "600000", "买入", "10.50", "300", ""}));
    EXPECT_EQ(Row(3), (std::vector<std::string>{"20240110", "600000", "止损", "10.50", "300", "-12.25"}));
    formula::FillDeals(list, flows, 1);
    ASSERT_EQ(list.getItemCount(), 2);
    EXPECT_EQ(list.getItemText(0, 1), "000001");
    EXPECT_EQ(list.getSelectionMark(), 0);
}

} // namespace
} // namespace formulatest
