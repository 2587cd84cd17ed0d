// Formulas through the expression tree over a million bars, in bars per second.
//
// The indicators are measured against figures taken on the project's machine with a well-known C
// technical-analysis library over 1,000,000 bars (million bars per second): SMA(5) about 260-290,
// EMA(3) about 290-300, STDDEV(20) about 250, MACD about 210. The aim is to stay within twice
// those through the formula tree: about 130, 145, 125 and 105. Those figures are quoted, not
// measured here; this benchmark measures only the formula side.
#include "formula/data/KtDataSource.h"
#include "formula/engine/ExpCalcContext.h"
#include "formula/engine/Expression.h"
#include "formula/engine/Value.h"
#include "formula/engine/LineProperty.h"
#include "formula/engine/MapVariabile.h"
#include "formula/functions/SystemFunctionTable.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace formula;

constexpr int kBars = 1000000;

// A million daily-like bars in the data source, and the shared maps the parser resolves through.
struct Bench {
    Bench()
    {
        CMapVariabile* table = &functions;
        BuildSystemFunctions(table);
        SetSharedMaps(&formulas, &variables, &functions);
        std::vector<uint8_t> images(size_t(kBars) * kBarRecordSize, 0);
        for (int i = 0; i < kBars; ++i) {
            const int32_t price = 1000 + (i * 7919) % 500;
            const uint32_t words[kBarFieldWords] = {uint32_t(20000101 + i % 28), uint32_t(price), uint32_t(price + 20),
                                                    uint32_t(price - 20), uint32_t(price + 5), uint32_t(i), uint32_t(i % 1000), 0};
            std::memcpy(images.data() + size_t(i) * kBarRecordSize, words, sizeof words);
        }
        source.LoadBars(images.data(), kBars, 1, 1, 0, 100, 2, kFieldAll, 0);
    }
    CMapVariabile formulas, variables, functions;
    CKtDataSource source;
};

Bench& Shared()
{
    static Bench bench;
    return bench;
}

void RunFormula(benchmark::State& state, const char* text)
{
    Bench& bench = Shared();
    CExpression formula;
    if (formula.Compile(text) != 0) {
        state.SkipWithError("formula does not compile");
        return;
    }
    for (auto _ : state) {
        CLineProperty line;
        line.dataSource = &bench.source;
        formula.CalcLine(&line, 0, 0, nullptr, nullptr);
        benchmark::DoNotOptimize(line.series);
    }
    state.SetItemsProcessed(state.iterations() * kBars);
}

// Each output line of the formula computed in order, as a chart asks for them: later lines read
// the series of earlier ones, so every line lives until the pass is done.
void RunLines(benchmark::State& state, const char* text)
{
    Bench& bench = Shared();
    CExpression formula;
    if (formula.Compile(text) != 0) {
        state.SkipWithError("formula does not compile");
        return;
    }
    CMapVariabile* variables = formula.GetVariables();
    for (auto _ : state) {
        std::vector<std::unique_ptr<CLineProperty>> lines;
        for (int i = 0; variables && i < variables->GetOrderCount(); ++i) {
            CValue* line = variables->GetAt(i);
            if (!line || !line->HasFlags(kValueOutputLine))
                continue;
            auto& out = lines.emplace_back(std::make_unique<CLineProperty>());
            out->dataSource = &bench.source;
            line->CalcSeries(out.get(), 0, 0, nullptr, nullptr);
            benchmark::DoNotOptimize(out->series);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBars);
}

// The quoted reference for the indicator, in million bars per second, as a counter beside it.
void Quote(benchmark::State& state, double referenceMillions)
{
    state.counters["reference_Mbars_s"] = referenceMillions;
    state.counters["goal_Mbars_s"] = referenceMillions / 2;
}

void BM_ClosePlusOne(benchmark::State& state) { RunFormula(state, "C+1"); }
void BM_TypicalPrice(benchmark::State& state) { RunFormula(state, "(H+L+C)/3"); }
void BM_Ma5(benchmark::State& state)
{
    RunFormula(state, "MA(C,5)");
    Quote(state, 260);
}
void BM_Ema3(benchmark::State& state)
{
    RunFormula(state, "EMA(C,3)");
    Quote(state, 290);
}
void BM_Std20(benchmark::State& state)
{
    RunFormula(state, "STD(C,20)");
    Quote(state, 250);
}
void BM_Macd(benchmark::State& state)
{
    RunLines(state, "DIF:EMA(C,12)-EMA(C,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2;");
    Quote(state, 210);
}

BENCHMARK(BM_ClosePlusOne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypicalPrice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ma5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ema3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Std20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Macd)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
