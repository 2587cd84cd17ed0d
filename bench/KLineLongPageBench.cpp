// A K-line page of ten years of day bars (2,500) with MA on the candles' pane, VOL and MACD below:
// the bars stored and every indicator computed, then the page painted (the budget is 50 ms for
// both); one scroll step and one zoom step with the repaint they cause (16 ms a frame keeps 60
// frames a second). The page is 1600 x 900, as on a full-screen chart.
#include "bench/QtBenchMain.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <memory>
#include <vector>

#include <QImage>

#include "app/mainframe/ControlHostImpl.h"
#include "app/mainframe/ProgramHostImpl.h"
#include "app/KtControlApp.h"
#include "chart/KLineData.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/kline/CutTechAnalysis.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "data/store/DataFolders.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "formula/functions/SystemFunctionTable.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "data/comm/MarketInitQueue.h"
#include "platform/base/Path.h"
#include "platform/paint/Dc.h"
#include "tools/quoteserver/QuoteServer.h"
#include "view/core/KtView.h"

namespace {

constexpr int kBars = 2500;
constexpr int kWidth = 1600;
constexpr int kHeight = 900;
// The page's keys (virtual key codes).
constexpr std::uint32_t kKeyLeft = 37;
constexpr std::uint32_t kKeyRight = 39;
constexpr std::uint32_t kKeyHome = 36;

// The program folder of the page's files (settings, bar caches), in a temp folder of its own,
// and the data folders inside it (without them the bar caches went to the working folder).
struct TempProgramDir {
    TempProgramDir()
    {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "Setting");
        plat::setProgramDirForTests(dir.string());
        ResetDataFoldersForTests();
        InitDataFolders();
    }
    ~TempProgramDir()
    {
        ResetDataFoldersForTests();
        plat::setProgramDirForTests("");
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "orvex-kline-long-bench";
};

struct LongPage {
    LongPage()
    {
        CPublicData* pd = GetPublicData();
        if (!pd->FindColorEntry("背景"))
            pd->LoadSettings();
        formula::CMapVariabile* table = &functions;
        formula::BuildSystemFunctions(table);
        formula::SetSharedMaps(&formulas, &variables, &functions);
        const auto packet = quoteserver::MarketInitAnswer(1, false);
        MarketInitStages staged = StageMarketInitPacket(packet.data(), int(packet.size()));
        ApplyMarketInitStages(staged);
        const CodeInfo key(0x1101, "600000");
        stock = FindStockInfo(&key);
        // The page's default figures (candles with MA over them, VOL, MACD) find these by name.
        AddFormula("MA", "MA5:MA(C,5);MA10:MA(C,10);MA20:MA(C,20);MA60:MA(C,60);");
        AddFormula("VOL", "VOLUME:VOL,VOLSTICK;MA5:MA(VOL,5);MA10:MA(VOL,10);");
        AddFormula("MACD", "DIF:EMA(C,12)-EMA(C,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2,COLORSTICK;");
        page = std::make_unique<CCutTechAnalysis>(plat::Rect{0, 0, kWidth, kHeight}, &view, stock, 3, 1, 0, 0,
                                                  nullptr);
        bars.resize(kBars);
        // Ten years of trading days from 2015 on, five a week.
        std::int32_t close = 10000;
        int y = 2015, m = 1, d = 1, weekday = 4;  // 2015-01-01 was a Thursday
        for (int i = 0; i < kBars;) {
            if (weekday < 5) {
                StockDay& bar = bars[std::size_t(i++)];
                bar.date = std::uint32_t(y * 10000 + m * 100 + d);
                bar.open = close;
                close = std::max(close + ((i * 7919) % 301) - 150, 100);
                bar.close = close;
                bar.high = std::max(bar.open, bar.close) + 50;
                bar.low = std::min(bar.open, bar.close) - 50;
                bar.volume = 100000 + (i * 104729) % 50000;
                bar.amount = float(bar.volume) * float(bar.close);
            }
            weekday = (weekday + 1) % 7;
            if (++d > 28) {
                d = 1;
                if (++m > 12) {
                    m = 1;
                    ++y;
                }
            }
        }
        Store();
    }
    ~LongPage()
    {
        page.reset();
        formula::SetSharedMaps(nullptr, nullptr, nullptr);
        formula::FreeVariableMap(&formulas, false);
        formula::FreeVariableMap(&functions, false);
    }
    void AddFormula(const std::string& name, const std::string& text)
    {
        auto* value = new formula::CExpValue();
        auto* expression = new formula::CExpression();
        expression->SetName(name);
        expression->SetKind(1);
        value->SetFormula(expression);
        formulas.Add(formula::TypedKey(name, 1), value);
        if (expression->Compile(text) != 0)
            std::fprintf(stderr, "%s does not compile\n", name.c_str());
    }
    void Store() { page->Feed().StoreBars(page->GetMainData(), bars.data(), kBars, &view, -1, 1); }
    void Paint()
    {
        plat::Dc dc(target);
        page->Draw(&dc, nullptr);
    }
    TempProgramDir folder;
    CKtControlApp app;
    CKtBaseMainFrame frame;
    CKtView view;
    formula::CMapVariabile formulas, variables, functions;
    StockUserInfo* stock = nullptr;
    std::unique_ptr<CCutTechAnalysis> page;
    std::vector<StockDay> bars;
    QImage target{kWidth, kHeight, QImage::Format_RGB32};
};

void Describe(benchmark::State& st, const LongPage& chart)
{
    st.counters["bars"] = double(chart.page->GetMainData()->GetCount());
    st.counters["figures"] = double(chart.page->Figures().size());
    if (const CDrawTechKLine* main = chart.page->GetMainFigure())
        st.counters["shown"] = double(main->GetVisibleCount());
}

// The page as it opens: bars stored, every indicator computed, the page painted.
void BM_LongKLineOpen(benchmark::State& st)
{
    LongPage chart;
    for (auto _ : st) {
        chart.Store();
        chart.Paint();
        benchmark::DoNotOptimize(chart.target.constBits());
    }
    Describe(st, chart);
}
BENCHMARK(BM_LongKLineOpen)->Unit(benchmark::kMillisecond);

// The paint alone, once the values are there.
void BM_LongKLinePaint(benchmark::State& st)
{
    LongPage chart;
    for (auto _ : st) {
        chart.Paint();
        benchmark::DoNotOptimize(chart.target.constBits());
    }
    Describe(st, chart);
}
BENCHMARK(BM_LongKLinePaint)->Unit(benchmark::kMillisecond);

// One frame of scrolling: the cross cursor steps a bar left past the first bar shown (the page
// scrolls back a bar), then the repaint; after the first bar it starts again at the newest.
void BM_LongKLineScrollFrame(benchmark::State& st)
{
    LongPage chart;
    chart.page->OnToolKey(kKeyRight, 0, 0, &chart.view);
    chart.page->OnToolKey(kKeyHome, 0, 0, &chart.view);
    int moved = 0;
    for (auto _ : st) {
        const CDrawTechKLine* main = chart.page->GetMainFigure();
        const int before = main ? main->GetStartIndex() : 0;
        chart.page->OnToolKey(kKeyLeft, 0, 0, &chart.view);
        chart.Paint();
        if (main && main->GetStartIndex() != before)
            ++moved;
        benchmark::DoNotOptimize(chart.target.constBits());
    }
    st.counters["scrolled"] = double(moved);
    Describe(st, chart);
}
BENCHMARK(BM_LongKLineScrollFrame)->Unit(benchmark::kMillisecond);

// One frame of zooming: a zoom step in or out (alternating) and the repaint.
void BM_LongKLineZoomFrame(benchmark::State& st)
{
    LongPage chart;
    int step = 1;
    for (auto _ : st) {
        chart.page->Zoom().ZoomKLine(step, &chart.view, 0);
        chart.Paint();
        step = -step;
        benchmark::DoNotOptimize(chart.target.constBits());
    }
    Describe(st, chart);
}
BENCHMARK(BM_LongKLineZoomFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks(argc, argv, [] {
        InstallControlHost();
        InstallProgramHost();
    });
}
