// The close rules, the buy amounts, the whole-market walk and a run without a main window.
#include "ExchFixture.h"

#include <cmath>

namespace formulatest {
namespace {

class ExchRulesTest : public ExchTest {};

TEST_F(ExchRulesTest, TheFirstCloseRuleThatFiresGivesItsType)
{
    struct Case {
        const char* what;
        formula::TExchSell sell;
        std::vector<std::pair<double, int>> buys; // price and periods held of the open purchases
        std::vector<int32_t> closes;
        std::vector<double> exitLine;
        int expected;
    };
    auto sell = [](auto set) {
        formula::TExchSell s;
        s.closeAfterOn = 0;
        set(s);
        return s;
    };
    const std::vector<Case> cases = {
        {"after the periods",
         sell([](auto& s) { s.closeAfterOn = 1, s.closeAfterPeriods = 3; }),
         {{10, 3}},
         {1000},
         {},
         1},
        {"before the periods",
         sell([](auto& s) { s.closeAfterOn = 1, s.closeAfterPeriods = 3; }),
         {{10, 2}},
         {1000},
         {},
         -1},
        {"take profit", sell([](auto& s) { s.takeProfitOn = 1; }), {{10, 1}}, {1120}, {}, 5},
        {"take profit not yet", sell([](auto& s) { s.takeProfitOn = 1; }), {{10, 1}}, {1100}, {}, -1},
        {"take profit from the newer price",
         sell([](auto& s) { s.takeProfitOn = 1; }),
         {{10, 2}, {11, 1}},
         {1150},
         {},
         -1},
        {"stop loss", sell([](auto& s) { s.stopLossOn = 1; }), {{10, 1}}, {950}, {}, 4},
        {"stop loss not yet", sell([](auto& s) { s.stopLossOn = 1; }), {{10, 1}}, {970}, {}, -1},
        // Limits of 0 and below: a flat price or a small fall is a profit, a rise a loss.
        {"take profit at a limit below 0 on a fall",
         sell([](auto& s) { s.takeProfitOn = 1, s.takeProfitPercent = -5; }),
         {{10, 1}},
         {990},
         {},
         5},
        {"take profit at a limit of 0 on a flat price",
         sell([](auto& s) { s.takeProfitOn = 1, s.takeProfitPercent = 0; }),
         {{10, 1}},
         {1000},
         {},
         -1},
        {"stop loss at a limit below 0 on a rise",
         sell([](auto& s) { s.stopLossOn = 1, s.stopLossPercent = -5; }),
         {{10, 1}},
         {1010},
         {},
         4},
        {"stop loss at a limit below 0 on a larger rise",
         sell([](auto& s) { s.stopLossOn = 1, s.stopLossPercent = -5; }),
         {{10, 1}},
         {1100},
         {},
         -1},
        {"drawdown from the highest close held",
         sell([](auto& s) { s.drawdownOn = 1; }),
         {{10, 3}},
         {1000, 1050, 1000, 990},
         {},
         6},
        {"drawdown held too long",
         sell([](auto& s) {
             s.drawdownOn = 1;
             s.drawdownPeriods = 2;
         }),
         {{10, 3}},
         {1000, 1050, 1000, 990},
         {},
         -1},
        {"sideways at exactly its periods",
         sell([](auto& s) {
             s.sidewaysOn = 1;
             s.sidewaysPeriods = 2;
         }),
         {{10, 2}},
         {1000, 1020},
         {},
         7},
        {"sideways before its periods",
         sell([](auto& s) {
             s.sidewaysOn = 1;
             s.sidewaysPeriods = 3;
         }),
         {{10, 2}},
         {1000, 1020},
         {},
         -1},
        {"the formula's sell signal", sell([](auto&) {}), {{10, 1}}, {1000}, {1}, 3},
        {"nothing held",
         sell([](auto& s) {
             s.closeAfterOn = 1;
             s.drawdownOn = 1;
         }),
         {},
         {1000},
         {},
         -1},
    };
    formula::CExchCalcMain test;
    test.SetFormula(AddTestFormula("SYS", 4));
    for (const Case& c : cases) {
        test.ApplySettings(&c.sell);
        formula::TDealFlowStock flow;
        for (const auto& [price, periods] : c.buys) {
            formula::TDealFlowItem d;
            d.type = formula::kDealBuy;
            d.price = price;
            d.volume = 100;
            d.periods = periods;
            flow.deals.push_back(d);
        }
        ScriptedStock s;
        s.closes = c.closes;
        s.line.assign(c.closes.size(), 0);
        s.line1.assign(c.closes.size(), 0);
        if (!c.exitLine.empty())
            s.line1.back() = c.exitLine.back();
        const int last = static_cast<int>(c.closes.size()) - 1;
        EXPECT_EQ(test.CheckClose(&flow, MakeData(s), last), c.expected) << c.what;
    }
}

// The profit and loss limits fire exactly where the change's quotient in doubles passes them,
// also a hair from the limit: purchase prices whose change is the limit, a few steps of a double
// either side and a spread around it, over several closes, price divisors and limits.
TEST_F(ExchRulesTest, AProfitOrLossLimitFiresExactlyWhereTheChangeInDoublesPassesIt)
{
    struct Limit {
        bool profit;
        float percent;
    };
    const Limit limits[] = {{true, 10}, {true, 0}, {true, -5}, {true, 3.3f},
                            {false, 4}, {false, 0}, {false, -5}, {false, 7.7f}};
    const int32_t divisors[] = {1, 3, 100, 1000};
    const int32_t closes[] = {1, 7, 999, 1000, 1234567, 2000000000};
    formula::CExchCalcMain test;
    test.SetFormula(AddTestFormula("SYS", 4));
    int checked = 0, fired = 0;
    for (const Limit& l : limits) {
        formula::TExchSell sell;
        sell.closeAfterOn = 0;
        (l.profit ? sell.takeProfitOn : sell.stopLossOn) = 1;
        (l.profit ? sell.takeProfitPercent : sell.stopLossPercent) = l.percent;
        test.ApplySettings(&sell);
        // As the rule reads the limit.
        const double limit = l.profit ? sell.takeProfitPercent * 0.01 : -sell.stopLossPercent * 0.01;
        for (const int32_t divisor : divisors) {
            for (const int32_t close : closes) {
                const double c = close / double(divisor);
                const double tie = c - limit * c;
                std::vector<double> prices = {c, c / 2, c * 2, tie * (1 + 1e-6), tie * (1 - 1e-6),
                                              tie * (1 + 1e-9), tie * (1 - 1e-9), tie * (1 + 1e-12), tie * (1 - 1e-12)};
                for (double up = tie, down = tie, k = 0; k < 4; ++k) {
                    prices.push_back(up);
                    prices.push_back(down);
                    up = std::nextafter(up, 1e300);
                    down = std::nextafter(down, -1e300);
                }
                for (const double b : prices) {
                    formula::TDealFlowStock flow;
                    formula::TDealFlowItem d;
                    d.type = formula::kDealBuy;
                    d.price = b;
                    d.volume = 100;
                    d.periods = 1;
                    flow.deals.push_back(d);
                    ScriptedStock s;
                    s.closes = {close};
                    s.line = {0};
                    s.line1 = {0};
                    formula::ExchStockData data = MakeData(s);
                    data.divisor = divisor;
                    const double change = (c - b) / c;
                    const int expected = l.profit ? (change > limit ? 5 : -1) : (change < limit ? 4 : -1);
                    EXPECT_EQ(test.CheckClose(&flow, data, 0), expected)
                        << (l.profit ? "profit " : "loss ") << l.percent << "% close " << close << "/" << divisor
                        << " bought at " << std::hexfloat << b;
                    ++checked;
                    fired += expected != -1;
                }
            }
        }
    }
    // Every limit was met on both sides.
    EXPECT_GT(fired, checked / 4);
    EXPECT_LT(fired, checked * 3 / 4);
}

TEST_F(ExchRulesTest, AFirstPurchaseBuysWholeHandsByTheBuyMode)
{
    struct Case {
        int16_t mode;
        float amount;
        int32_t volume;
    };
    // 100000 yuan less the fee rate leave 99650 to spend at 10 yuan a share.
    const std::vector<Case> cases = {{0, 30, 9900}, {1, 30, 2900},   {2, 30000, 3000},
                                     {2, 99700, 0}, {3, 1234, 1200}, {7, 1, 0}};
    ScriptedStock s;
    s.closes = {1000, 1000};
    s.line = {1, 0};
    StockUserInfo* stock = main.AddStock("600000", "浦发银行", s);
    formula::CExpression* f = AddTestFormula("SYS", 4);
    for (const Case& c : cases) {
        auto test = MakeTest(f, {stock});
        formula::TExchBuy buy = test->Buy();
        buy.buyMode = c.mode;
        buy.buyAmount = c.amount;
        test->ApplySettings(&buy);
        ASSERT_EQ(Run(*test), formula::kRunStopped);
        const auto& flow = *test->GetFlows(-1)->front();
        const int32_t bought = flow.deals.empty() ? 0 : flow.deals.front().volume;
        EXPECT_EQ(bought, c.volume) << "mode " << c.mode << " amount " << c.amount;
    }
}

TEST_F(ExchRulesTest, TheWholeMarketSharesOneCashPoolAndHoldsAtMostItsLimit)
{
    ScriptedStock s;
    s.closes = {1000, 1000, 1200};
    s.line = {1, 0, 0};
    StockUserInfo* a = main.AddStock("600000", "浦发银行", s);
    StockUserInfo* b = main.AddStock("600036", "招商银行", s);
    auto test = MakeTest(AddTestFormula("SYS", 4), {a, b});
    formula::TExchModel model = test->Model();
    model.perStock = 0;
    model.maxHeld = 1;
    model.maxBuyPerBar = 2; // each purchase takes half of the pool
    test->ApplySettings(&model);
    ASSERT_EQ(Run(*test), formula::kRunStopped);
    ASSERT_EQ(LastNotice().first, formula::kExchFinished);
    const auto& flows = *test->GetFlows(-1);
    ASSERT_EQ(flows.size(), 2u);
    ASSERT_EQ(flows[0]->deals.size(), 2u);
    EXPECT_EQ(flows[0]->deals[0].volume, 4900);
    EXPECT_EQ(flows[0]->deals[1].type, formula::kDealForcedClose);
    EXPECT_DOUBLE_EQ(flows[0]->deals[1].price, 12.0);
    EXPECT_TRUE(flows[1]->deals.empty());
    const double profit = flows[0]->deals[1].profit;
    EXPECT_NEAR(formula::SharedCash, 100000 + profit, 1e-6);
    EXPECT_EQ(test->GetSummary(-1)->stockCount, 2);
    EXPECT_EQ(test->GetSummary(-1)->tradeCount, 1);
}

TEST_F(ExchRulesTest, TheWholeMarketBuysAtMostItsStocksPerBarAndNothingBelowOneHand)
{
    struct Case {
        const char* what;
        double capital;
        int32_t buyAll;
        int16_t perBar;
        std::vector<size_t> deals; // per stock
    };
    const std::vector<Case> cases = {
        {"two a bar", 100000, 0, 2, {2, 2, 0}},
        {"no limit a bar", 100000, 1, 2, {2, 2, 2}},
        {"one share affordable, no hand", 150, 1, 1, {0, 0, 0}},
    };
    ScriptedStock s;
    s.closes = {1000, 1000, 1000};
    s.line = {1, 0, 0};
    std::vector<StockUserInfo*> stocks;
    for (int i = 0; i < 3; ++i)
        stocks.push_back(main.AddStock("60000" + std::to_string(i), "股票", s));
    formula::CExpression* f = AddTestFormula("SYS", 4);
    for (const Case& c : cases) {
        auto test = MakeTest(f, stocks);
        formula::TExchModel model = test->Model();
        model.perStock = 0;
        model.initialCapital = c.capital;
        model.buyAll = c.buyAll;
        model.maxBuyPerBar = c.perBar;
        test->ApplySettings(&model);
        formula::TExchBuy buy = test->Buy();
        buy.buyMode = 1;
        buy.buyAmount = 30;
        test->ApplySettings(&buy);
        ASSERT_EQ(Run(*test), formula::kRunStopped) << c.what;
        ASSERT_EQ(LastNotice().first, formula::kExchFinished) << c.what;
        std::vector<size_t> deals;
        for (const auto& flow : *test->GetFlows(-1))
            deals.push_back(flow->deals.size());
        EXPECT_EQ(deals, c.deals) << c.what;
        EXPECT_EQ(test->GetSummary(-1)->signalCount, 3) << c.what;
    }
}

TEST_F(ExchRulesTest, AWholeMarketRunWithoutBarsFailsWith100AndAPerStockOneSucceeds)
{
    formula::CExpression* f = AddTestFormula("SYS", 4);
    for (int perStock : {0, 1}) {
        auto test = MakeTest(f, {});
        formula::TExchModel model = test->Model();
        model.perStock = perStock;
        test->ApplySettings(&model);
        ASSERT_EQ(Run(*test), formula::kRunStopped);
        const auto expected = perStock ? std::pair<plat::WParam, plat::LParam>{formula::kExchFinished, 0}
                                       : std::pair<plat::WParam, plat::LParam>{formula::kExchFailed, formula::kExchNoData};
        EXPECT_EQ(LastNotice(), expected) << perStock;
        EXPECT_EQ(test->GetRunCount(), perStock) << perStock;
    }
}

// Without the main window no instrument's bars can be had: the run says there was no data,
// asks for nothing, and reports no flows.
TEST_F(ExchRulesTest, WithoutAMainWindowNoStockHasDataAndTheRunSaysSo)
{
    ScriptedStock s;
    s.closes = {1000};
    s.line = {1};
    StockUserInfo* stock = main.AddStock("600000", "浦发银行", s);
    auto test = MakeTest(AddTestFormula("SYS", 4), {stock});
    formula::Library().mainWindow = 0;
    ASSERT_EQ(Run(*test), formula::kRunStopped);
    const std::pair<plat::WParam, plat::LParam> expected{formula::kExchFailed, formula::kExchNoData};
    EXPECT_EQ(LastNotice(), expected);
    EXPECT_EQ(main.stockRequests, 0);
    const auto* flows = test->GetFlows(-1);
    if (flows && !flows->empty()) {
        EXPECT_EQ(flows->front()->name, "600000");
        EXPECT_TRUE(flows->front()->deals.empty());
    }
}

TEST_F(ExchRulesTest, SettingsStayWhileARunIsActive)
{
    ScriptedStock s;
    s.closes = {1000, 1000};
    s.line = {0, 0};
    StockUserInfo* stock = main.AddStock("600000", "浦发银行", s);
    auto test = MakeTest(AddTestFormula("SYS", 4), {stock});
    int applied = -1;
    main.onStock = [&](const std::string&) {
        formula::TExchSell sell;
        sell.stopLossPercent = 9;
        applied = test->ApplySettings(&sell);
    };
    ASSERT_EQ(Run(*test), formula::kRunStopped);
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(test->Sell().stopLossPercent, 4.0f);
}

} // namespace
} // namespace formulatest
