// Merging a 32,000-bar answer into a 32,000-bar LMEDATA file, decoding, merging and encoding
// as the bar-saving view does per answer, in time per merge.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "view/views/ViewTmvSmall.h"

namespace {

constexpr int kBars = 32000;

// Stored bars are every other day back from the newest; the answer overlaps half of them.
std::string StoredFile()
{
    std::vector<LmeDayBar> stored;
    for (int i = 0; i < kBars; ++i) {
        LmeDayBar b;
        b.date = 2 * (kBars - i);
        b.close = float(i);
        stored.push_back(b);
    }
    return WriteLmeBars(stored);
}

std::vector<AnswerDayBar> Answer()
{
    std::vector<AnswerDayBar> answer;
    for (int i = 0; i < kBars; ++i) {
        AnswerDayBar a;
        a.date = kBars + i;
        a.close = 1000 + i;
        a.volume = std::uint32_t(i);
        answer.push_back(a);
    }
    return answer;
}

void BM_MergeAnswerIntoFile(benchmark::State& state)
{
    const std::string file = StoredFile();
    const std::vector<AnswerDayBar> answer = Answer();
    for (auto _ : state) {
        std::string merged = WriteLmeBars(MergeLmeBars(ReadLmeBars(file), answer, 1000));
        benchmark::DoNotOptimize(merged);
    }
}
BENCHMARK(BM_MergeAnswerIntoFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
