// Trade statistics of a stock and of a run, the parameter text of a run and the ranking of runs.
#include "ExchFixture.h"

namespace formulatest {
namespace {

using formula::TDealFlowItem;
using formula::TDealFlowStock;

class ExchStatisticsTest : public ExchTest {
protected:
    void TearDown() override
    {
        formula::CountForcedClose = 1;
        formula::InitialCapital = 100000.0;
        ExchTest::TearDown();
    }
    static void Deal(TDealFlowStock& flow, int16_t type, double price, int32_t volume, double profit, int periods = 0)
    {
        TDealFlowItem d;
        d.type = type;
        d.date = 20240102;
        d.price = price;
        d.volume = volume;
        d.profit = profit;
        d.periods = periods;
        flow.deals.push_back(d);
    }
    // A purchase and a close per profit.
    static TDealFlowStock Trades(const std::vector<double>& profits)
    {
        TDealFlowStock flow;
        flow.barCount = 250;
        for (double p : profits) {
            Deal(flow, formula::kDealBuy, 10, 100, 0);
            Deal(flow, formula::kDealCloseAfter, 10, 100, p);
        }
        return flow;
    }
};

TEST_F(ExchStatisticsTest, StreaksWinsAndLossesCountTheClosedTrades)
{
    auto r = formula::ComputeStockResult(Trades({5, 5, -3, 4, 4, 4}));
    EXPECT_EQ(r->tradeCount, 6);
    EXPECT_EQ(r->maxWinStreak, 3);
    EXPECT_EQ(r->maxLossStreak, 1);
    EXPECT_EQ(r->winCount, 5);
    EXPECT_DOUBLE_EQ(r->netProfit, 19);
    EXPECT_DOUBLE_EQ(r->maxLoss, -3);

    auto zero = formula::ComputeStockResult(Trades({0}));
    EXPECT_EQ(zero->lossCount, 1);
    EXPECT_EQ(zero->winCount, 0);
    EXPECT_EQ(zero->maxLossStreak, 1);
}

TEST_F(ExchStatisticsTest, AHalfYearDoublesTheAnnualReturn)
{
    TDealFlowStock flow = Trades({100});
    flow.barCount = 125;
    auto r = formula::ComputeStockResult(flow);
    ASSERT_NE(r->profitRate, 0);
    EXPECT_DOUBLE_EQ(r->annualReturn, 2 * r->profitRate);
    EXPECT_EQ(r->periodCount, 125);
}

TEST_F(ExchStatisticsTest, AnOpenPositionLeftOutOfTheStatisticsAddsNeitherATradeNorItsCost)
{
    TDealFlowStock flow = Trades({50});
    Deal(flow, formula::kDealBuy, 10, 200, 0);
    Deal(flow, formula::kDealForcedClose, 11, 200, 190);
    formula::InitialCapital = 10000;

    formula::CountForcedClose = 0;
    auto kept = formula::ComputeStockResult(flow);
    EXPECT_EQ(kept->tradeCount, 1);
    EXPECT_DOUBLE_EQ(kept->avgPosition, 1000.0 / 1 * 100 / 10000);

    formula::CountForcedClose = 1;
    auto counted = formula::ComputeStockResult(flow);
    EXPECT_EQ(counted->tradeCount, 2);
    EXPECT_DOUBLE_EQ(counted->avgPosition, 3000.0 / 2 * 100 / 10000);
}

TEST_F(ExchStatisticsTest, TheSummaryWeighsWinRatesByTradesAndCountsTheStocks)
{
    formula::TExchCaclResult run;
    const int trades[] = {2, 0, 3};
    const double rates[] = {50, 0, 100};
    for (int i = 0; i < 3; ++i) {
        auto r = std::make_unique<formula::TCaclOneStockResult>();
        r->tradeCount = trades[i];
        r->winRate = rates[i];
        r->profitRate = 3 * (i + 1);
        r->startDate = 20240105 - i;
        r->endDate = 20241201 + i;
        run.stockResults.push_back(std::move(r));
    }
    run.stockResults.push_back(nullptr);
    EXPECT_EQ(formula::CombineResults(run, 1), 1);
    EXPECT_DOUBLE_EQ(run.summary.winRate, 80);
    EXPECT_EQ(run.summary.tradeCount, 5);
    EXPECT_EQ(run.summary.stockCount, 3);
    EXPECT_DOUBLE_EQ(run.summary.profitRate, 6);
    EXPECT_EQ(run.summary.startDate, 20240103);
    EXPECT_EQ(run.summary.endDate, 20241203);
}

TEST_F(ExchStatisticsTest, RunValuesDropTrailingZerosAndTheFirstOfEqualRunsIsBest)
{
    formula::TExchCaclResult values;
    values.values = {1.5, 2.0};
    EXPECT_EQ(formula::FormatRunValues(&values), "(1.5,2)");
    EXPECT_EQ(formula::FormatRunValues(nullptr), "无参数");
    formula::TExchCaclResult none;
    EXPECT_EQ(formula::FormatRunValues(&none), "无参数");

    formula::CExchCalcMain test;
    const double profit[] = {5, 7, 7, -2000000};
    for (int k = 0; k < 4; ++k) {
        auto run = std::make_unique<formula::TExchCaclResult>();
        run->key = k;
        run->summary.profitRate = profit[k];
        test.AddRun(std::move(run));
    }
    ASSERT_TRUE(test.BestRun(1));
    EXPECT_EQ(test.BestRun(1)->key, 1);
    EXPECT_EQ(test.BestRun(0)->key, 3);
    EXPECT_EQ(test.CompareRuns(1, 2, 1), 0);
    EXPECT_EQ(test.CompareRuns(0, 1, 1), -1);
    EXPECT_EQ(test.CompareRuns(9, 1, 1), 1);
    EXPECT_EQ(test.CompareRuns(1, 9, 1), -1);
}

} // namespace
} // namespace formulatest
