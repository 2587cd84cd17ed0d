#include "formula/tradetest/ExchStatistics.h"

#include "formula/editor/GridCtrl.h"
#include "formula/engine/Expression.h"
#include "formula/engine/NumericValue.h"
#include "formula/tradetest/ExchCalcMain.h"
#include "platform/base/Archive.h"
#include "platform/base/NumberText.h"

#include <algorithm>
#include <cmath>

namespace formula {

namespace {

inline constexpr double kTradingDaysPerYear = 250.0;

double OrOne(double v) { return v == 0.0 ? 1.0 : v; }

// The file layout of TCaclOneStockResult: each field's offset and size, in order.
struct FieldAt {
    size_t offset;
    size_t size;
};
inline constexpr FieldAt kResultLayout[] = {
    {0, 8},   {8, 8},   {16, 8},  {24, 8},  {32, 8},  {40, 4},  {44, 8},  {52, 8},  {60, 4},  {64, 4},
    {68, 8},  {76, 8},  {84, 4},  {88, 4},  {92, 8},  {100, 8}, {108, 8}, {116, 8}, {124, 8}, {132, 8},
    {140, 8}, {148, 8}, {156, 8}, {164, 8}, {172, 8}, {180, 8}, {188, 8}, {196, 4}, {200, 4}, {204, 4},
    {208, 8}, {216, 8}, {224, 8}, {232, 8}, {240, 8}, {248, 8}, {256, 8}, {264, 8}, {272, 8}, {280, 8},
};
constexpr bool LayoutIsPacked()
{
    size_t at = 0;
    for (const FieldAt& f : kResultLayout) {
        if (f.offset != at)
            return false;
        at += f.size;
    }
    return at == TCaclOneStockResult::kFileSize;
}
static_assert(LayoutIsPacked(), "the statistics record is 288 packed bytes");

} // namespace

const char* DealTypeText(int16_t type)
{
    switch (type) {
    case kDealBuy:
        return "买入";
    case kDealCloseAfter:
    case kDealForcedClose:
        return "平仓";
    case kDealSellSignal:
        return "卖出";
    case kDealStopLoss:
        return "止损";
    case kDealTakeProfit:
        return "止赢";
    case kDealDrawdown:
        return "回落";
    case kDealSideways:
        return "横盘";
    default:
        return "其它";
    }
}

void TCaclOneStockResult::Write(plat::Archive& ar) const
{
    if (summary) {
        ar.writeI32(stockCount);
        ar.writeU32(0);
    } else {
        uint8_t image[CodeInfo::kImageSize];
        code.toBytes(image);
        ar.writeBytes(image, sizeof image);
    }
    for (double v : {netProfit, profitRate, grossProfit, grossLoss})
        ar.writeF64(v);
    ar.writeI32(tradeCount);
    ar.writeF64(winRate);
    ar.writeF64(tradesPerYear);
    ar.writeI32(winCount);
    ar.writeI32(lossCount);
    ar.writeF64(maxWin);
    ar.writeF64(maxLoss);
    ar.writeI32(maxWinStreak);
    ar.writeI32(maxLossStreak);
    for (double v : {avgPeriods, avgWinPeriods, avgLossPeriods, maxFloatProfit, maxFloatLoss, totalInvested,
                     effectiveInvested, annualReturn, annualEffectiveReturn, holdReturn, holdAnnualReturn, turnover,
                     fees})
        ar.writeF64(v);
    ar.writeI32(startDate);
    ar.writeI32(endDate);
    ar.writeI32(periodCount);
    for (double v : {avgPosition, maxPosition, avgVolume, maxVolume, successRate, signalCount, up5Rate, up10Rate,
                     up20Rate, upNRate})
        ar.writeF64(v);
}

std::unique_ptr<TCaclOneStockResult> ComputeStockResult(const TDealFlowStock& flow)
{
    auto r = std::make_unique<TCaclOneStockResult>();
    double sinceClose = 0, bought = 0, open = 0, largest = 0;
    int streak = 0, wins = 0, losses = 0;
    double volumeSum = 0, periodSum = 0, winPeriods = 0, lossPeriods = 0;
    for (const auto& deal : flow.deals) {
        const double amount = static_cast<double>(deal.volume) * deal.price;
        r->turnover += amount;
        r->fees += amount * CommissionRate;
        if (deal.type == kDealBuy) {
            sinceClose += amount;
            bought += amount;
            open += amount;
            continue;
        }
        if (deal.type == kDealForcedClose && CountForcedClose == 0) {
            bought -= open;
            open = 0;
            continue;
        }
        open = 0;
        largest = std::max(largest, sinceClose);
        sinceClose = 0;
        volumeSum += deal.volume;
        r->maxVolume = std::max(r->maxVolume, static_cast<double>(deal.volume));
        ++r->tradeCount;
        periodSum += deal.periods;
        if (deal.profit > 0) {
            r->grossProfit += deal.profit;
            ++r->winCount;
            r->maxWin = std::max(r->maxWin, deal.profit);
            winPeriods += deal.periods;
            if (streak == -1)
                r->maxLossStreak = std::max(r->maxLossStreak, losses);
            wins = streak == 1 ? wins + 1 : 1;
            streak = 1;
        } else {
            r->grossLoss += deal.profit;
            ++r->lossCount;
            r->maxLoss = std::min(r->maxLoss, deal.profit);
            lossPeriods += deal.periods;
            if (streak == 1)
                r->maxWinStreak = std::max(r->maxWinStreak, wins);
            losses = streak == -1 ? losses + 1 : 1;
            streak = -1;
        }
    }
    if (streak == 1)
        r->maxWinStreak = std::max(r->maxWinStreak, wins);
    if (streak == -1)
        r->maxLossStreak = std::max(r->maxLossStreak, losses);

    const double n = r->tradeCount == 0 ? 1 : r->tradeCount;
    const double capital = OrOne(InitialCapital);
    float years = static_cast<float>(flow.barCount) / 250.0f;
    if (std::fabs(years) <= 0.001f)
        years = 1.0f;
    const double y = years;
    r->avgPosition = bought / n * 100 / capital;
    r->maxPosition = largest * 100 / capital;
    r->avgVolume = volumeSum / n;
    r->effectiveInvested = (1 + CommissionRate) * largest;
    const double effective = OrOne(r->effectiveInvested);
    r->periodCount = flow.barCount;
    r->startDate = TestStartDate;
    r->endDate = TestEndDate;
    r->code = flow.code;
    r->netProfit = r->grossProfit + r->grossLoss;
    r->profitRate = r->netProfit * 100 / effective;
    r->avgWinPeriods = winPeriods / (r->winCount == 0 ? 1 : r->winCount);
    r->avgLossPeriods = lossPeriods / (r->lossCount == 0 ? 1 : r->lossCount);
    r->avgPeriods = periodSum / n;
    r->tradesPerYear = r->tradeCount / y;
    r->winRate = r->winCount * 100 / n;
    r->totalInvested = InitialCapital;
    r->annualReturn = r->profitRate / y;
    r->annualEffectiveReturn = (flow.cash - InitialCapital) * 100 / (y * effective);
    const double first = OrOne(flow.firstClose);
    r->holdReturn = (flow.lastClose - first) * 100 / first;
    r->holdAnnualReturn = r->holdReturn / y;
    r->maxFloatProfit = flow.maxFloatProfit;
    r->maxFloatLoss = flow.maxFloatLoss;
    r->signalCount = flow.signalCount;
    const double signalDivisor = flow.signalCount == 0 ? 1 : flow.signalCount;
    r->successRate = flow.successCount * 100 / signalDivisor;
    r->up5Rate = flow.up5Count * 100 / signalDivisor;
    r->up10Rate = flow.up10Count * 100 / signalDivisor;
    r->up20Rate = flow.up20Count * 100 / signalDivisor;
    r->upNRate = flow.upNCount * 100 / signalDivisor;
    return r;
}

int CombineResults(TExchCaclResult& run, int perStock)
{
    TCaclOneStockResult& s = run.summary;
    s = TCaclOneStockResult{};
    s.summary = true;
    int results = 0;
    for (const auto& r : run.stockResults) {
        if (!r)
            continue;
        ++results;
        ++s.stockCount;
        s.netProfit += r->netProfit;
        s.profitRate += r->profitRate;
        s.grossProfit += r->grossProfit;
        s.grossLoss += r->grossLoss;
        s.tradeCount += r->tradeCount;
        s.tradesPerYear += r->tradesPerYear;
        s.winCount += r->winCount;
        s.lossCount += r->lossCount;
        s.avgPeriods += r->avgPeriods;
        s.avgWinPeriods += r->avgWinPeriods;
        s.avgLossPeriods += r->avgLossPeriods;
        s.totalInvested += r->totalInvested;
        s.effectiveInvested += r->effectiveInvested;
        s.annualReturn += r->annualReturn;
        s.annualEffectiveReturn += r->annualEffectiveReturn;
        s.holdReturn += r->holdReturn;
        s.holdAnnualReturn += r->holdAnnualReturn;
        s.turnover += r->turnover;
        s.fees += r->fees;
        s.periodCount += r->periodCount;
        s.avgPosition += r->avgPosition;
        s.avgVolume += r->avgVolume;
        s.successRate += r->successRate;
        s.signalCount += r->signalCount;
        s.up5Rate += r->up5Rate;
        s.up10Rate += r->up10Rate;
        s.up20Rate += r->up20Rate;
        s.upNRate += r->upNRate;
        s.winRate += r->tradeCount * r->winRate;
        s.maxWin = std::max(s.maxWin, r->maxWin);
        s.maxWinStreak = std::max(s.maxWinStreak, r->maxWinStreak);
        s.maxLossStreak = std::max(s.maxLossStreak, r->maxLossStreak);
        s.maxFloatProfit = std::max(s.maxFloatProfit, r->maxFloatProfit);
        s.maxPosition = std::max(s.maxPosition, r->maxPosition);
        s.maxVolume = std::max(s.maxVolume, r->maxVolume);
        s.maxLoss = std::min(s.maxLoss, r->maxLoss);
        s.maxFloatLoss = std::min(s.maxFloatLoss, r->maxFloatLoss);
        if (s.startDate == 0) {
            s.startDate = r->startDate;
            s.endDate = r->endDate;
        } else {
            s.startDate = std::min(s.startDate, r->startDate);
            s.endDate = std::max(s.endDate, r->endDate);
        }
    }
    if (perStock == 0)
        s.effectiveInvested /= results == 0 ? 1 : results;
    const int k = s.stockCount == 0 ? 1 : s.stockCount;
    s.profitRate /= k;
    s.winRate /= s.tradeCount == 0 ? 1 : s.tradeCount;
    s.periodCount /= k;
    for (double* v : {&s.avgPeriods, &s.avgWinPeriods, &s.avgLossPeriods, &s.annualReturn, &s.annualEffectiveReturn,
                      &s.holdReturn, &s.holdAnnualReturn, &s.avgPosition, &s.avgVolume, &s.successRate, &s.up5Rate,
                      &s.up10Rate, &s.up20Rate, &s.upNRate})
        *v /= k;
    return 1;
}

int ComputeRunStatistics(CExchCalcMain* test)
{
    TExchCaclResult* run = test ? test->LastRun() : nullptr;
    if (!run)
        return 0;
    for (const auto& flow : run->flows)
        if (flow)
            run->stockResults.push_back(ComputeStockResult(*flow));
    return CombineResults(*run, test->Model().perStock);
}

std::string FormatParamValue(double value)
{
    char text[64];
    plat::formatC(text, sizeof text, "%.2f", value);
    std::string s = text;
    if (s.find('.') == std::string::npos)
        return s;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

namespace {

std::string JoinValues(const std::vector<std::string>& values)
{
    std::string out = "(";
    for (size_t i = 0; i < values.size(); ++i)
        out += (i ? "," : "") + values[i];
    return out + ")";
}

} // namespace

std::string FormatRunValues(const TExchCaclResult* run)
{
    if (!run || run->values.empty())
        return "无参数";
    std::vector<std::string> values;
    for (double v : run->values)
        values.push_back(FormatParamValue(v));
    return JoinValues(values);
}

std::string FormatFormulaParams(const CExchCalcMain& test)
{
    std::vector<std::string> values;
    if (const CExpression* formula = test.Exp().formula)
        for (const auto& [name, p] : NumericParams(*formula))
            values.push_back(FormatParamValue(p ? p->GetValue(nullptr) : 0.0));
    return JoinValues(values);
}

std::string FormatTestParams(const CExchCalcMain& test, bool dashed, int runKey)
{
    const TExchOptimize& optimize = test.Optimize();
    if (optimize.MarkedCount() == 0)
        return FormatFormulaParams(test);
    if (!dashed) {
        const TExchCaclResult* run = test.GetRun(runKey);
        return run ? FormatRunValues(run) : FormatFormulaParams(test);
    }
    std::vector<double> current;
    if (const CExpression* formula = test.Exp().formula)
        for (const auto& [name, p] : NumericParams(*formula))
            current.push_back(p ? p->GetValue(nullptr) : 0.0);
    std::vector<std::string> values;
    for (size_t i = 0; i < current.size(); ++i)
        values.push_back(optimize.IsMarked(static_cast<int>(i)) ? "-" : FormatParamValue(current[i]));
    return JoinValues(values);
}

} // namespace formula
