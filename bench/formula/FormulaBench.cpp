// Formulas through the expression tree over a million bars, in bars per second.
#include "formula/data/KtDataSource.h"
#include "formula/engine/ExpCalcContext.h"
#include "formula/engine/Expression.h"
#include "formula/engine/LineProperty.h"
#include "formula/engine/MapVariabile.h"
#include "formula/functions/SystemFunctionTable.h"

#include <benchmark/benchmark.h>

#include <cstring>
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

void BM_ClosePlusOne(benchmark::State& state) { RunFormula(state, "C+1"); }
void BM_TypicalPrice(benchmark::State& state) { RunFormula(state, "(H+L+C)/3"); }

BENCHMARK(BM_ClosePlusOne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypicalPrice)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
