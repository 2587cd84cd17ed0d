// Drawing the tick list: only the visible lines are drawn, so an 18-line list of 20,000 trades
// costs about what one of 200 does.
#include "bench/QtBenchMain.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <cstdio>
#include <memory>

#include "chart/right/DrawRStockTick.h"
#include "platform/paint/Dc.h"

namespace {

constexpr int kVisibleLines = 18;

std::unique_ptr<CDrawRStockTick> FilledList(int lines)
{
    auto list = std::make_unique<CDrawRStockTick>(plat::Rect{0, 0, 240, 400});
    list->BuildCells(nullptr, CDrawRStockTick::kModeStock);
    list->AddRows(lines);
    char text[32];
    for (int i = 0; i < lines; ++i) {
        std::snprintf(text, sizeof text, "%02d:%02d", 9 + i / 60 % 6, i % 60);
        list->SetCellText(0, i, text);
        list->SetCellText(1, i, "+10.25");
        list->SetCellText(2, i, i % 2 ? "+35" : "-12");
    }
    list->SetDataRowCount(lines);
    // Rows until the list shows kVisibleLines of them.
    for (int h = 20; h < 2000; h += 2) {
        const plat::Rect r{0, 0, 240, h};
        list->SetRect(&r, nullptr);
        if (list->GetRowsPerBlock() >= kVisibleLines)
            break;
    }
    return list;
}

void BM_TickListDraw(benchmark::State& state)
{
    auto list = FilledList(static_cast<int>(state.range(0)));
    QImage image(240, 2000, QImage::Format_ARGB32);
    plat::Dc dc(image);
    plat::Rect clip{0, 0, 240, 2000};
    for (auto _ : state)
        list->Draw(&dc, &clip);
}

BENCHMARK(BM_TickListDraw)->Arg(200)->Arg(20000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
