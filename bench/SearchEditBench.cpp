// One keystroke of the search box: matching the typed text against every instrument of the
// market tables and sorting the candidates, over 20,000 instruments.
#include "controls/ACEdit.h"
#include "controls/ACListWnd.h"
#include "common/instruments/BourseRegistry.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kInstruments = 20000;

void FillTables()
{
    static bool done = false;
    if (done) return;
    done = true;
    ClearAllBourses();
    const std::uint16_t words[] = {0x1100, 0x1200};
    for (int t = 0; t < 2; ++t) {
        CKtBourseInfo* b = FindOrCreateBourse(words[t]);
        const int n = kInstruments / 2;
        b->PrepareStockArray(n);
        for (int i = 0; i < n; ++i) {
            char code[8];
            std::snprintf(code, sizeof code, "%c%05d", t ? '0' : '6', i);
            StockUserInfo* s = b->GetStockAt(i);
            s->key = CodeInfo(words[t], code);
            s->setName((i % 7 == 0 ? "ST股票" : "股票") + std::to_string(i));
        }
    }
}

void SearchAndSort(benchmark::State& state, const char* typed)
{
    FillTables();
    CACListWnd list;
    for (auto _ : state) {
        list.Candidates() = CACEdit::CollectMatches(typed);
        list.SortEntries();
        benchmark::DoNotOptimize(list.Candidates().data());
    }
    state.counters["candidates"] = double(list.Candidates().size());
}

void BM_KeystrokeFewMatches(benchmark::State& state) { SearchAndSort(state, "6001"); }
void BM_KeystrokeManyMatches(benchmark::State& state) { SearchAndSort(state, "1"); }
void BM_KeystrokeLetters(benchmark::State& state) { SearchAndSort(state, "st"); }

} // namespace

BENCHMARK(BM_KeystrokeFewMatches);
BENCHMARK(BM_KeystrokeManyMatches);
BENCHMARK(BM_KeystrokeLetters);
BENCHMARK_MAIN();
