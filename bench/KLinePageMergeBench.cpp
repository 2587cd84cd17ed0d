// One pushed trade into the newest bar of a technical-analysis page holding 10,000 one-minute
// bars with three formula indicators: the merge, the rebuild and the figures' update, in time
// per push (the budget is 1 ms in a RelWithDebInfo build).
#include "bench/QtBenchMain.h"

#include <memory>
#include <vector>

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
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "formula/functions/SystemFunctionTable.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "data/comm/MarketInitQueue.h"
#include "tools/quoteserver/QuoteServer.h"
#include "view/core/KtView.h"

namespace {

constexpr int kBars = 10000;

struct MergePage {
    MergePage()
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
        const CKtBourseInfo* bourse = FindBourseOfMarket(0x1101);
        const int day = bourse ? bourse->record().date : 20240105;
        page = std::make_unique<CCutTechAnalysis>(plat::Rect{0, 0, 1200, 800}, &view, stock, 3, 1, 0, 0, nullptr);
        expression.SetName("BENCHMA");
        expression.SetKind(1);
        expression.Compile("A:MA(C,5);B:MA(C,10);D:MA(C,20);");
        int set = 0;
        for (CDrawTechKLine* figure : page->Figures())
            if (figure != page->GetMainFigure() && set < 3 && figure->IsVisible()) {
                figure->SetIndicatorByExpression("BENCHMA", &expression);
                ++set;
            }
        // The newest bar is today's first minute; the others are minutes of earlier days.
        std::vector<StockDay> bars(kBars);
        std::int32_t close = 10000;
        for (int i = 0; i < kBars; ++i) {
            const int back = kBars - 1 - i;
            StockDay& bar = bars[std::size_t(i)];
            bar.date = back == 0 ? PackDayMinuteDate(day, 9 * 60 + 31)
                                 : PackMinuteDate(2020, 1 + back / 5000, 1 + back / 240 % 28, 9 + back % 240 / 60,
                                                  back % 60);
            bar.open = close;
            close += ((i * 7919) % 301) - 150;
            bar.close = std::max(close, 100);
            bar.high = std::max(bar.open, bar.close) + 50;
            bar.low = std::min(bar.open, bar.close) - 50;
            bar.volume = 100000;
        }
        std::sort(bars.begin(), bars.end(), [](const StockDay& a, const StockDay& b) { return a.date < b.date; });
        page->Feed().StoreBars(page->GetMainData(), bars.data(), kBars, &view, -1, 1);
        quote.open = quote.high = quote.low = quote.last = 10000;
        quote.lot = 100;
        Push();
    }
    ~MergePage()
    {
        page.reset();
        formula::SetSharedMaps(nullptr, nullptr, nullptr);
        formula::FreeVariableMap(&functions, false);
    }
    void Push()
    {
        quote.totalVolume += 100;
        quote.totalAmount += 1.0e6f;
        quote.last = 10000 + quote.totalVolume % 7;
        quote.high = std::max(quote.high, quote.last);
        page->Feed().OnRealtimeQuote(page->GetMainData(), quote, 0, &view, tick);
    }
    CKtControlApp app;
    CKtBaseMainFrame frame;
    CKtView view;
    formula::CMapVariabile formulas, variables, functions;
    formula::CExpression expression;
    StockUserInfo* stock = nullptr;
    std::unique_ptr<CCutTechAnalysis> page;
    TechQuoteRecord quote;
    TechTickRecord tick;
};

void BM_PagePushMerge(benchmark::State& st)
{
    MergePage chart;
    for (auto _ : st) {
        chart.Push();
        benchmark::DoNotOptimize(chart.page->GetMainData()->Bars().back().close);
    }
    st.counters["bars"] = double(chart.page->GetMainData()->GetCount());
}
BENCHMARK(BM_PagePushMerge)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks(argc, argv, [] {
        InstallControlHost();
        InstallProgramHost();
    });
}
