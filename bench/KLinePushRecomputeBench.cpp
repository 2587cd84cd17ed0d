// One pushed bar's recomputation of a three-line formula on a 10,000-bar K-line figure: the
// last 120 bars computed, then the push pass, in time per push (the budget is 5 ms).
#include "bench/QtBenchMain.h"

#include <memory>
#include <vector>

#include "chart/KLineData.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/figures/TechAnalysisObj.h"
#include "common/settings/PublicData.h"
#include "formula/data/KtDataSource.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "formula/functions/SystemFunctionTable.h"

namespace {

constexpr int kBars = 10000;
constexpr int kPushBars = 120;

struct PushChart {
    PushChart()
    {
        CPublicData* pd = GetPublicData();
        if (!pd->FindColorEntry("背景"))
            pd->LoadSettings();
        formula::CMapVariabile* table = &functions;
        formula::BuildSystemFunctions(table);
        formula::SetSharedMaps(&formulas, &variables, &functions);
        std::int32_t close = 10000;
        for (int i = 0; i < kBars; ++i) {
            StockDay bar;
            bar.date = std::uint32_t(19900101 + i);
            bar.open = close;
            close += ((i * 7919) % 301) - 150;
            bar.close = close;
            bar.high = std::max(bar.open, bar.close) + 50;
            bar.low = std::min(bar.open, bar.close) - 50;
            bar.volume = 100000 + std::uint32_t(i % 13) * 5000;
            bars.push_back(bar);
        }
        figure = std::make_unique<CDrawTechKLine>(plat::Rect{0, 0, 800, 300}, plat::Rect{});
        figure->SetDataCount(kBars);
        source.LoadBars(bars.data(), kBars, 1, 1, 0, 1, 2, formula::kFieldAll, 0, int(sizeof(StockDay)));
        figure->SetDataSource(&source);
        expression.SetName("BENCHMA");
        expression.SetKind(1);
        expression.Compile("A:MA(C,5);B:MA(C,10);D:MA(C,20);");
        object = CTechAnalysisObj::Create("", false);
        object->SetOwner(figure.get());
        object->SetValueLength(kBars);
        object->SetExpression(&expression);
        object->Compute(figure.get(), 0, kBars, 0);
    }
    ~PushChart()
    {
        object.reset();
        formula::SetSharedMaps(nullptr, nullptr, nullptr);
        formula::FreeVariableMap(&functions, false);
    }
    formula::CMapVariabile formulas, variables, functions;
    std::vector<StockDay> bars;
    formula::CKtDataSource source;
    formula::CExpression expression;
    std::unique_ptr<CDrawTechKLine> figure;
    std::unique_ptr<CTechAnalysisObj> object;
};

void BM_PushRecompute(benchmark::State& st)
{
    PushChart chart;
    for (auto _ : st) {
        chart.object->Compute(chart.figure.get(), kBars - kPushBars, kBars, 0);
        chart.object->Compute(chart.figure.get(), kBars - kPushBars, kBars, 1);
        benchmark::DoNotOptimize(chart.object->GetLine(0)->series[kBars - 1].value);
    }
}
BENCHMARK(BM_PushRecompute)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
