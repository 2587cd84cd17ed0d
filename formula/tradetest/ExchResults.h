// What a trading-system test run produces: deals and trading records per stock, the statistics
// record of a stock or of a whole run, and the runs themselves.
#pragma once

#include "common/instruments/CodeInfo.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class Archive;
}

namespace formula {

// Deal types.
inline constexpr int16_t kDealBuy = 100;
inline constexpr int16_t kDealCloseAfter = 1;
inline constexpr int16_t kDealSellSignal = 3;
inline constexpr int16_t kDealStopLoss = 4;
inline constexpr int16_t kDealTakeProfit = 5;
inline constexpr int16_t kDealDrawdown = 6;
inline constexpr int16_t kDealSideways = 7;
inline constexpr int16_t kDealForcedClose = 8;
// "买入", "平仓", "卖出", "止损", "止赢", "回落", "横盘", "平仓", else "其它".
const char* DealTypeText(int16_t type);

struct TDealFlowItem {
    int16_t type = 0;
    int32_t date = 0; // yyyymmdd
    double price = 0.0;
    int32_t volume = 0;
    double profit = 0.0;
    int32_t periods = 0; // a purchase: bars held so far; a close: their integer mean
};

struct TDealFlowStock {
    CodeInfo code;
    std::string name;
    int32_t heldVolume = 0;
    double cash = 0.0;
    std::vector<TDealFlowItem> deals; // by value: a run at scale holds close to a million
    double firstClose = 0.0;
    double lastClose = 0.0;
    int32_t barCount = 0;
    int32_t signalCount = 0;
    int32_t successCount = 0;
    int32_t up5Count = 0;
    int32_t up10Count = 0;
    int32_t up20Count = 0;
    int32_t upNCount = 0;
    double positionCost = 0.0;
    int32_t eventCount = 0;
    double maxFloatProfit = 0.0;
    double maxFloatLoss = 0.0;
    // The engine's running totals of the purchases before the last close (their periods no
    // longer change), so a close need not walk every deal.
    int64_t closedBuyPeriods = 0;
    int32_t closedBuys = 0;

    // Valid until the next deal is added.
    const TDealFlowItem* LastDeal() const { return deals.empty() ? nullptr : &deals.back(); }
};

// The statistics of one stock or, as a run's summary, of all of them (the code then holds the
// stock count as an int32 and four zero bytes).
struct TCaclOneStockResult {
    static constexpr size_t kFileSize = 288;

    CodeInfo code;
    int32_t stockCount = 0; // a summary's count, written in place of the code
    double netProfit = 0.0;
    double profitRate = 0.0;
    double grossProfit = 0.0;
    double grossLoss = 0.0;
    int32_t tradeCount = 0;
    double winRate = 0.0;
    double tradesPerYear = 0.0;
    int32_t winCount = 0;
    int32_t lossCount = 0;
    double maxWin = 0.0;
    double maxLoss = 0.0;
    int32_t maxWinStreak = 0;
    int32_t maxLossStreak = 0;
    double avgPeriods = 0.0;
    double avgWinPeriods = 0.0;
    double avgLossPeriods = 0.0;
    double maxFloatProfit = 0.0;
    double maxFloatLoss = 0.0;
    double totalInvested = 0.0;
    double effectiveInvested = 0.0;
    double annualReturn = 0.0;
    double annualEffectiveReturn = 0.0;
    double holdReturn = 0.0;
    double holdAnnualReturn = 0.0;
    double turnover = 0.0;
    double fees = 0.0;
    int32_t startDate = 0;
    int32_t endDate = 0;
    int32_t periodCount = 0;
    double avgPosition = 0.0;
    double maxPosition = 0.0;
    double avgVolume = 0.0;
    double maxVolume = 0.0;
    double successRate = 0.0;
    double signalCount = 0.0;
    double up5Rate = 0.0;
    double up10Rate = 0.0;
    double up20Rate = 0.0;
    double upNRate = 0.0;

    bool IsSummary() const { return summary; }
    bool summary = false;

    // The 288 bytes of the result file, field by field.
    void Write(plat::Archive& ar) const;
};

// One run: one parameter combination.
struct TExchCaclResult {
    int32_t key = 0; // the combination, 0 for a plain run
    int32_t tag = 0;
    std::vector<double> values; // the formula's parameter values of this run
    TCaclOneStockResult summary;
    std::vector<std::unique_ptr<TCaclOneStockResult>> stockResults;
    std::vector<std::unique_ptr<TDealFlowStock>> flows;
};

} // namespace formula
