// Formulas through the expression tree over a million bars (or --bars=N), in bars per second, and
// C+1 as a plain loop over the same arrays.
//
//   bench_formula [PEER_FILE] [--bars=N] [benchmark flags]
//
// PEER_FILE is what the C indicator libraries' timing printed in the same invocation
// (bench/peer/peer_timing.c; bench/formula-vs-peer builds and runs both): the figures of MA, EMA,
// STD, MACD, RSI and BOLL are then printed beside Tulip Indicators', those of the shipped
// indicators TA-Lib also has beside TA-Lib's, with their ratio, and C+1 beside the plain loop.
// This tree's figure is its fastest single pass (wall time), the statistic the peers print (the
// best of their seven calls); pass --benchmark_repetitions for more than one run of passes.
#include "formula/data/KtDataSource.h"
#include "formula/engine/ExpCalcContext.h"
#include "formula/engine/Expression.h"
#include "formula/engine/Value.h"
#include "formula/engine/LineProperty.h"
#include "formula/engine/MapVariabile.h"
#include "formula/functions/SystemFunctionTable.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace formula;

// The bars of the main series: a million unless --bars says otherwise.
int g_bars = 1000000;
// Few enough that every series of a MACD pass stays in the last-level cache.
constexpr int kBarsInCache = 100000;

// A million daily-like bars in the data source, and the shared maps the parser resolves through.
struct Bench {
    explicit Bench(int count) : bars(count)
    {
        CMapVariabile* table = &functions;
        BuildSystemFunctions(table);
        SetSharedMaps(&formulas, &variables, &functions);
        std::vector<uint8_t> images(size_t(bars) * kBarRecordSize, 0);
        for (int i = 0; i < bars; ++i) {
            const int32_t price = 1000 + int32_t((int64_t(i) * 7919) % 500);
            const uint32_t words[kBarFieldWords] = {uint32_t(20000101 + i % 28), uint32_t(price), uint32_t(price + 20),
                                                    uint32_t(price - 20), uint32_t(price + 5), uint32_t(i), uint32_t(i % 1000), 0};
            std::memcpy(images.data() + size_t(i) * kBarRecordSize, words, sizeof words);
        }
        source.LoadBars(images.data(), bars, 1, 1, 0, 100, 2, kFieldAll, 0);
    }
    int bars;
    CMapVariabile formulas, variables, functions;
    CKtDataSource source;
};

Bench& Shared()
{
    static Bench bench(g_bars);
    return bench;
}

Bench& InCache()
{
    static Bench bench(kBarsInCache);
    return bench;
}

// Times each pass on its own and reports the fastest as bars per second ("best").
class PassTimer {
public:
    void Start() { start_ = Clock::now(); }
    void Stop()
    {
        const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
        best_ = std::min(best_, seconds);
    }
    void Report(benchmark::State& state, int bars = g_bars) const
    {
        if (best_ > 0.0 && best_ < 1e30)
            state.counters["best"] = benchmark::Counter(bars / best_);
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start_;
    double best_ = 1e300;
};

void RunFormula(benchmark::State& state, const char* text)
{
    Bench& bench = Shared();
    CExpression formula;
    if (formula.Compile(text) != 0) {
        state.SkipWithError("formula does not compile");
        return;
    }
    PassTimer timer;
    for (auto _ : state) {
        CLineProperty line;
        line.dataSource = &bench.source;
        timer.Start();
        formula.CalcLine(&line, 0, 0, nullptr, nullptr);
        benchmark::DoNotOptimize(line.series);
        timer.Stop();
    }
    timer.Report(state);
    state.SetItemsProcessed(state.iterations() * g_bars);
}

// Each output line of the formula computed whole, in order, as a reference to a formula's line
// computes them (a chart does the same into records it keeps): later lines read the series of
// earlier ones, so every line lives until the pass is done.
void RunLines(benchmark::State& state, const char* text, Bench& bench = Shared())
{
    CExpression formula;
    if (formula.Compile(text) != 0) {
        state.SkipWithError("formula does not compile");
        return;
    }
    CMapVariabile* variables = formula.GetVariables();
    PassTimer timer;
    for (auto _ : state) {
        std::vector<std::unique_ptr<CLineProperty>> lines;
        timer.Start();
        for (int i = 0; variables && i < variables->GetOrderCount(); ++i) {
            CValue* line = variables->GetAt(i);
            if (!line || !line->HasFlags(kValueOutputLine))
                continue;
            auto& out = lines.emplace_back(std::make_unique<CLineProperty>());
            out->dataSource = &bench.source;
            line->CalcSeries(out.get(), 0, 0, nullptr, nullptr);
            benchmark::DoNotOptimize(out->series);
        }
        timer.Stop();
    }
    timer.Report(state, bench.bars);
    state.SetItemsProcessed(state.iterations() * bench.bars);
}

// Every line of the formula in order, its := lines too, as a chart computes them.
void RunAllLines(benchmark::State& state, const char* text, Bench& bench = Shared())
{
    CExpression formula;
    if (formula.Compile(text) != 0) {
        state.SkipWithError("formula does not compile");
        return;
    }
    CMapVariabile* variables = formula.GetVariables();
    PassTimer timer;
    for (auto _ : state) {
        std::vector<std::unique_ptr<CLineProperty>> lines;
        timer.Start();
        for (int i = 0; variables && i < variables->GetOrderCount(); ++i) {
            CValue* line = variables->GetAt(i);
            if (!line || !line->HasFlags(kValueFormula))
                continue;
            auto& out = lines.emplace_back(std::make_unique<CLineProperty>());
            out->dataSource = &bench.source;
            line->CalcSeries(out.get(), 0, 0, nullptr, nullptr);
            benchmark::DoNotOptimize(out->series);
        }
        timer.Stop();
    }
    timer.Report(state, bench.bars);
    state.SetItemsProcessed(state.iterations() * bench.bars);
}

// The shipped indicators with their default periods, the lines the peers compute (without the
// averages of a line that some of them add).
constexpr const char* kRsi14 = "LC:=REF(CLOSE,1);RSI:SMA(MAX(CLOSE-LC,0),14,1)/SMA(ABS(CLOSE-LC),14,1)*100;";
constexpr const char* kBoll = "BOLL:MA(CLOSE,20);UB:BOLL+2*STD(CLOSE,20);LB:BOLL-2*STD(CLOSE,20);";
constexpr const char* kKdj =
    "RSV:=(CLOSE-LLV(LOW,9))/(HHV(HIGH,9)-LLV(LOW,9))*100;K:SMA(RSV,3,1);D:SMA(K,3,1);J:3*K-2*D;";
constexpr const char* kCci = "TYP:=(HIGH+LOW+CLOSE)/3;CCI:(TYP-MA(TYP,14))/(0.015*AVEDEV(TYP,14));";
constexpr const char* kWr = "WR:100*(HHV(HIGH,10)-CLOSE)/(HHV(HIGH,10)-LLV(LOW,10));";
constexpr const char* kObv = "VA:=IF(CLOSE>REF(CLOSE,1),VOL,IF(CLOSE<REF(CLOSE,1),-VOL,0));OBV:SUM(VA,0);";
constexpr const char* kTrix = "MTR:=EMA(EMA(EMA(CLOSE,12),12),12);TRIX:(MTR-REF(MTR,1))/REF(MTR,1)*100;";
constexpr const char* kRoc = "ROC:100*(CLOSE-REF(CLOSE,12))/REF(CLOSE,12);";
constexpr const char* kMtm = "MTM:CLOSE-REF(CLOSE,12);";
void BM_Rsi14(benchmark::State& state) { RunAllLines(state, kRsi14); }
void BM_Boll(benchmark::State& state) { RunAllLines(state, kBoll); }
void BM_Kdj(benchmark::State& state) { RunAllLines(state, kKdj); }
void BM_Cci(benchmark::State& state) { RunAllLines(state, kCci); }
void BM_Wr(benchmark::State& state) { RunAllLines(state, kWr); }
void BM_Obv(benchmark::State& state) { RunAllLines(state, kObv); }
void BM_Trix(benchmark::State& state) { RunAllLines(state, kTrix); }
void BM_Roc(benchmark::State& state) { RunAllLines(state, kRoc); }
void BM_Mtm(benchmark::State& state) { RunAllLines(state, kMtm); }

// A formula of one's own (ORVEX_FORMULA_TEXT), every line as above: what a change of the text
// costs, e.g. a repeated call written once.
void BM_Text(benchmark::State& state)
{
    const char* text = std::getenv("ORVEX_FORMULA_TEXT");
    if (!text || !*text) {
        state.SkipWithError("ORVEX_FORMULA_TEXT is not set");
        return;
    }
    RunAllLines(state, text);
}

void BM_ClosePlusOne(benchmark::State& state) { RunFormula(state, "C+1"); }
void BM_TypicalPrice(benchmark::State& state) { RunFormula(state, "(H+L+C)/3"); }
void BM_Ma5(benchmark::State& state) { RunFormula(state, "MA(C,5)"); }
void BM_Ema3(benchmark::State& state) { RunFormula(state, "EMA(C,3)"); }
void BM_Std20(benchmark::State& state) { RunFormula(state, "STD(C,20)"); }
// Averages over longer windows and a division, which take other paths than MA(C,5) and C+1.
void BM_Ma20(benchmark::State& state) { RunFormula(state, "MA(C,20)"); }
void BM_Ma60(benchmark::State& state) { RunFormula(state, "MA(C,60)"); }
void BM_Ma120(benchmark::State& state) { RunFormula(state, "MA(C,120)"); }
void BM_Division(benchmark::State& state) { RunFormula(state, "C/O"); }
void BM_ChangeRatio(benchmark::State& state) { RunFormula(state, "(C-O)/O*100"); }
// MACD's parts on their own: the difference of two averages, and an operator chain over two series.
void BM_TwoEmaDifference(benchmark::State& state) { RunFormula(state, "EMA(C,12)-EMA(C,26)"); }
void BM_TwoSeriesChain(benchmark::State& state) { RunFormula(state, "(C-O)*2"); }
void BM_TwoSeriesStep(benchmark::State& state) { RunFormula(state, "C-O"); }
constexpr const char* kMacd = "DIF:EMA(C,12)-EMA(C,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2;";
void BM_Macd(benchmark::State& state) { RunLines(state, kMacd); }
// The same over bars that all stay in the cache: how much of a million bars' pass is waiting on
// memory.
void BM_MacdInCache(benchmark::State& state) { RunLines(state, kMacd, InCache()); }

// C+1 written by hand over the data source's closes into a series of the same records, kept
// from one pass to the next: what the tree's C+1 is measured against.
void BM_PlainLoop(benchmark::State& state)
{
    Bench& bench = Shared();
    const DoubleValue* close = bench.source.GetFieldValues(kFieldClose);
    std::vector<DoubleValue> out(g_bars);
    PassTimer timer;
    for (auto _ : state) {
        timer.Start();
        for (int i = 0; i < g_bars; ++i)
            out[size_t(i)].value = close[i].value + 1.0;
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
        timer.Stop();
    }
    timer.Report(state);
    state.SetItemsProcessed(state.iterations() * g_bars);
}

BENCHMARK(BM_ClosePlusOne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypicalPrice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ma5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ema3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Std20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ma20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ma60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ma120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Division)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeRatio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoEmaDifference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoSeriesChain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoSeriesStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Macd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MacdInCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rsi14)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Boll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kdj)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cci)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Wr)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Obv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Trix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Roc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mtm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Text)->Unit(benchmark::kMillisecond);

// Keeps the best figure of each benchmark (million bars per second of its fastest pass) while
// the console shows every run.
class BestFigures : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const auto it = run.counters.find("best");
            if (it == run.counters.end())
                continue;
            double& best = best_[run.run_name.function_name];
            best = std::max(best, double(it->second) / 1e6);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Best(const std::string& name) const
    {
        const auto it = best_.find(name);
        return it == best_.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> best_;
};

// The peers' lines: "PEER NAME FIGURE M bars/s ...", figure by "PEER NAME".
std::map<std::string, double> ReadPeer(const std::string& path)
{
    std::map<std::string, double> figures;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string tag, name;
        double figure = 0.0;
        if (words >> tag >> name >> figure && figure > 0.0)
            figures[tag + " " + name] = figure;
    }
    return figures;
}

void PrintRatios(const BestFigures& ours, const std::map<std::string, double>& peer)
{
    struct Pair {
        const char* benchmark;
        const char* text;
        const char* peerName;
    };
    const Pair pairs[] = {{"BM_Ma5", "MA(C,5)", "tulip sma"},
                          {"BM_Ema3", "EMA(C,3)", "tulip ema"},
                          {"BM_Std20", "STD(C,20)", "tulip stddev"},
                          {"BM_Macd", "MACD(12,26,9)", "tulip macd"},
                          {"BM_Rsi14", "RSI(14)", "tulip rsi"},
                          {"BM_Rsi14", "RSI(14)", "talib rsi"},
                          {"BM_Boll", "BOLL(20,2)", "tulip bbands"},
                          {"BM_Boll", "BOLL(20,2)", "talib bbands"},
                          {"BM_Kdj", "KDJ(9,3,3)", "talib stoch"},
                          {"BM_Cci", "CCI(14)", "talib cci"},
                          {"BM_Wr", "WR(10)", "talib willr"},
                          {"BM_Obv", "OBV", "talib obv"},
                          {"BM_Trix", "TRIX(12)", "talib trix"},
                          {"BM_Roc", "ROC(12)", "talib roc"},
                          {"BM_Mtm", "MTM(12)", "talib mom"}};
    std::printf("\n%d bars\n%-14s %-13s %10s %10s %7s\n", g_bars, "case", "peer", "this tree", "peer", "ratio");
    for (const Pair& p : pairs) {
        const double mine = ours.Best(p.benchmark);
        if (mine <= 0.0)
            continue;
        const auto it = peer.find(p.peerName);
        if (it == peer.end()) {
            std::printf("%-14s %-13s %10.1f %10s %7s\n", p.text, p.peerName, mine, "-", "-");
            continue;
        }
        std::printf("%-14s %-13s %10.1f %10.1f %7.2f\n", p.text, p.peerName, mine, it->second, mine / it->second);
    }
    const double plus = ours.Best("BM_ClosePlusOne"), loop = ours.Best("BM_PlainLoop");
    if (plus > 0.0 && loop > 0.0)
        std::printf("%-14s %-13s %10.1f %10.1f %7.2f  (plain loop / C+1)\n", "C+1", "plain loop", plus, loop, loop / plus);
    std::printf("(M bars/s of the fastest pass, wall time; peer: as it printed, its best of seven)\n");
}

} // namespace

int main(int argc, char** argv)
{
    // A first argument that is no flag names the peer's output.
    std::string peerFile;
    if (argc > 1 && argv[1][0] != '-') {
        peerFile = argv[1];
        for (int i = 1; i + 1 < argc; ++i)
            argv[i] = argv[i + 1];
        --argc;
    }
    // --bars=N sizes the main series (the peer is then run at the same N).
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--bars=", 7) != 0)
            continue;
        const long bars = std::strtol(argv[i] + 7, nullptr, 10);
        if (bars < 1 || bars > 100000000) {
            std::fprintf(stderr, "bench_formula: --bars takes 1 to 100000000\n");
            return 1;
        }
        g_bars = int(bars);
        for (int j = i; j + 1 < argc; ++j)
            argv[j] = argv[j + 1];
        --argc;
        --i;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BestFigures reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (!peerFile.empty()) {
        const std::map<std::string, double> peer = ReadPeer(peerFile);
        if (peer.empty()) {
            std::fprintf(stderr, "bench_formula: no peer figures in %s\n", peerFile.c_str());
            return 1;
        }
        PrintRatios(reporter, peer);
    }
    return 0;
}
