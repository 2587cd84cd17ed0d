#include "app/ProgramStateFaults.h"
#include "app/ProgramStateLine.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "chart/drawing/DrawLine.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/figures/TechAnalysisObj.h"
#include "chart/kline/CutTechAnalysis.h"
#include "chart/objects/DragObjManager.h"
#include "chart/painter/Graphics.h"
#include "chart/painter/KtLinear.h"
#include "common/instruments/StockDay.h"
#include "platform/base/NumberText.h"
#include "view/ViewCutPage.h"

namespace {

// Whether a press at the page point would reach the cross cursor: no visible figure there has a
// bar body or a line under it (a press on one selects it instead). Tested without selecting.
bool ClearOfFigures(CCutTechAnalysis* page, plat::Point at)
{
    for (CDrawTechKLine* figure : page->Figures()) {
        plat::Rect r;
        figure->GetRect(&r);
        if (!figure->IsVisible() || !r.contains(at))
            continue;
        CTechAnalysisObj* object = figure->GetTechAnalysisObj();
        if (object && object->HitTest(figure, at, kHitNoSelect, nullptr) != -1)
            return false;
    }
    return true;
}

// "<x>,<y>|<bar>": a screen point over a shown bar of the main K-line, of the few nearest its
// middle bar, that lies inside the plot and a few pixels clear of every bar body and line above
// and below; empty when there is none.
std::string ClearAim(CCutTechAnalysis* page, CDrawTechKLine* main, CKtLinear* painter, CViewCutPage* view)
{
    constexpr int kStep = 4;
    constexpr int kClearance = 4;
    constexpr int kBarsTried = 9;
    const plat::Rect plot = painter->GetDrawRect();
    const int first = main->GetStartIndex();
    const int shown = main->GetEndIndex() - first;
    for (int off = 0; off < std::min(shown, kBarsTried); ++off) {
        const int bar = first + shown / 2 + (off % 2 ? (off + 1) / 2 : -(off / 2));
        if (bar < first || bar >= first + shown)
            continue;
        const int x = main->GetBarXAbs(bar);
        if (x <= plot.left || x >= plot.right)
            continue;
        // Each row's test kept for this bar: the rows a step tries overlap the next step's.
        std::vector<signed char> rows(std::size_t(std::max(plot.bottom - plot.top, 0)), -1);
        const auto clearAt = [&](int y) {
            signed char& known = rows[std::size_t(y - plot.top)];
            if (known < 0) known = ClearOfFigures(page, {x, y}) ? 1 : 0;
            return known == 1;
        };
        // A row under a figure rules out every point within the clearance of it: the rows are
        // tried from the bottom up, and the points the one found rules out are passed over.
        int blocked = plot.top;
        for (int y = plot.top + kClearance + 1; y < plot.bottom - kClearance; y += kStep) {
            if (y - kClearance <= blocked)
                continue;
            const plat::Point at{x, y};
            for (int dy = kClearance; dy >= -kClearance && blocked < y - kClearance; --dy)
                if (!clearAt(y + dy))
                    blocked = y + dy;
            if (blocked >= y - kClearance)
                continue;
            plat::Point client = at;
            view->LPtoDPPoint(&client);
            const plat::Point screen = view->GetViewWnd()->clientToScreen(client);
            return std::to_string(screen.x) + ',' + std::to_string(screen.y) + '|' + std::to_string(bar);
        }
    }
    return {};
}

// ClearAim's answer kept while the page, the window's place and the view's mapping, the plot,
// the shown bars and all the figures' hit tests read stand: the hit tests behind it are the
// picture's dearest facts, and a page shown again as it was (each visit paints it) finds them
// as they were.
struct ClearAimKey {
    const void* page = nullptr;
    plat::Point origin;
    plat::Point mapped[2];
    plat::Rect plot;
    int first = 0;
    int end = 0;
    std::vector<std::uint64_t> figures;
    bool operator==(const ClearAimKey&) const = default;
};

std::string KeptClearAim(CCutTechAnalysis* page, CDrawTechKLine* main, CKtLinear* painter, CViewCutPage* view)
{
    static ClearAimKey kept;
    static std::string text;
    ClearAimKey key{page, view->GetViewWnd()->clientToScreen(plat::Point{0, 0}), {{0, 0}, {1000, 1000}},
                    painter->GetDrawRect(), main->GetStartIndex(), main->GetEndIndex(), {}};
    for (plat::Point& point : key.mapped)
        view->LPtoDPPoint(&point);
    for (CDrawTechKLine* figure : page->Figures())
        key.figures.push_back(figure->HitTestDigest());
    if (!(key == kept) || !key.page) {
        text = ClearAim(page, main, painter, view);
        kept = std::move(key);
    }
    return text;
}

} // namespace

void DescribeKLineAim(std::string& out, CViewCutPage* view)
{
    auto* page = view ? dynamic_cast<CCutTechAnalysis*>(view->GetCurrentPane()) : nullptr;
    CDrawTechKLine* main = page ? page->GetMainFigure() : nullptr;
    CKtLinear* painter = main ? main->GetLinear() : nullptr;
    plat::Window* window = view ? view->GetViewWnd() : nullptr;
    // The screen point of a bar's body middle (half way between the open's and the close's
    // heights), "x,y|bar", or nothing.
    const auto aimAt = [&](int bar) -> std::string {
        const StockDay& day = main->GetBars()[bar];
        const int open = painter->ValueToY(day.open);
        const int close = painter->ValueToY(day.close);
        const int x = main->GetBarXAbs(bar);
        if (x < 0 || open < 0 || close < 0) return {};
        plat::Point inView{x, painter->ValueToPointF(0.0f, float(open + close) / 2.0f).y};
        view->LPtoDPPoint(&inView);
        const plat::Point at = window->clientToScreen(inView);
        return std::to_string(at.x) + ',' + std::to_string(at.y) + '|' + std::to_string(bar);
    };
    std::string aim, span, low;
    if (painter && window && main->GetBars() && main->GetEndIndex() > main->GetStartIndex()) {
        const int first = main->GetStartIndex();
        const int shown = main->GetEndIndex() - first;
        aim = aimAt(first + shown / 2);
        // Two bars a quarter in from each end, for a drag over a range of bars.
        if (shown >= 8) span = aimAt(first + shown / 4) + ';' + aimAt(first + shown - 1 - shown / 4);
        // A row of the price pane half way between its lowest bar and its bottom, where a press
        // hits no bar.
        std::int32_t lowest = INT32_MAX;
        for (int i = first; i < main->GetEndIndex(); ++i) lowest = std::min(lowest, main->GetBars()[i].low);
        const int bottom = painter->GetFigureRect().bottom;
        const int value = painter->ValueToY(lowest);
        const int under = value >= 0 ? painter->ValueToPointF(0.0f, float(value)).y : -1;
        if (under >= 0 && bottom - under > 6) {
            plat::Point inView{0, (under + bottom) / 2};
            view->LPtoDPPoint(&inView);
            low = std::to_string(window->clientToScreen(inView).y);
        }
    }
    AddStateLine(out, "kline_aim", aim);
    // A point on a line of the bottom sub-chart, at the first bar from six in from its
    // right end where the line lies inside the scale: "x,y|bar", or nothing.
    std::string line;
    CDragObjManager* lastPane = page && page->GetPanes().size() > 1 ? page->Lookup().GetLastPane() : nullptr;
    auto* bottom = lastPane ? dynamic_cast<CDrawTechKLine*>(lastPane->GetObjectAt(0)) : nullptr;
    CKtLinear* bottomPainter = bottom ? bottom->GetLinear() : nullptr;
    for (int bar = bottom ? bottom->GetEndIndex() - 6 : -1;
         bottomPainter && window && bottom->GetTechAnalysisObj() && bar > bottom->GetStartIndex() && line.empty();
         --bar) {
        // The first line with a value inside the scale (a formula's helper variables come first).
        const std::string values = bottom->GetTechAnalysisObj()->GetValuesAt(bar, "|");
        std::size_t cell = 0;
        while (cell < values.size() && values[cell] == '|')
            ++cell;
        const int height =
            cell < values.size() ? bottomPainter->ValueToY(plat::strtodC(values.c_str() + cell, nullptr)) : -1;
        const int x = bottom->GetBarXAbs(bar);
        if (height > 0 && height < bottomPainter->GetDrawRect().height() && x >= 0) {
            plat::Point inView{x, bottomPainter->ValueToPointF(0.0f, float(height)).y};
            view->LPtoDPPoint(&inView);
            const plat::Point at = window->clientToScreen(inView);
            line = std::to_string(at.x) + ',' + std::to_string(at.y) + '|' + std::to_string(bar);
        }
    }
    AddStateLine(out, "kline_lastline", line);
    AddStateLine(out, "kline_span", span);
    AddStateLine(out, "kline_low", low);
    AddStateLine(out, "kline_clear",
                 painter && window && main->GetBars() && main->GetEndIndex() > main->GetStartIndex()
                     ? KeptClearAim(page, main, painter, view)
                     : std::string());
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
