// The settings of the MA-cross trading-system test the benches at scale run: every stock on its
// own cash, a share of it bought at each ENTERLONG, closed at EXITLONG, after ten bars or at the
// stop loss.
#pragma once

#include "common/instruments/StockUserInfo.h"
#include "formula/tradetest/ExchCalcMain.h"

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
