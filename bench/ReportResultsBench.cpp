// The analysis report's results of 5,000 instruments x 14 columns: storing them, the final sort
// by the last column and filling one visible page of 40 rows (the end of a run).
#include "bench/QtBenchMain.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "common/instruments/StockUserInfo.h"
#include "quote/reports/GridReportAnalysisBase.h"

namespace {

constexpr int kColumns = 14;

void BM_ReportResults(benchmark::State& state)
{
    const int count = int(state.range(0));
    std::vector<std::unique_ptr<StockUserInfo>> stocks;
    for (int i = 0; i < count; ++i) {
        auto s = std::make_unique<StockUserInfo>();
        s->key = CodeInfo(0x1101, std::to_string(600000 + i));
        s->preClose = 1000 + i;
        stocks.push_back(std::move(s));
    }
    std::vector<double> values(std::size_t(count) * kColumns);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = double((i * 7919) % 100003) / 7.0;
    for (auto _ : state) {
        CGridReportAnalysisBase report;
        report.Create(plat::Rect{0, 0, 800, 40 * 20}, nullptr, 1);
        ReportColumnRecord columns;
        for (int c = 0; c < kColumns; ++c) columns.entries.push_back({11324 + c, "列" + std::to_string(c)});
        report.OnCompileData(reportcode::kResultColumns, reinterpret_cast<std::intptr_t>(&columns));
        for (int i = 0; i < count; ++i) {
            ReportInstrumentResult result;
            result.stock = stocks[std::size_t(i)].get();
            ReportFormulaResult f;
            for (int c = 0; c < kColumns; ++c) f.values[11324 + c] = &values[std::size_t(i) * kColumns + std::size_t(c)];
            result.formulas.push_back(std::move(f));
            report.AddResultRow(&result);
        }
        report.OnCompileData(reportcode::kRunEnd, 0);
        report.destroy();
    }
}

} // namespace

BENCHMARK(BM_ReportResults)->Arg(5000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
