#include "app/ProgramStateFaults.h"
#include "app/ProgramStateLine.h"

#include "chart/drawing/DrawLine.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/kline/CutTechAnalysis.h"
#include "chart/painter/KtLinear.h"
#include "common/instruments/StockDay.h"
#include "view/ViewCutPage.h"

void DescribeKLineAim(std::string& out, CViewCutPage* view)
{
    auto* page = view ? dynamic_cast<CCutTechAnalysis*>(view->GetCurrentPane()) : nullptr;
    CDrawTechKLine* main = page ? page->GetMainFigure() : nullptr;
    CKtLinear* painter = main ? main->GetLinear() : nullptr;
    plat::Window* window = view ? view->GetViewWnd() : nullptr;
    std::string aim;
    if (painter && window && main->GetBars() && main->GetEndIndex() > main->GetStartIndex()) {
        const int first = main->GetStartIndex();
        const int shown = main->GetEndIndex() - first;
        const int bar = first + shown / 2;
        const StockDay& day = main->GetBars()[bar];
        // The body's middle: half way between the open's and the close's heights.
        const int open = painter->ValueToY(day.open);
        const int close = painter->ValueToY(day.close);
        const int x = main->GetBarXAbs(bar);
        if (x >= 0 && open >= 0 && close >= 0) {
            const plat::Point inView{x, painter->ValueToPointF(0.0f, float(open + close) / 2.0f).y};
            const plat::Point at = window->clientToScreen(inView);
            aim = std::to_string(at.x) + ',' + std::to_string(at.y) + '|' + std::to_string(bar);
        }
    }
    AddStateLine(out, "kline_aim", aim);
    // The main chart's shown bars: the first and the last shown date, then the dates of the
    // first, the last and the one before the last bar it holds (a series cut in two shows there).
    std::string shown;
    const int count = page && page->GetMainData() ? page->GetMainData()->GetCount() : 0;
    if (main && main->GetBars() && count > 0 && main->GetEndIndex() > main->GetStartIndex()) {
        const StockDay* bars = main->GetBars();
        shown = std::to_string(bars[main->GetStartIndex()].date) + '|' +
                std::to_string(bars[main->GetEndIndex() - 1].date) + '|' + std::to_string(bars[0].date) + '|' +
                std::to_string(bars[count - 1].date) + '|' + std::to_string(count > 1 ? bars[count - 2].date : 0);
    }
    AddStateLine(out, "kline_shown", shown);
    // The drawing objects on the main chart, each "<tool id>,<placing>", ';'-separated.
    std::string objects;
    if (main)
        for (const auto& object : main->DrawObjects()) {
            if (!object) continue;
            if (!objects.empty()) objects += ';';
            objects += std::to_string(object->m_nToolId) + ',' + std::to_string(int(object->m_bPlacing));
        }
    AddStateLine(out, "kline_objects", objects);
    AddStateLine(out, "kline_cursor", page ? std::to_string(page->GetCursorIndex()) : std::string());
    // A point on the main chart's title line, whose right click offers the chart's menu.
    std::string title;
    const plat::Rect box = painter ? painter->GetTitleRect() : plat::Rect{};
    if (window && !box.isEmpty()) {
        const plat::Point at = window->clientToScreen(plat::Point{box.left + 20, (box.top + box.bottom) / 2});
        title = std::to_string(at.x) + ',' + std::to_string(at.y);
    }
    AddStateLine(out, "kline_title", title);
    // The bar the main chart's title names (-1: the last one) and the chart's first shown bar.
    AddStateLine(out, "kline_titlebar",
                 main ? std::to_string(main->GetCursorIndex()) + '|' + std::to_string(main->GetStartIndex()) : std::string());
}
