// The hot-block report's copy of a member-quote answer of 5,000 records into the quote map and
// the text dump: the time per answer.
#include "bench/QtBenchMain.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "common/instruments/CodeInfo.h"
#include "quote/reports/GridBlockReport.h"

namespace {

std::vector<std::uint8_t> MakeAnswer(int records)
{
    std::vector<std::uint8_t> a(28 + 24 * std::size_t(records), 0);
    a[0] = 0x02;
    a[1] = 0x02;
    const std::uint32_t length = std::uint32_t(24 * records);
    std::memcpy(a.data() + 24, &length, 4);
    for (int i = 0; i < records; ++i) {
        std::uint8_t* p = a.data() + 28 + 24 * i;
        CodeInfo(0x1101, std::to_string(600000 + i)).toBytes(p);
        const std::int32_t price = 1000 + i;
        std::memcpy(p + 8, &price, 4);
        std::memcpy(p + 12, &price, 4);
    }
    return a;
}

void BM_CopyNowData(benchmark::State& state)
{
    const auto answer = MakeAnswer(int(state.range(0)));
    CGridBlockReport report;
    for (auto _ : state) benchmark::DoNotOptimize(report.CopyNowData(answer.data(), answer.size()));
}

} // namespace

BENCHMARK(BM_CopyNowData)->Arg(5000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
