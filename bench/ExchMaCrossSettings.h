// The settings of the MA-cross trading-system test the benches at scale run: every stock on its
// own cash, a share of it bought at each ENTERLONG, closed at EXITLONG, after ten bars or at the
// stop loss.
#pragma once

#include "RunTimes.h"

#include "common/instruments/StockUserInfo.h"
#include "formula/tradetest/ExchCalcMain.h"
#include "platform/ui/App.h"

#include <benchmark/benchmark.h>

#include <vector>

inline void ApplyMaCrossSettings(formula::CExchCalcMain& test, const std::vector<StockUserInfo*>& stocks, int bars)
{
    formula::TExchModel model;
    model.stocks = stocks;
    test.ApplySettings(&model);
    formula::TExchBuy buy;
    buy.testDays = bars;
    buy.buyMode = 1;
    buy.repeatMode = 1;
    buy.lineName = "ENTERLONG";
    buy.condition.kind = formula::kBuyKindTradingSystem;
    buy.condition.value1 = "EXITLONG";
    test.ApplySettings(&buy);
    formula::TExchSell sell;
    sell.closeAfterPeriods = 10;
    sell.stopLossOn = 1;
    test.ApplySettings(&sell);
}

// Times each run of the test from its start to its worker's end, the UI thread handling events
// meanwhile; the counter "trades" of the last run (-1 without a summary). False when a run did
// not start.
inline bool TimeMaCrossRuns(benchmark::State& state, formula::CExchCalcMain& test, RunTimes& times)
{
    double trades = 0;
    for (auto _ : state) {
        times.Start();
        if (test.Start() != 0) {
            state.SkipWithError("the run did not start");
            return false;
        }
        while (!test.IsWorkerDone())
            plat::App::processEvents(1);
        times.Stop();
        plat::App::processEvents(10);
        const formula::TCaclOneStockResult* summary = test.GetSummary(-1);
        trades = summary ? summary->tradeCount : -1;
    }
    state.counters["trades"] = trades;
    return true;
}
