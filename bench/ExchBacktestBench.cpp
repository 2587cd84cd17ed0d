// One back-test run, the per-stock walk and the statistics, with the stock requests answered in
// the worker from prepared lines: 1,000 stocks of 1,000 bars each (it should stay under 0.5 s) and
// a market, 5,000 stocks of 500 bars (under 2 s with the formula's own evaluation, which the
// screening bench times over the same market). The progress the run posts is counted as the
// UI thread takes it, as the dialog's bar would move: how many moves a run, the time to the first
// and the longest wait between two (counters progress, first_ms, gap_ms).
// BM_ExchMaCross is the run at scale, 5,000 stocks of 2,500 bars: a trading system's MA(5) /
// MA(20) cross, its ENTERLONG and EXITLONG lines answered from 16 prepared price patterns; the
// program's part of it, those lines computed over the stored day files, is bench_exch_signal's.
// Counters min_ms / median_ms / max_ms of three runs; bench/scale runs both pinned.
#include "QtBenchMain.h"
#include "ExchMaCrossSettings.h"
#include "RunTimes.h"

#include "common/instruments/StockUserInfo.h"
#include "formula/engine/Expression.h"
#include "formula/tradetest/ExchCalcMain.h"
#include "platform/base/Path.h"
#include "platform/ui/App.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Takes the run's progress notices on the UI thread with their arrival times.
class ProgressWindow : public plat::Window {
public:
    using Clock = std::chrono::steady_clock;
    static plat::MsgId Message() { return plat::registerMessage("Exch Bench Notice"); }
    std::vector<Clock::time_point> moves;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg != Message())
            return plat::Window::onMessage(msg, w, l);
        if (w == formula::kExchProgress)
            moves.push_back(Clock::now());
        return 0;
    }
};

void BM_ExchPerStockRun(benchmark::State& state)
{
    const int kStocks = int(state.range(0));
    const int kBars = int(state.range(1));
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "orvex-exch-bench";
    std::filesystem::create_directories(dir / "Setting");
    plat::setProgramDirForTests(dir.string());

    std::vector<std::unique_ptr<StockUserInfo>> table;
    std::vector<StockUserInfo*> stocks;
    for (int i = 0; i < kStocks; ++i) {
        table.push_back(std::make_unique<StockUserInfo>());
        table.back()->key = CodeInfo(0x1101, std::to_string(600000 + i));
        stocks.push_back(table.back().get());
    }
    std::vector<uint8_t> bars(size_t(kBars) * formula::kBarRecordSize);
    std::vector<formula::DoubleValue> line(kBars);
    for (int j = 0; j < kBars; ++j) {
        const uint32_t date = 20000101 + uint32_t(j);
        const int32_t close = 1000 + (j * 37) % 200, high = close + 10, low = close - 10;
        uint8_t* bar = bars.data() + size_t(j) * formula::kBarRecordSize;
        std::memcpy(bar, &date, 4);
        std::memcpy(bar + 8, &high, 4);
        std::memcpy(bar + 12, &low, 4);
        std::memcpy(bar + 16, &close, 4);
        line[j] = formula::DoubleValue(j % 7 == 0 ? 1.0 : 0.0);
    }

    formula::CExpression formula;
    formula.SetName("BENCH");
    formula.SetKind(4);
    auto test = std::make_unique<formula::CExchCalcMain>();
    test->SetFormula(&formula);
    formula::TExchModel model;
    model.stocks = stocks;
    test->ApplySettings(&model);
    formula::TExchBuy buy;
    buy.testDays = kBars;
    buy.buyMode = 1;
    buy.repeatMode = 1;
    test->ApplySettings(&buy);
    formula::TExchSell sell;
    sell.closeAfterPeriods = 5;
    sell.stopLossOn = 1;
    test->ApplySettings(&sell);
    test->SetHostAnswer([&](uintptr_t code, intptr_t argument) -> intptr_t {
        if (code == 0x44)
            return 100;
        if (code != 0x42)
            return 0;
        auto* request = reinterpret_cast<formula::TExchStockRequest*>(argument);
        const int n = std::min(kBars, request->lines->capacity);
        request->lines->SetLine(line.data(), n, 0);
        request->bars = bars.data();
        return 0;
    });

    ProgressWindow progress;
    if (progress.create(plat::CreateParams{}))
        test->SetNotifyTarget(progress.id(), ProgressWindow::Message());
    double moves = 0, first = 0, gap = 0;
    for (auto _ : state) {
        progress.moves.clear();
        const auto start = ProgressWindow::Clock::now();
        if (test->Start() != 0) {
            state.SkipWithError("the run did not start");
            break;
        }
        while (!test->IsWorkerDone())
            plat::App::processEvents(1);
        plat::App::processEvents(10);
        benchmark::DoNotOptimize(test->GetSummary(-1));
        using Ms = std::chrono::duration<double, std::milli>;
        moves += double(progress.moves.size());
        if (!progress.moves.empty()) {
            first = std::max(first, Ms(progress.moves.front() - start).count());
            for (size_t i = 1; i < progress.moves.size(); ++i)
                gap = std::max(gap, Ms(progress.moves[i] - progress.moves[i - 1]).count());
        }
    }
    state.counters["progress"] = benchmark::Counter(moves, benchmark::Counter::kAvgIterations);
    state.counters["first_ms"] = first;
    state.counters["gap_ms"] = gap;
    test.reset();
    plat::setProgramDirForTests("");
    std::filesystem::remove_all(dir);
}

BENCHMARK(BM_ExchPerStockRun)->Args({1000, 1000})->Args({5000, 500})->Unit(benchmark::kMillisecond)->Iterations(3);

// A price pattern's bars with its MA(5) / MA(20) cross lines, as the program would answer them.
struct CrossPattern {
    std::vector<uint8_t> bars;
    std::vector<formula::DoubleValue> enter, exit;
};

CrossPattern MakeCrossPattern(int pattern, int count)
{
    CrossPattern p;
    p.bars.resize(size_t(count) * formula::kBarRecordSize);
    p.enter.resize(size_t(count));
    p.exit.resize(size_t(count));
    std::vector<double> close(static_cast<size_t>(count));
    for (int j = 0; j < count; ++j) {
        const uint32_t date = uint32_t((2023 + j / 336) * 10000 + (1 + j / 28 % 12) * 100 + 1 + j % 28);
        const int32_t c = 1000 + (j * 37 + pattern * 11) % 200, high = c + 10, low = c - 10;
        uint8_t* bar = p.bars.data() + size_t(j) * formula::kBarRecordSize;
        std::memcpy(bar, &date, 4);
        std::memcpy(bar + 8, &high, 4);
        std::memcpy(bar + 12, &low, 4);
        std::memcpy(bar + 16, &c, 4);
        close[size_t(j)] = c;
    }
    const auto ma = [&](int n, int j) {
        double sum = 0;
        for (int k = 0; k < n; ++k) sum += close[size_t(j - k)];
        return sum / n;
    };
    for (int j = 20; j < count; ++j) {
        const double f0 = ma(5, j - 1), s0 = ma(20, j - 1), f1 = ma(5, j), s1 = ma(20, j);
        p.enter[size_t(j)] = formula::DoubleValue(f0 < s0 && f1 > s1 ? 1.0 : 0.0);
        p.exit[size_t(j)] = formula::DoubleValue(s0 < f0 && s1 > f1 ? 1.0 : 0.0);
    }
    return p;
}

void BM_ExchMaCross(benchmark::State& state)
{
    const int kStocks = int(state.range(0));
    const int kBars = int(state.range(1));
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "orvex-exch-macross-bench";
    std::filesystem::create_directories(dir / "Setting");
    plat::setProgramDirForTests(dir.string());

    std::vector<std::unique_ptr<StockUserInfo>> table;
    std::vector<StockUserInfo*> stocks;
    for (int i = 0; i < kStocks; ++i) {
        table.push_back(std::make_unique<StockUserInfo>());
        table.back()->key = CodeInfo(0x1101, std::to_string(600000 + i));
        stocks.push_back(table.back().get());
    }
    constexpr int kPatterns = 16;
    std::vector<CrossPattern> patterns;
    for (int k = 0; k < kPatterns; ++k) patterns.push_back(MakeCrossPattern(k, kBars));

    formula::CExpression formula;
    formula.SetName("MACROSS");
    formula.SetKind(4);
    auto test = std::make_unique<formula::CExchCalcMain>();
    test->SetFormula(&formula);
    ApplyMaCrossSettings(*test, stocks, kBars);
    test->SetHostAnswer([&](uintptr_t code, intptr_t argument) -> intptr_t {
        if (code == 0x44)
            return 100;
        if (code != 0x42)
            return 0;
        auto* request = reinterpret_cast<formula::TExchStockRequest*>(argument);
        // The stock's number is its code's last digits.
        const CodeInfo key = CodeInfo::fromBytes(request->code);
        const CrossPattern& p = patterns[size_t(std::stoi(key.codeText()) % kPatterns)];
        const int n = std::min(kBars, request->lines->capacity);
        request->lines->SetLine(p.enter.data(), n, 0);
        request->lines->SetLine(p.exit.data(), n, 1);
        request->bars = p.bars.data();
        return 0;
    });

    RunTimes times;
    TimeMaCrossRuns(state, *test, times);
    times.Report(state, kStocks, kBars);
    test.reset();
    plat::setProgramDirForTests("");
    std::filesystem::remove_all(dir);
}

BENCHMARK(BM_ExchMaCross)->Args({5000, 2500})->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
