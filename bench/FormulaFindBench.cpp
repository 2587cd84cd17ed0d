// The find dialog's walk: an all-scopes search over a snapshot of 5,000 formulas, for a keyword
// that matches nothing (every text of every entry is read) and one that matches one in ten.
// The dialog's worker must end such a walk well under 50 ms.
#include "formula/engine/FormulaFinder.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

std::vector<formula::FormulaFindEntry> Snapshot()
{
    std::vector<formula::FormulaFindEntry> entries(5000);
    for (size_t i = 0; i < entries.size(); ++i) {
        formula::FormulaFindEntry& e = entries[i];
        e.kind = static_cast<uint8_t>(1u << (i % 4));
        e.name = (i % 10 == 0 ? "MACD" : "IND") + std::to_string(i);
        e.key = std::to_string(e.kind) + e.name;
        e.description = "指标描述：均线与量能的组合，第" + std::to_string(i) + "号";
        e.notes = std::string(300, 'n') + "用法注释：上穿买入，下穿卖出。";
        e.wizard = "周期Param#1(5-250)平滑Param#2(1-30)";
        e.source = "MA1:MA(CLOSE,N);MA2:MA(CLOSE,M);VOLR:VOL/MA(VOL,5);" + std::string(200, ' ') + "X:CROSS(MA1,MA2);";
    }
    return entries;
}

void FindAllScopes(benchmark::State& state, const char* keyword)
{
    const std::vector<formula::FormulaFindEntry> entries = Snapshot();
    std::atomic<bool> run{true};
    int hits = 0;
    for (auto _ : state) {
        hits = formula::FindInSnapshot(entries, keyword, formula::kFindScopeAll, 0xF, run, nullptr,
                                       [](const formula::FormulaFindEntry&, const std::string&) {});
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}

void BM_FindNothing(benchmark::State& state) { FindAllScopes(state, "ZZZNOWHERE"); }
void BM_FindOneInTen(benchmark::State& state) { FindAllScopes(state, "MACD"); }

BENCHMARK(BM_FindNothing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindOneInTen)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
