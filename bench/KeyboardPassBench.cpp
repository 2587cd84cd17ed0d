// One keyboard lookup pass in mode 0x10 over 30,000 instruments (it should stay under 50 ms).
#include "formula/keyboard/KeyboardSearch.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

formula::KeyboardSnapshot MakeSnapshot()
{
    auto stocks = std::make_shared<std::vector<formula::KeyboardInstrument>>();
    for (int i = 0; i < 30000; ++i) {
        formula::KeyboardInstrument s;
        s.code = std::to_string(600000 + i);
        s.key = CodeInfo(0x1101, s.code);
        s.name = "股票" + std::to_string(i);
        s.abbrev = "GP";
        s.initials = "GP" + std::to_string(i);
        s.line = formula::MakeInstrumentLine(s);
        stocks->push_back(std::move(s));
    }
    formula::KeyboardSnapshot snapshot;
    snapshot.instruments = stocks;
    snapshot.shortcuts = std::make_shared<const std::vector<formula::OstDefaultKeyInfo>>();
    snapshot.formulas = std::make_shared<const std::vector<formula::KeyboardFormula>>();
    return snapshot;
}

void BM_KeyboardPass(benchmark::State& state, const char* text)
{
    const formula::KeyboardSnapshot snapshot = MakeSnapshot();
    for (auto _ : state) {
        auto result = formula::RunKeyboardPass(snapshot, formula::kSearchAll, text, [] { return false; });
        benchmark::DoNotOptimize(result);
    }
}

BENCHMARK_CAPTURE(BM_KeyboardPass, six, "6")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KeyboardPass, six_hundred, "600")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
