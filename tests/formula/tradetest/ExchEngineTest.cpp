// The back-test engine: the buy condition, the per-stock walk over a stand-in main window, the
// run's notices, stops and the formula's own values.
#include "ExchFixture.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace formulatest {
namespace {

using formula::kNoValue;

class ExchEngineTest : public ExchTest {};

TEST_F(ExchEngineTest, TheBuyConditionHoldsByKind)
{
    struct Case {
        const char* what;
        uint8_t kind;
        const char* v1;
        const char* v2;
        std::vector<double> line;
        std::vector<double> line1;
        int bar;
        int expected;
    };
    const std::vector<Case> cases = {
        {"大于 above", 0, "5", "5", {6}, {}, 0, 1},
        {"大于 equal is not above", 0, "5", "5", {5}, {}, 0, 0},
        {"小于", 1, "5", "5", {4}, {}, 0, 1},
        {"等于 3 and 5 differ", 2, "5", "5", {3}, {}, 0, 0},
        {"等于 within the tolerance", 2, "5", "5", {5.00001}, {}, 0, 1},
        {"等于 -5 and 5 differ", 2, "5", "5", {-5}, {}, 0, 0},
        {"介于 inside", 3, "2", "8", {5}, {}, 0, 1},
        {"介于 outside", 3, "2", "8", {9}, {}, 0, 0},
        {"上穿 at the crossing bar", 4, "5", "5", {4, 6, 7}, {}, 1, 1},
        {"上穿 not on the bar after", 4, "5", "5", {4, 6, 7}, {}, 2, 0},
        {"上穿 not on the first bar", 4, "5", "5", {6}, {}, 0, 0},
        {"下破 at the crossing bar", 5, "5", "5", {6, 4, 3}, {}, 1, 1},
        {"下破 not on the bar after", 5, "5", "5", {6, 4, 3}, {}, 2, 0},
        {"kind 6 with n 1", 6, "1", "5", {0, 5}, {}, 1, 1},
        {"kind 6 with n 1 on bar 0", 6, "1", "5", {5}, {}, 0, 0},
        {"kind 6 with n 3", 6, "3", "5", {9, 1, 2, 6}, {}, 3, 1},
        {"kind 6 with n 3 and a high bar between", 6, "3", "5", {0, 1, 7, 6}, {}, 3, 0},
        {"kind 6 before n bars", 6, "3", "5", {1, 6}, {}, 1, 0},
        {"kind 7 with n 2", 7, "2", "5", {0, 9, 4}, {}, 2, 1},
        {"kind 9 gives the line's own value", 9, "EXITLONG", "5", {2.7}, {}, 0, 2},
        {"kind 9 below one is no buy", 9, "EXITLONG", "5", {0.4}, {}, 0, 0},
        {"-0.5 is a number", 0, "-0.5", "5", {0}, {}, 0, 1},
        {".5 is a number", 1, ".5", "5", {0.2}, {}, 0, 1},
        {"a name gives the line's value", 0, "MA5", "5", {4}, {3}, 0, 1},
        {"a name gives the line's value, below", 0, "MA5", "5", {2}, {3}, 0, 0},
        {"a named line without values", 0, "MA5", "5", {4}, {}, 0, 0},
        {"an invalid tested value", 0, "5", "5", {kNoValue}, {}, 0, 0},
        {"an unknown kind", 11, "5", "5", {0}, {}, 0, 1},
        {"a bar past the data", 0, "5", "5", {6}, {}, 1, 0},
    };
    formula::CExchCalcMain test;
    for (const Case& c : cases) {
        formula::TExchBuy buy;
        buy.condition.kind = c.kind;
        buy.condition.value1 = c.v1;
        buy.condition.value2 = c.v2;
        ASSERT_EQ(test.ApplySettings(&buy), 1);
        ScriptedStock s;
        s.closes.assign(c.line.size(), 1000);
        s.line = c.line;
        s.line1 = c.line1;
        EXPECT_EQ(test.IsBuy(MakeData(s), c.bar), c.expected) << c.what;
    }
}

TEST_F(ExchEngineTest, BothWalksCountTheSignalsTheBuyConditionGivesAtEachBar)
{
    // The kinds that read their line alone are tested in the walks without the comparison's
    // setup: each walk must still count a signal exactly where IsBuy gives one.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ScriptedStock s;
    s.line = {1, 0, 2.7, kNoValue, nan, -1.5, 3e10, 0.4, 1, -3e10, 0.99999, 1};
    s.line1.assign(s.line.size(), 0.0);
    s.closes.assign(s.line.size(), 1000);
    StockUserInfo* stock = main.AddStock("600000", "浦发银行", s);
    formula::CExpression* system = AddTestFormula("T", 4);
    const struct {
        uint8_t kind;
        const char* v1;
    } kinds[] = {{formula::kBuyKindConditionFormula, ""},
                 {formula::kBuyKindTradingSystem, "EXITLONG"},
                 {formula::kBuyKindColourKLine, ""},
                 {0, "0.5"},
                 {1, "0.5"}};
    for (const auto& k : kinds) {
        for (const int32_t perStock : {1, 0}) {
            SCOPED_TRACE(testing::Message() << "kind " << int(k.kind) << ", per stock " << perStock);
            auto test = MakeTest(system, {stock});
            formula::TExchBuy buy = test->Buy();
            buy.condition.kind = k.kind;
            buy.condition.value1 = k.v1;
            test->ApplySettings(&buy);
            formula::TExchModel model = test->Model();
            model.perStock = perStock;
            test->ApplySettings(&model);
            int expected = 0;
            for (int j = 0; j < int(s.line.size()); ++j)
                expected += test->IsBuy(MakeData(s), j) != 0;
            ASSERT_EQ(Run(*test), formula::kRunStopped);
            ASSERT_EQ(LastNotice().first, formula::kExchFinished);
            const auto* flows = test->GetFlows(-1);
            ASSERT_TRUE(flows && flows->size() == 1);
            EXPECT_EQ((*flows)[0]->signalCount, expected);
        }
    }
}

TEST_F(ExchEngineTest, ASignalThatCannotPayOneHandBuysNothing)
{
    ScriptedStock s;
    s.closes = {2000, 2000, 2000}; // 20 yuan: a hand costs 2000
    s.line = {1, 0, 0};
    StockUserInfo* stock = main.AddStock("600000", "浦发银行", s);
    auto test = MakeTest(AddTestFormula("T", 4), {stock});
    formula::TExchModel model = test->Model();
    model.initialCapital = 2000;
    test->ApplySettings(&model);
    ASSERT_EQ(Run(*test), formula::kRunStopped);
    ASSERT_EQ(LastNotice().first, formula::kExchFinished);
    const auto* flows = test->GetFlows(-1);
    ASSERT_TRUE(flows && flows->size() == 1);
    EXPECT_TRUE((*flows)[0]->deals.empty());
    EXPECT_EQ((*flows)[0]->signalCount, 1);
}

TEST_F(ExchEngineTest, IgnoredRepeatsBuyFromTheCountedSignalOnAndTheHeldStockClosesAtTheEnd)
{
    ScriptedStock s;
    s.closes = {1000, 1000, 1000, 1000, 1000, 1100};
    s.line = {1, 1, 1, 1, 1, 0};
    StockUserInfo* stock = main.AddStock("600000", "浦发银行", s);
    auto test = MakeTest(AddTestFormula("T", 4), {stock});
    formula::TExchBuy buy = test->Buy();
    buy.buyMode = 1; // 10 % of the cash
    buy.buyAmount = 10;
    buy.repeatMode = 1;
    buy.ignoreRepeat = 1;
    buy.ignoreCount = 3;
    test->ApplySettings(&buy);
    ASSERT_EQ(Run(*test), formula::kRunStopped);
    ASSERT_EQ(LastNotice().first, formula::kExchFinished);
    const auto& flow = *test->GetFlows(-1)->front();
    EXPECT_EQ(flow.name, "浦发银行");
    std::vector<int32_t> buyDates;
    for (const auto& d : flow.deals)
        if (d.type == formula::kDealBuy)
            buyDates.push_back(d.date);
    EXPECT_EQ(buyDates, (std::vector<int32_t>{20240102, 20240104, 20240105, 20240106}));
    ASSERT_FALSE(flow.deals.empty());
    const formula::TDealFlowItem& last = flow.deals.back();
    EXPECT_EQ(last.type, formula::kDealForcedClose);
    EXPECT_EQ(last.date, 20240107);
    EXPECT_DOUBLE_EQ(last.price, 11.0);
    EXPECT_EQ(flow.heldVolume, 0);
    // 10 % of 99650 yuan at 10 yuan is 900 shares (whole hands); the repeats buy as much again.
    int32_t bought = 0;
    for (const auto& d : flow.deals)
        if (d.type == formula::kDealBuy)
            bought += d.volume;
    EXPECT_EQ(last.volume, bought);
    EXPECT_EQ(test->GetSummary(-1)->tradeCount, 1);
}

TEST_F(ExchEngineTest, ThePurchaseFloatsOnlyOverTheBarsItIsHeldAndAStockListedTwiceKeepsOneFlow)
{
    // Bought at 10 on the first bar, closed after two bars; the far prices after the close
    // are no float of it.
    ScriptedStock s;
    s.closes = {1000, 1000, 1000, 1000, 1000};
    s.highs = {1000, 1200, 1000, 3000, 3000};
    s.lows = {1000, 900, 1000, 100, 100};
    s.line = {1, 0, 0, 0, 0};
    StockUserInfo* stock = main.AddStock("600000", "浦发银行", s);
    auto test = MakeTest(AddTestFormula("T", 4), {stock});
    formula::TExchSell sell = test->Sell();
    sell.closeAfterOn = 1;
    sell.closeAfterPeriods = 2;
    test->ApplySettings(&sell);
    ASSERT_EQ(Run(*test), formula::kRunStopped);
    const auto* flows = test->GetFlows(-1);
    ASSERT_TRUE(flows && flows->size() == 1);
    const formula::TDealFlowStock& flow = *flows->front();
    ASSERT_EQ(flow.deals.size(), 2u);
    EXPECT_EQ(flow.deals[1].type, formula::kDealCloseAfter);
    EXPECT_EQ(flow.deals[1].date, 20240104);
    const double volume = flow.deals[0].volume;
    EXPECT_DOUBLE_EQ(flow.maxFloatProfit, volume * 2.0);
    EXPECT_DOUBLE_EQ(flow.maxFloatLoss, -volume * 1.0);

    // The same code twice: its one flow, walked twice.
    StockUserInfo again;
    again.key = stock->key;
    auto twice = MakeTest(AddTestFormula("T2", 4), {stock, &again});
    twice->ApplySettings(&sell);
    ASSERT_EQ(Run(*twice), formula::kRunStopped);
    const auto* kept = twice->GetFlows(-1);
    ASSERT_TRUE(kept && kept->size() == 1);
    EXPECT_EQ(kept->front()->deals.size(), 4u);
}

TEST_F(ExchEngineTest, AFlowIsNamedByTheStocksNameOnlyWhenTheMainProgramKnowsTheCode)
{
    ScriptedStock s;
    s.closes = {1000, 1000};
    s.line = {0, 0};
    StockUserInfo* known = main.AddStock("600000", "浦发银行", s);
    StockUserInfo unknown;
    unknown.key = CodeInfo(0x1101, "600999");
    unknown.setName("别名");
    main.scripts["600999"] = s;
    auto test = MakeTest(AddTestFormula("T", 4), {known, &unknown});
    ASSERT_EQ(Run(*test), formula::kRunStopped);
    const auto* flows = test->GetFlows(-1);
    ASSERT_TRUE(flows && flows->size() == 2);
    EXPECT_EQ((*flows)[0]->name, "浦发银行");
    EXPECT_EQ((*flows)[1]->name, "600999");
}

TEST_F(ExchEngineTest, NoticesArriveAsStartRisingProgressAndEnd)
{
    ScriptedStock s;
    s.closes.assign(50, 1000);
    s.line.assign(50, 0);
    std::vector<StockUserInfo*> stocks;
    for (int i = 0; i < 4; ++i)
        stocks.push_back(main.AddStock("60000" + std::to_string(i), "股票", s));
    auto test = MakeTest(AddTestFormula("T", 4), stocks);
    ASSERT_EQ(Run(*test), formula::kRunStopped);
    ASSERT_GE(notices.got.size(), 3u);
    EXPECT_EQ(notices.got.front().first, formula::kExchStarted);
    EXPECT_EQ(notices.got.back().first, formula::kExchFinished);
    std::vector<plat::LParam> progress;
    for (size_t i = 1; i + 1 < notices.got.size(); ++i) {
        EXPECT_EQ(notices.got[i].first, formula::kExchProgress);
        progress.push_back(notices.got[i].second);
    }
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::adjacent_find(progress.begin(), progress.end(), std::greater_equal<>()) == progress.end());
    EXPECT_EQ(progress.back(), 100);
}

TEST_F(ExchEngineTest, AStopInMidRunEndsWith106AndLeavesNoRuns)
{
    ScriptedStock s;
    s.closes = {1000, 1000};
    s.line = {1, 0};
    std::vector<StockUserInfo*> stocks;
    for (int i = 0; i < 3; ++i)
        stocks.push_back(main.AddStock("60000" + std::to_string(i), "股票", s));
    auto test = MakeTest(AddTestFormula("T", 4), stocks);
    main.onStock = [&](const std::string& code) {
        if (code == "600001")
            test->RequestStop();
    };
    ASSERT_EQ(Run(*test), formula::kRunStopped);
    EXPECT_EQ(LastNotice(), (std::pair<plat::WParam, plat::LParam>{formula::kExchFailed, formula::kExchStopped}));
    EXPECT_EQ(test->GetRunCount(), 0);
    EXPECT_EQ(main.stockRequests, 2);
}

TEST_F(ExchEngineTest, ATestDestroyedInMidRunStopsItsWorkerAndStoresItsSettings)
{
    ScriptedStock s;
    s.closes.assign(200, 1000);
    s.line.assign(200, 1);
    std::vector<StockUserInfo*> stocks;
    for (int i = 0; i < 300; ++i)
        stocks.push_back(main.AddStock(std::to_string(600000 + i), "股票", s));
    auto test = MakeTest(AddTestFormula("T", 4), stocks);
    bool reached = false;
    main.onStock = [&](const std::string& code) { reached = reached || code == "600002"; };
    ASSERT_EQ(test->Start(), 0);
    // One turn at a time: a turn answers only the asks already waiting, so the test is destroyed
    // while the run has most of its stocks ahead however fast their walks are.
    for (int i = 0; i < 1000000 && !reached; ++i)
        plat::App::processEvents(0);
    ASSERT_TRUE(reached);
    test.reset();
    EXPECT_LT(main.stockRequests, 300);
    EXPECT_TRUE(std::filesystem::exists(dir / "Setting" / "exchsetting.cfg"));
}

TEST_F(ExchEngineTest, AnOptimisedRunGivesOneRunPerCombinationAndTheFormulaGetsItsOwnValuesBack)
{
    ScriptedStock s;
    s.closes = {1000, 1000};
    s.line = {0, 0};
    StockUserInfo* stock = main.AddStock("600000", "浦发银行", s);
    formula::CExpression* f = AddTestFormula("T", 4, {{"N", 7, 1, 5, 2}, {"M", 9, 0, 20, 1}});
    auto test = MakeTest(f, {stock});
    formula::TExchOptimize optimize;
    ASSERT_TRUE(optimize.LoadFromFormula(f, false));
    optimize.marks[0] = formula::kMarkOptimised;
    test->ApplySettings(&optimize);
    ASSERT_EQ(Run(*test), formula::kRunStopped);
    ASSERT_EQ(LastNotice().first, formula::kExchFinished);
    ASSERT_EQ(test->GetRunCount(), 3);
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(test->GetRun(k));
        EXPECT_EQ(test->GetRun(k)->values, (std::vector<double>{1.0 + 2 * k, 9})) << k;
    }
    EXPECT_EQ(FormatFormulaParams(*test), "(7,9)");
}

// The ranges set in 参数优选设置 lie inside the formula's own: every run, the first too, takes
// its values from them (N 3..5 and M 12..13 give six runs, M counting first), in both models.
TEST_F(ExchEngineTest, AnOptimisationWalksTheRangesTheUserSetFromTheirFirstValues)
{
    ScriptedStock s;
    s.closes = {1000, 1000};
    s.line = {0, 0};
    StockUserInfo* stock = main.AddStock("600000", "浦发银行", s);
    formula::CExpression* f = AddTestFormula("T", 4, {{"N", 7, 1, 120, 1}, {"M", 20, 2, 250, 1}});
    const std::vector<std::vector<double>> expected = {{3, 12}, {3, 13}, {4, 12}, {4, 13}, {5, 12}, {5, 13}};
    for (const int32_t perStock : {1, 0}) {
        SCOPED_TRACE(testing::Message() << "per stock " << perStock);
        auto test = MakeTest(f, {stock});
        formula::TExchModel model = test->Model();
        model.perStock = perStock;
        test->ApplySettings(&model);
        formula::TExchOptimize optimize;
        ASSERT_TRUE(optimize.LoadFromFormula(f, false));
        for (int i : {0, 1})
            optimize.marks[i] = formula::kMarkOptimised;
        optimize.ranges[0].minValue = 3;
        optimize.ranges[0].maxValue = 5;
        optimize.ranges[1].minValue = 12;
        optimize.ranges[1].maxValue = 13;
        test->ApplySettings(&optimize);
        ASSERT_EQ(Run(*test), formula::kRunStopped);
        ASSERT_EQ(LastNotice().first, formula::kExchFinished);
        ASSERT_EQ(test->GetRunCount(), int(expected.size()));
        for (int k = 0; k < int(expected.size()); ++k) {
            ASSERT_TRUE(test->GetRun(k));
            EXPECT_EQ(test->GetRun(k)->values, expected[k]) << k;
        }
    }
}

TEST_F(ExchEngineTest, TheStockRequestCarriesTheRulesAndLineArraysForThePeriodsBars)
{
    struct Case {
        int32_t period;
        const char* line;
        const char* sentLine;
        int32_t capacity;
    };
    // 400 calendar days and one more, times the bars of a day for the minute periods.
    const std::vector<Case> cases = {
        {6, "第1条指标线", "", 401}, {2, "ENTERLONG", "ENTERLONG", 401 * 48}, {1, "X", "X", 401 * 240}, {8, "X", "X", 401}};
    ScriptedStock s;
    s.closes = {1000};
    s.line = {0};
    StockUserInfo* stock = main.AddStock("600000", "浦发银行", s);
    formula::CExpression* f = AddTestFormula("T", 4);
    for (const Case& c : cases) {
        auto test = MakeTest(f, {stock});
        formula::TExchExp exp = test->Exp();
        exp.periodCode = c.period;
        exp.exRights = 0x40000;
        test->ApplySettings(&exp);
        formula::TExchBuy buy = test->Buy();
        buy.lineName = c.line;
        buy.condition = {3, "MA5", "10"};
        test->ApplySettings(&buy);
        ASSERT_EQ(Run(*test), formula::kRunStopped);
        const StandInMain::Asked& a = main.asked;
        EXPECT_EQ(a.lineName, c.sentLine) << c.period;
        EXPECT_EQ(a.value1Text, "MA5");
        EXPECT_EQ(a.value2Text, "10");
        EXPECT_EQ(a.startDate, 20240102);
        EXPECT_EQ(a.endDate, 20241231);
        EXPECT_EQ(a.lineCapacity, c.capacity) << c.period;
        EXPECT_EQ(a.buffersCapacity, c.capacity) << c.period;
        EXPECT_EQ(a.barCapacity, 0);
        EXPECT_EQ(a.reserved, 1);
        EXPECT_EQ(a.periodCode, c.period);
        EXPECT_EQ(a.exRights, 0x40000);
        EXPECT_TRUE(a.formulaGiven);
    }
}

TEST_F(ExchEngineTest, ARunInWhichNoStockHadBarsFailsForWantOfDataInsteadOfReportingNothing)
{
    // Stocks without bars are passed over; when that is every stock the run says so.
    ScriptedStock none;
    ScriptedStock some;
    some.closes.assign(20, 1000);
    some.line.assign(20, 1);
    struct Case {
        const char* name;
        std::vector<const ScriptedStock*> stocks;
        plat::WParam ending;
    } cases[] = {{"no stock has bars", {&none, &none}, formula::kExchFailed},
                 {"one stock of two has bars", {&none, &some}, formula::kExchFinished}};
    int code = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notices.got.clear();
        std::vector<StockUserInfo*> stocks;
        for (const ScriptedStock* s : c.stocks)
            stocks.push_back(main.AddStock(std::to_string(600100 + code++), "股票", *s));
        auto test = MakeTest(AddTestFormula("T", 4), stocks);
        ASSERT_EQ(Run(*test), formula::kRunStopped);
        ASSERT_FALSE(notices.got.empty());
        EXPECT_EQ(notices.got.back().first, c.ending);
        if (c.ending == formula::kExchFailed) {
            EXPECT_EQ(notices.got.back().second, formula::kExchNoData);
        }
    }
}

TEST_F(ExchEngineTest, WithoutAFormulaTheRunFailsWith100)
{
    auto test = MakeTest(nullptr, {});
    ASSERT_EQ(Run(*test), formula::kRunStopped);
    EXPECT_EQ(LastNotice(), (std::pair<plat::WParam, plat::LParam>{formula::kExchFailed, formula::kExchNoData}));
}

TEST_F(ExchEngineTest, ARunGivesTheSameDealsWhateverRanOrWasClearedBeforeIt)
{
    // A busy stock buys again at every signal and closes after three bars, so its deal list
    // grows past any first room; a quiet one holds one purchase to the end.
    ScriptedStock busy, quiet;
    for (int j = 0; j < 80; ++j) {
        busy.closes.push_back(1000 + (j * 37) % 90);
        busy.line.push_back(j % 5 == 4 ? 0 : 1);
        quiet.closes.push_back(1200 - j);
        quiet.line.push_back(j == 2 ? 1 : 0);
    }
    ScriptedStock none;
    std::vector<StockUserInfo*> stocks = {main.AddStock("600000", "甲", busy), main.AddStock("600001", "乙", quiet)};
    StockUserInfo* barless = main.AddStock("600002", "丙", none);
    auto test = MakeTest(AddTestFormula("T", 4), stocks);
    formula::TExchSell sell = test->Sell();
    sell.closeAfterOn = 1;
    sell.closeAfterPeriods = 3;
    test->ApplySettings(&sell);

    struct Taken {
        std::vector<std::vector<formula::TDealFlowItem>> deals;
        std::vector<double> figures;
    };
    auto take = [&]() {
        Taken t;
        if (const auto* flows = test->GetFlows(-1))
            for (const auto& flow : *flows)
                t.deals.push_back(flow->deals);
        if (const formula::TCaclOneStockResult* s = test->GetSummary(-1))
            t.figures = {s->netProfit, s->profitRate, double(s->tradeCount), s->maxFloatProfit, s->maxFloatLoss,
                         s->avgPeriods, s->turnover};
        return t;
    };
    ASSERT_EQ(Run(*test), formula::kRunStopped);
    const Taken first = take();
    ASSERT_EQ(first.deals.size(), 2u);
    ASSERT_GT(first.deals[0].size(), 30u);
    ASSERT_EQ(first.deals[1].size(), 2u);

    const formula::TExchModel model = test->Model();
    struct Case {
        const char* before;
        std::function<void()> act;
    } cases[] = {
        {"a finished run", [] {}},
        {"the runs cleared", [&] { test->ClearData(); }},
        {"a run stopped midway",
         [&] {
             main.onStock = [&](const std::string& code) {
                 if (code == "600001")
                     test->RequestStop();
             };
             ASSERT_EQ(Run(*test), formula::kRunStopped);
             main.onStock = nullptr;
             ASSERT_EQ(LastNotice().second, formula::kExchStopped);
         }},
        {"a run failed for want of data",
         [&] {
             formula::TExchModel barlessModel = model;
             barlessModel.stocks = {barless};
             test->ApplySettings(&barlessModel);
             ASSERT_EQ(Run(*test), formula::kRunStopped);
             ASSERT_EQ(LastNotice().second, formula::kExchNoData);
             test->ApplySettings(&model);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        c.act();
        ASSERT_EQ(Run(*test), formula::kRunStopped);
        ASSERT_EQ(LastNotice().first, formula::kExchFinished);
        EXPECT_EQ(test->GetRunCount(), 1);
        const Taken again = take();
        EXPECT_EQ(again.figures, first.figures);
        ASSERT_EQ(again.deals.size(), first.deals.size());
        for (size_t f = 0; f < first.deals.size(); ++f) {
            ASSERT_EQ(again.deals[f].size(), first.deals[f].size()) << f;
            for (size_t d = 0; d < first.deals[f].size(); ++d) {
                const formula::TDealFlowItem &a = again.deals[f][d], &b = first.deals[f][d];
                EXPECT_TRUE(a.type == b.type && a.date == b.date && a.price == b.price && a.volume == b.volume &&
                            a.profit == b.profit && a.periods == b.periods)
                    << "flow " << f << " deal " << d;
            }
        }
    }
}


TEST_F(ExchEngineTest, AStockIsAskedForWhileTheOneBeforeIsWalkedAndTheRunComesOutAsIfAskedOneByOne)
{
    // Stocks of their own prices and signals, one without bars, one whose calculation failed on
    // the bars it had, and a null entry among them.
    const auto pattern = [](int k, int n) {
        ScriptedStock s;
        for (int j = 0; j < n; ++j) {
            s.closes.push_back(1000 + (j * (7 + k * 3)) % (60 + k * 10));
            s.line.push_back((j + k) % (4 + k) == 0 ? 1 : 0);
        }
        return s;
    };
    ScriptedStock failed = pattern(1, 40);
    failed.answer = 102;
    StockUserInfo* first = main.AddStock("600000", "甲", pattern(0, 60));
    StockUserInfo* barless = main.AddStock("600001", "乙", ScriptedStock{});
    StockUserInfo* broken = main.AddStock("600002", "丙", failed);
    StockUserInfo* fourth = main.AddStock("600003", "丁", pattern(2, 90));
    StockUserInfo* last = main.AddStock("600004", "戊", pattern(3, 30));
    formula::CExpression* formula = AddTestFormula("T", 4);
    formula::TExchSell sell;
    sell.closeAfterOn = 1;
    sell.closeAfterPeriods = 3;

    struct Taken {
        std::vector<std::string> requests;
        std::vector<std::pair<plat::WParam, plat::LParam>> notices;
        std::vector<std::string> names;
        std::vector<int> events;
        std::vector<std::vector<formula::TDealFlowItem>> deals;
        std::vector<double> figures;
    };
    // The market's run; with serial, every request is answered while the worker waits for it.
    const auto run = [&](const std::vector<StockUserInfo*>& stocks, bool serial) {
        notices.got.clear();
        auto test = MakeTest(formula, stocks);
        test->ApplySettings(&sell);
        main.requests.clear(); // the settings looked their stocks up
        if (serial)
            test->SetHostAnswer([&](uintptr_t code, intptr_t argument) -> intptr_t {
                return plat::sendMessage(main.id(), plat::registerMessage("Compile Data"), code, argument);
            });
        Taken t;
        EXPECT_EQ(Run(*test), formula::kRunStopped);
        t.requests = main.requests;
        t.notices = notices.got;
        if (const auto* flows = test->GetFlows(-1))
            for (const auto& flow : *flows) {
                t.names.push_back(flow->name);
                t.events.push_back(flow->eventCount);
                t.deals.push_back(flow->deals);
            }
        if (const formula::TCaclOneStockResult* r = test->GetSummary(-1))
            t.figures = {r->netProfit, r->profitRate, double(r->tradeCount), r->maxFloatProfit, r->maxFloatLoss,
                         r->avgPeriods};
        return t;
    };
    const auto sameDeals = [](const std::vector<formula::TDealFlowItem>& a,
                              const std::vector<formula::TDealFlowItem>& b) {
        if (a.size() != b.size())
            return false;
        for (size_t d = 0; d < a.size(); ++d)
            if (!(a[d].type == b[d].type && a[d].date == b[d].date && a[d].price == b[d].price &&
                  a[d].volume == b[d].volume && a[d].profit == b[d].profit && a[d].periods == b[d].periods))
                return false;
        return true;
    };

    const std::vector<StockUserInfo*> market = {first, nullptr, barless, broken, fourth, last};
    const Taken overlapped = run(market, false);
    const Taken serial = run(market, true);
    // The main program hears the same requests in the stock order either way.
    const std::vector<std::string> expected = {"13 600000", "42 600000", "44",        "13 600001", "42 600001",
                                               "13 600002", "42 600002", "44",        "13 600003", "42 600003",
                                               "44",        "13 600004", "42 600004", "44"};
    EXPECT_EQ(overlapped.requests, expected);
    EXPECT_EQ(serial.requests, expected);
    ASSERT_FALSE(overlapped.notices.empty());
    EXPECT_EQ(overlapped.notices.back().first, formula::kExchFinished);
    EXPECT_EQ(overlapped.notices, serial.notices);
    EXPECT_EQ(overlapped.names, (std::vector<std::string>{"甲", "乙", "丙", "丁", "戊"}));
    EXPECT_EQ(overlapped.names, serial.names);
    EXPECT_EQ(overlapped.events, serial.events);
    EXPECT_EQ(overlapped.figures, serial.figures);
    ASSERT_EQ(overlapped.deals.size(), 5u);
    ASSERT_EQ(serial.deals.size(), 5u);
    for (size_t f = 0; f < 5; ++f)
        EXPECT_TRUE(sameDeals(overlapped.deals[f], serial.deals[f])) << "flow " << f;
    // Each stock's deals are those of its run alone: no walk read a neighbour's answer.
    const std::pair<size_t, StockUserInfo*> alone[] = {{0, first}, {3, fourth}, {4, last}};
    for (const auto& [flow, stock] : alone) {
        SCOPED_TRACE(stock->key.codeText());
        const Taken own = run({stock}, false);
        ASSERT_EQ(own.deals.size(), 1u);
        EXPECT_FALSE(own.deals[0].empty());
        EXPECT_TRUE(sameDeals(overlapped.deals[flow], own.deals[0]));
    }
    EXPECT_TRUE(overlapped.deals[1].empty());
    EXPECT_TRUE(overlapped.deals[2].empty());

    // A market of several times as many stocks as are asked for ahead, so every slot of the
    // walk is reused: barless and failed stocks, null entries and a stock listed again while
    // its first listing may still be on its way.
    std::vector<StockUserInfo*> wide;
    const int wideCount = 3 * (formula::kExchAsksAhead + 1) + 2;
    for (int k = 0; k < wideCount; ++k) {
        ScriptedStock s = k % 5 == 3 ? ScriptedStock{} : pattern(k % 4, 30 + 7 * k);
        if (k % 7 == 5)
            s.answer = 102;
        wide.push_back(main.AddStock(std::to_string(601000 + k), "股" + std::to_string(k), s));
        if (k % 6 == 2)
            wide.push_back(nullptr);
        if (k == 4)
            wide.push_back(wide[1]);
    }
    const Taken many = run(wide, false);
    const Taken manySerial = run(wide, true);
    EXPECT_EQ(many.requests, manySerial.requests);
    EXPECT_EQ(std::count(many.requests.begin(), many.requests.end(), "42 601001"), 2);
    EXPECT_EQ(std::count(many.requests.begin(), many.requests.end(), "13 601001"), 1);
    ASSERT_FALSE(many.notices.empty());
    EXPECT_EQ(many.notices.back().first, formula::kExchFinished);
    EXPECT_EQ(many.notices, manySerial.notices);
    EXPECT_EQ(many.names, manySerial.names);
    EXPECT_EQ(many.names.size(), size_t(wideCount));
    EXPECT_EQ(many.events, manySerial.events);
    EXPECT_EQ(many.figures, manySerial.figures);
    ASSERT_EQ(many.deals.size(), manySerial.deals.size());
    for (size_t f = 0; f < many.deals.size(); ++f)
        EXPECT_TRUE(sameDeals(many.deals[f], manySerial.deals[f])) << "flow " << f;
}

TEST_F(ExchEngineTest, AStopOrAGoneTestWhileTheNextStocksWaitToBeAnsweredLeavesThemUnanswered)
{
    // The first stock has no bars, so no progress is told before the second stock's walk. A
    // long walk is still under way at the stop (the waiting requests are withdrawn), a short one
    // is over and its worker waits for a request (which then sees the stop and asks nothing).
    // A stop can also come while the main program answers, with the next requests queued behind.
    ScriptedStock none, longWalk, shortWalk;
    for (int j = 0; j < 3000; ++j) {
        longWalk.closes.push_back(1000 + j % 50);
        longWalk.line.push_back(j % 3 == 0 ? 1 : 0);
    }
    shortWalk.closes = {1000, 1010};
    shortWalk.line = {1, 0};
    enum class End { stop, destroy, stopWhileAnswering };
    struct Case {
        const char* name;
        const ScriptedStock* second;
        End end;
    } cases[] = {{"a stop in a long walk", &longWalk, End::stop},
                 {"a stop after a short walk", &shortWalk, End::stop},
                 {"the test destroyed in a long walk", &longWalk, End::destroy},
                 {"the test destroyed after a short walk", &shortWalk, End::destroy},
                 {"a stop while the second stock is answered", &longWalk, End::stopWhileAnswering},
                 {"a stop while a short second stock is answered", &shortWalk, End::stopWhileAnswering}};
    // More stocks than are asked for ahead of the second one's walk.
    const int count = 2 + 2 * formula::kExchAsksAhead;
    int code = 600000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<StockUserInfo*> stocks = {main.AddStock(std::to_string(code), "甲", none),
                                              main.AddStock(std::to_string(code + 1), "乙", *c.second)};
        for (int i = 2; i < count; ++i)
            stocks.push_back(main.AddStock(std::to_string(code + i), "股票", longWalk));
        // Asked for only after the second stock's answer.
        const std::string queued = "42 " + std::to_string(code + 1 + formula::kExchAsksAhead);
        code += 100;
        notices.got.clear();
        auto test = MakeTest(AddTestFormula("T", 4), stocks);
        main.requests.clear();
        main.stockRequests = 0;
        if (c.end == End::stopWhileAnswering)
            main.onStock = [&](const std::string&) {
                if (main.stockRequests == 2)
                    test->RequestStop();
            };
        ASSERT_EQ(test->Start(), 0);
        int answeredAtStop = 2;
        if (c.end == End::stopWhileAnswering) {
            for (int i = 0; i < 100000 && !test->IsWorkerDone(); ++i)
                plat::App::processEvents(5);
            ASSERT_TRUE(test->IsWorkerDone());
            main.onStock = nullptr;
        } else {
            // Answered until the second stock's walk tells its progress; the worker has asked
            // for the stocks ahead of it by then, and the stop comes before another turn.
            const auto walking = [&] {
                return std::any_of(notices.got.begin(), notices.got.end(),
                                   [](const auto& n) { return n.first == formula::kExchProgress; });
            };
            for (long i = 0; i < 10000000 && !walking(); ++i)
                plat::App::processEvents();
            ASSERT_TRUE(walking());
            answeredAtStop = main.stockRequests;
            ASSERT_GE(answeredAtStop, 2);
            if (c.end == End::destroy) {
                test.reset();
            } else {
                test->RequestStop();
                for (int i = 0; i < 100000 && !test->IsWorkerDone(); ++i)
                    plat::App::processEvents(5);
                ASSERT_TRUE(test->IsWorkerDone());
            }
        }
        if (test) {
            EXPECT_EQ(test->GetRunCount(), 0);
        }
        plat::App::processEvents();
        EXPECT_EQ(LastNotice(), (std::pair<plat::WParam, plat::LParam>{formula::kExchFailed, formula::kExchStopped}));
        EXPECT_EQ(main.stockRequests, answeredAtStop);
        if (c.end == End::stopWhileAnswering) {
            EXPECT_EQ(std::count(main.requests.begin(), main.requests.end(), queued), 0);
        }
    }
}

} // namespace
} // namespace formulatest
