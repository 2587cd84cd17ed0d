// The program's part of a trading-system test at scale: the run's request for each of 5,000
// stocks answered by the formula calculator (code 0x42) over its day file of 2,500 bars in a
// local store, with an MA(5) / MA(20) cross's ENTERLONG and EXITLONG lines; the library's walk
// over those lines is bench_exch_backtest's BM_ExchMaCross. Counters min_ms / median_ms /
// max_ms of three runs; bench/scale runs it pinned.
#include "QtBenchMain.h"
#include "DayStoreFixture.h"
#include "RunTimes.h"

#include "chart/FormulaCalc.h"
#include "formula/data/CompileDataRequests.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "formula/functions/SystemFunctionTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

void BM_ExchSignalMaCross(benchmark::State& state)
{
    const int kStocks = int(state.range(0));
    const int kBars = int(state.range(1));
    DayStoreFixture store("orvex-exch-signal-bench", kStocks, kBars,
                          [](int i, int j) { return std::int32_t(1000 + (j * 37 + (i % 16) * 11) % 200); });

    formula::CMapVariabile formulas, variables, functions;
    formula::CMapVariabile* saved[3] = {formula::SharedFormulaMap(), formula::SharedVariableMap(),
                                        formula::SharedFunctionMap()};
    formula::CMapVariabile* functionTable = &functions;
    formula::BuildSystemFunctions(functionTable);
    formula::SetSharedMaps(&formulas, &variables, &functions);
    auto* value = new formula::CExpValue();
    auto* expression = new formula::CExpression();
    expression->SetName("MACROSS");
    expression->SetKind(formula::kKindSystem);
    value->SetFormula(expression);
    formulas.Add(formula::TypedKey("MACROSS", formula::kKindSystem), value);
    expression->Compile("ENTERLONG:CROSS(MA(CLOSE,5),MA(CLOSE,20));EXITLONG:CROSS(MA(CLOSE,20),MA(CLOSE,5));");
    CFormulaCalc::SetFormulaTable(&formulas);

    // The request as the run makes it: room for the test days, the two lines by name.
    const int capacity = kBars + 1;
    std::vector<formula::DoubleValue> arrays[3];
    for (auto& a : arrays) a.assign(std::size_t(capacity), formula::DoubleValue{});
    formula::TExchLineBuffers lines;
    lines.capacity = capacity;
    lines.line1 = arrays[0].data();
    lines.line2 = arrays[1].data();
    lines.line3 = arrays[2].data();
    const std::string names[3] = {"ENTERLONG", "EXITLONG", ""};
    formula::TExchStockRequest request;
    request.formula = expression;
    request.lineName = &names[0];
    request.value1Text = &names[1];
    request.value2Text = &names[2];
    request.startDate = 20230101;
    request.endDate = 20991231;
    request.lineCapacity = capacity;
    request.reserved = 1;
    request.periodCode = 6;
    request.lines = &lines;
    request.exRights = 1;

    RunTimes times;
    // Counted in integers: a sum of doubles is a chain of dependent adds over every bar, which
    // timed the count rather than the answers.
    std::int64_t answered = 0, entries = 0;
    for (auto _ : state) {
        answered = entries = 0;
        times.Start();
        for (StockUserInfo* stock : store.stocks) {
            std::uint8_t code[formula::kCodeInfoSize];
            stock->key.toBytes(code);
            request.code = code;
            lines.count1 = lines.count2 = lines.count3 = 0;
            if (CFormulaCalc::ExchCalcStock(&request) != kExchCalcDone) continue;
            ++answered;
            for (int j = 0; j < lines.count1; ++j) entries += lines.line1[j].value == 1.0;
        }
        times.Stop();
    }
    state.counters["answered"] = double(answered);
    state.counters["entries"] = double(entries);
    times.Report(state, kStocks, kBars);

    CFormulaCalc::ReleaseCalcData();
    CFormulaCalc::SetFormulaTable(nullptr);
    formula::SetSharedMaps(saved[0], saved[1], saved[2]);
    formula::FreeVariableMap(&formulas, false);
    formula::FreeVariableMap(&functions, false);
}

} // namespace

BENCHMARK(BM_ExchSignalMaCross)->Args({5000, 2500})->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
