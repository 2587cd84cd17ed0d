// Screenings from a local store in a temp program folder, run in their timer slices to the
// end: MA(5) above 10 over 5,000 instruments of 250 day bars each, and a MACD golden cross over
// 5,000 and over 50,000 instruments of 500 day bars each (the market at scale: under 250 ms).
// Each run is timed on its own (counters min_ms / median_ms / max_ms of three, cpu_ms); threads
// counts the workers testing the instruments (0: the run's own thread, its files read ahead).
// bench/scale runs the scale cases pinned.
#include "QtBenchMain.h"
#include "DayStoreFixture.h"
#include "RunTimes.h"

#include "chart/FormulaCalc.h"
#include "chart/SelStockCalculator.h"
#include "formula/data/ExchangeRecords.h"
#include "formula/data/SingleSelCondition.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "formula/functions/SystemFunctionTable.h"
#include "platform/ui/App.h"

#include <string>
#include <vector>

namespace {

// The screening of one formula line against a threshold over that many instruments of `bars`
// day bars each.
void RunScreening(benchmark::State& state, int count, int bars, const char* name, const char* text, const char* line,
                  const char* threshold)
{
    DayStoreFixture store("orvex-selstock-bench", count, bars,
                          [](int i, int j) { return std::int32_t(800 + (i * 13 + j * 7) % 500); });
    const std::vector<StockUserInfo*>& stocks = store.stocks;

    formula::CMapVariabile formulas, variables, functions;
    formula::CMapVariabile* saved[3] = {formula::SharedFormulaMap(), formula::SharedVariableMap(),
                                        formula::SharedFunctionMap()};
    formula::CMapVariabile* functionTable = &functions;
    formula::BuildSystemFunctions(functionTable);
    formula::SetSharedMaps(&formulas, &variables, &functions);
    auto* value = new formula::CExpValue();
    auto* expression = new formula::CExpression();
    expression->SetName(name);
    expression->SetKind(formula::kKindTech);
    value->SetFormula(expression);
    formulas.Add(formula::TypedKey(name, formula::kKindTech), value);
    expression->Compile(text);

    formula::SingleSelCondition condition;
    condition.info.name = name;
    condition.info.kind = formula::kKindTech;
    condition.info.period = 6;
    condition.info.lineName = line;
    condition.info.compare.op = formula::kCompareAbove;
    condition.info.compare.first = threshold;
    formula::SelStockRequest request;
    request.options = formula::kSelSingleCondition;
    request.single = &condition;
    request.endDate = 20991231;

    RunTimes times;
    for (auto _ : state) {
        std::size_t passed = 0;
        times.Start();
        SelStockCalculator::StartScreening(0, request, stocks,
                                           [&passed](const std::vector<StockUserInfo*>& p) { passed = p.size(); });
        if (SelStockCalculator* run = SelStockCalculator::Current()) state.counters["threads"] = run->WorkerThreads();
        while (SelStockCalculator::IsRunning()) plat::App::processEvents(0);
        times.Stop();
        state.counters["passed"] = double(passed);
    }
    times.Report(state, count, bars);

    CFormulaCalc::ReleaseCalcData();
    formula::SetSharedMaps(saved[0], saved[1], saved[2]);
    formula::FreeVariableMap(&formulas, false);
    formula::FreeVariableMap(&functions, false);
}

void BM_SelStockScreening(benchmark::State& state) { RunScreening(state, 5000, 250, "MA5", "MA5:MA(CLOSE,5);", "MA5", "10"); }

// A MACD golden cross on the last bar, over 500 bars each of the argument's instruments.
void BM_SelStockMacdCross(benchmark::State& state)
{
    RunScreening(state, int(state.range(0)), 500, "MACDX", "DIF:=EMA(CLOSE,12)-EMA(CLOSE,26);DEA:=EMA(DIF,9);GOLD:CROSS(DIF,DEA);", "GOLD",
                 "0.5");
}

} // namespace

BENCHMARK(BM_SelStockScreening)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SelStockMacdCross)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
