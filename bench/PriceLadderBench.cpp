// The price ladder's trades: a day's answer of 20,000 trades over about 400 prices, and one
// pushed trade into those levels. Each trade finds its level by binary search.
#include "bench/QtBenchMain.h"

#include <benchmark/benchmark.h>

#include <vector>

#include "app/mainframe/ControlHostImpl.h"
#include "app/mainframe/ProgramHostImpl.h"
#include "chart/right/DrawSpread.h"
#include "common/instruments/StockUserInfo.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "view/core/KtView.h"

namespace {

constexpr int kTrades = 20000;
constexpr int kPrices = 400;

std::vector<StockTick> DayTrades()
{
    std::vector<StockTick> ticks(kTrades);
    for (int i = 0; i < kTrades; ++i) {
        StockTick& t = ticks[std::size_t(i)];
        t.price = 10000 + (i * 37 % kPrices - kPrices / 2) * 10;
        t.volume = std::uint32_t(100 * (i + 1));
        t.bid = t.price - (i % 3 == 0 ? 0 : 10);
        t.ask = t.bid + 20;
    }
    return ticks;
}

struct Ladder {
    Ladder()
    {
        view.SetStockManager(&manager);
        ladder.SetView(&view);
        StockUserInfo stock;
        stock.key.market = 0x1101;
        stock.preClose = 10000;
        ladder.SetStockInfo(&stock);
    }
    CKtBaseMainFrame manager;
    CKtView view;
    CDrawSpread ladder{plat::Rect{}, plat::Rect{60, 30, 30, 40}};
};

void BM_DayAnswer(benchmark::State& state)
{
    Ladder l;
    const std::vector<StockTick> ticks = DayTrades();
    for (auto _ : state)
        l.ladder.ApplyTicks({kTrades, 0x0601, ticks.data()}, &l.view, 0);
    benchmark::DoNotOptimize(l.ladder.GetLevels().size());
}
BENCHMARK(BM_DayAnswer)->Unit(benchmark::kMillisecond);

void BM_Push(benchmark::State& state)
{
    Ladder l;
    const std::vector<StockTick> ticks = DayTrades();
    l.ladder.ApplyTicks({kTrades, 0x0601, ticks.data()}, &l.view, 0);
    StockTick push = ticks.back();
    for (auto _ : state) {
        push.volume += 100;
        l.ladder.ApplyTicks({1, 0x0A01, &push}, &l.view, 0);
    }
}
BENCHMARK(BM_Push)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks(argc, argv, [] {
        InstallControlHost();
        InstallProgramHost();
    });
}
