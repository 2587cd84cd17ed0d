// The moving cost distribution of a 500-bar window computed and drawn for a 600-pixel plot, in
// time per paint, for the "火焰山" layers and the plain distribution.
#include "bench/QtBenchMain.h"

#include <QImage>

#include <memory>

#include "chart/KLineData.h"
#include "chart/MoveCostState.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/painter/KtLinear.h"
#include "chart/painter/MoveCost.h"
#include "common/settings/PublicData.h"
#include "platform/paint/Dc.h"

namespace {

constexpr int kPlotWidth = 800;
constexpr int kPlotHeight = 600;
constexpr int kBars = 500;

struct Chart {
    explicit Chart(std::uint32_t mode)
    {
        CPublicData* pd = GetPublicData();
        if (!pd->FindColorEntry("背景"))
            pd->LoadSettings();
        pd->ClearOptions(kOptMoveCostBefore | kOptMoveCostWithin | kOptMoveCostPlain | kOptMoveCostRightThird, 0);
        pd->SetOptions(mode, 0);
        ApplyMoveCostColors();
        figure = std::make_unique<CDrawTechKLine>(plat::Rect{0, 0, kPlotWidth, kPlotHeight}, plat::Rect{});
        CKtLinear& p = *figure->GetLinear();
        p.RemoveState(0xFFFFFFFF);
        p.SetMargins(0, 0, 0, 0);
        p.SetMapRange(0, 0, kPlotWidth, kPlotHeight);
        p.SetDrawRect({0, 0, kPlotWidth, kPlotHeight});
        p.SetValueRange(9000, 11000, 0, 0, 1, 0, 0);
        // A wandering price: each bar spans about 2% around the last close.
        std::int32_t close = 10000;
        for (int i = 0; i < kBars + 1; ++i) {
            StockDay bar;
            bar.date = 20240101 + std::uint32_t(i % 28);
            bar.open = close;
            close += ((i * 7919) % 301) - 150;
            close = std::clamp(close, 9200, 10800);
            bar.close = close;
            bar.high = std::max(bar.open, bar.close) + 80 + (i % 5) * 10;
            bar.low = std::min(bar.open, bar.close) - 80 - (i % 7) * 10;
            bar.volume = 100000 + std::uint32_t(i % 13) * 5000;
            data.Bars().push_back(bar);
        }
        figure->SetKLineDataBlock(&data);
    }
    AnalisysObjData data;
    MoveCostState state;
    std::unique_ptr<CDrawTechKLine> figure;
};

void RunPaints(benchmark::State& st, std::uint32_t mode)
{
    Chart chart(mode);
    QImage image(kPlotWidth, kPlotHeight, QImage::Format_RGB32);
    plat::Dc dc(image);
    CKtLinear& p = *chart.figure->GetLinear();
    const plat::Rect textRect{0, 0, kPlotWidth, kPlotHeight};
    for (auto _ : st) {
        p.BeginDraw(&dc);
        const int computed = p.CalcMoveCost(&chart.data, &chart.state, 0, 0, kBars);
        const int drawn = p.DrawMoveCost(&chart.state, GetMoveCostColors(), &textRect, 0, 0, chart.figure.get());
        p.EndDraw();
        benchmark::DoNotOptimize(computed + drawn);
    }
    st.SetLabel("per paint: 600-pixel plot, 500-bar window");
}

void BM_MoveCostBeforeLayers(benchmark::State& st) { RunPaints(st, kOptMoveCostBefore); }
void BM_MoveCostPlain(benchmark::State& st) { RunPaints(st, kOptMoveCostPlain); }
void BM_MoveCostRightThird(benchmark::State& st) { RunPaints(st, kOptMoveCostBefore | kOptMoveCostRightThird); }

} // namespace

BENCHMARK(BM_MoveCostBeforeLayers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveCostPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveCostRightThird)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
