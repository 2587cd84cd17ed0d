#include "app/ProgramStatePages.h"
#include "app/ProgramStateLine.h"

#include "frame/ChildFrames.h"
#include "app/mainframe/MainFrame.h"
#include "app/mainframe/CaptionBar.h"
#include "chart/drawing/DrawLText.h"
#include "chart/drawing/DrawLine.h"
#include "chart/figures/CutStarField.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/intraday/CutStockTrend.h"
#include "chart/kline/CutTechAnalysis.h"
#include "chart/painter/KtLinear.h"
#include "common/instruments/StockUserInfo.h"
#include "frame/KtChildFrame.h"
#include "frame/StatusStrip.h"
#include "info/DlgKtInfoDataBrowse.h"
#include "view/pages/InfoTreeDisp.h"
#include "info/ViewInfo.h"
#include "platform/controls/ListView.h"
#include "platform/frame/ToolBarCtrl.h"
#include "quote/KtGridTable.h"
#include "view/KtSplitViewBase.h"
#include "view/ViewCutPage.h"
#include "view/views/ViewMulti.h"

#include <algorithm>
#include <cstdio>

namespace {

// The first ranking or table rows of a page in the picture.
constexpr int kPageGridsShown = 9;
constexpr std::size_t kInfoTextShown = 400;

// The start of an info page's text, cut at a whole character.
std::string CutInfoText(std::string text)
{
    if (text.size() > kInfoTextShown) {
        std::size_t cut = kInfoTextShown;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text.resize(cut);
    }
    return text;
}

// The first data row's texts, as held or (drawn) as painted, where a column may strip the signs.
std::string FirstRowOf(CKtGridTable& grid, bool drawn = false)
{
    const int row = grid.GetFixedRowCount();
    if (row >= grid.GetRowCount()) return {};
    std::string line;
    for (int col = 0; col < grid.GetColumnCount(); ++col) {
        if (col) line += '|';
        line += drawn ? grid.cellPainter.GetDrawnText(row, col) : grid.GetItemText(row, col);
    }
    return line;
}

// An intraday chart's title line as drawn: each item's text and its value (none when 0).
std::string TrendTitleLine(CCutStockTrend& trend)
{
    CCutStockTrend::TitleForm form{};
    std::string line;
    for (const CToptextType& item : trend.BuildTitleItems(&form)) {
        if (!line.empty()) line += '|';
        line += item.strText;
        if (item.dValue != 0.0) {
            char value[48];
            std::snprintf(value, sizeof value, "%.*f", std::max<int>(item.nDecimals, 0), item.dValue);
            line += value;
        }
    }
    return line;
}

// The panes of a multi-chart page: their count, the page's title, the instrument and intraday
// title of each chart pane, and the title, row count and first row of each ranking grid.
void DescribeMultiPage(std::string& out, CViewMulti* multi)
{
    const std::vector<plat::Window*> panes = multi ? multi->GetLayoutPanes() : std::vector<plat::Window*>{};
    AddStateLine(out, "multimode", multi ? std::to_string(multi->GetMultiMode()) : std::string());
    AddStateLine(out, "multipanes", std::to_string(panes.size()));
    AddStateLine(out, "multititle", multi ? multi->GetTitleText() : std::string());
    std::string codes;
    int grids = 0, charts = 0;
    for (plat::Window* pane : panes) {
        if (auto* chart = dynamic_cast<CViewMulti*>(pane)) {
            const StockUserInfo* stock = chart->GetCurrentStock(0);
            if (!codes.empty()) codes += ',';
            codes += stock ? stock->key.codeText() : std::string("-");
            ++charts;
            auto* trend = dynamic_cast<CCutStockTrend*>(chart->GetCurrentPane());
            AddStateLine(out, "multipanetitle" + std::to_string(charts), trend ? TrendTitleLine(*trend) : std::string());
        } else if (auto* grid = dynamic_cast<CKtGridTable*>(pane); grid && grids < kPageGridsShown) {
            ++grids;
            const int rows = grid->GetRowCount() - grid->GetFixedRowCount();
            const std::string title = grid->GetRowCount() > 0 && grid->GetColumnCount() > 0 ? grid->GetItemText(0, 0) : "";
            AddStateLine(out, "rank" + std::to_string(grids), title + '|' + std::to_string(std::max(rows, 0)) + '|' + FirstRowOf(*grid));
            AddStateLine(out, "rankdrawn" + std::to_string(grids), FirstRowOf(*grid, true));
        }
    }
    AddStateLine(out, "multicodes", codes);
}

// The drawings on a K-line page: their number and their tool names in drawing order.
void DescribeDrawings(std::string& out, CViewCutPage* page)
{
    auto* tech = page ? dynamic_cast<CCutTechAnalysis*>(page->GetCurrentPane()) : nullptr;
    std::string names, places, texts, screenEnds;
    int count = 0;
    if (tech)
        for (CDrawTechKLine* figure : tech->Figures()) {
            if (!figure) continue;
            for (const std::unique_ptr<CDrawLine>& line : figure->DrawObjects()) {
                if (!line) continue;
                ++count;
                if (!names.empty()) names += ',';
                names += line->GetToolName();
                if (auto* text = dynamic_cast<CDrawLText*>(line.get())) texts += (texts.empty() ? "" : ",") + text->GetText();
                // The two ends as last drawn, on the screen, where a user points at them.
                plat::Rect drawn;
                line->GetRectImpl(&drawn);
                plat::Point ends[2] = {{drawn.left, drawn.top}, {drawn.right, drawn.bottom}};
                if (!screenEnds.empty()) screenEnds += ';';
                for (plat::Point& end : ends) {
                    page->LPtoDPPoint(&end);
                    if (plat::Window* window = page->GetViewWnd()) end = window->clientToScreen(end);
                    screenEnds += std::to_string(end.x) + ',' + std::to_string(end.y) + (&end == ends ? "," : "");
                }
                // Where its stored ends fall now, and whether both lie on its figure.
                const plat::Rect at = figure->DataToRect(line->GetSegment());
                const plat::Rect& inner = figure->GetInnerRect();
                const bool on = inner.contains({at.left, at.top}) && inner.contains({at.right, at.bottom});
                if (!places.empty()) places += ';';
                places += std::to_string(at.left) + ',' + std::to_string(at.top) + ',' + std::to_string(at.right) + ',' +
                          std::to_string(at.bottom) + (on ? "|on" : "|off");
            }
        }
    AddStateLine(out, "drawings", tech ? std::to_string(count) + '|' + names : std::string());
    AddStateLine(out, "drawnat", places);
    // The texts of the text tools, in drawing order.
    AddStateLine(out, "drawtexts", texts);
    // "x,y,x,y;...": each drawing's two ends as last drawn, on the screen.
    AddStateLine(out, "drawscreen", screenEnds);
    // The drawing tool picked and not yet used (0: none).
    AddStateLine(out, "drawtool", tech ? std::to_string(page->GetCurrentTool()) : std::string());
}

// The star field: its stars and the category it shows ("20|上证A股").
void DescribeStars(std::string& out, CViewCutPage* page)
{
    auto* stars = page ? dynamic_cast<CCutStarField*>(page->GetCurrentPane()) : nullptr;
    int count = 0;
    if (stars) stars->GetItems(&count);
    CDrawTStarField* figure = stars ? stars->GetFigure() : nullptr;
    AddStateLine(out, "stars", stars ? std::to_string(count) + '|' + (figure ? figure->GetFigureName() : "") : "");
    // How the axes read: the number of distinct X values among the stars, "values" when the
    // scales show the columns' values (else "percent"), and the top margin the title strip takes.
    std::string axes;
    if (StarFieldItem* items = stars ? stars->GetItems(&count) : nullptr; items && figure) {
        std::vector<double> xs;
        for (int i = 0; i < count; ++i) xs.push_back(items[i].x.value);
        std::sort(xs.begin(), xs.end());
        const auto distinct = std::unique(xs.begin(), xs.end()) - xs.begin();
        CKtLinear* painter = figure->GetLinear();
        axes = std::to_string(distinct) + '|' +
               (painter && painter->TestState(kGfxPlainValues) ? "values" : "percent") + '|' +
               std::to_string(painter ? painter->GetMarginRef()->top : 0);
    }
    AddStateLine(out, "starsaxes", axes);
}

// Breadth first, so the page comes before the charts inside it.
CViewMulti* OutermostMultiPage(plat::Window& frame)
{
    std::vector<plat::Window*> level = frame.children();
    for (int depth = 0; depth < 8 && !level.empty(); ++depth) {
        std::vector<plat::Window*> next;
        for (plat::Window* w : level) {
            if (auto* multi = dynamic_cast<CViewMulti*>(w)) return multi;
            for (plat::Window* child : w->children()) next.push_back(child);
        }
        level = std::move(next);
    }
    return nullptr;
}

// The split units of a frame that show content (no split of their own), how many of them a
// zoomed unit beside them hides, and whether one of them fills the frame alone.
void CountLeafUnits(plat::Window& w, const plat::Size& frameSize, int& units, int& hidden, bool& whole)
{
    if (auto* unit = dynamic_cast<CKtSplitViewBase*>(&w); unit && unit->exists() && !unit->Split().Exists()) {
        ++units;
        if (!unit->isVisible() || unit->Split().IsUnitHidden()) ++hidden;
        const plat::Rect r = unit->windowRect();
        if (unit->isVisible() && r.width() >= frameSize.cx && r.height() >= frameSize.cy) whole = true;
    }
    for (plat::Window* child : w.children())
        if (child) CountLeafUnits(*child, frameSize, units, hidden, whole);
}

} // namespace

// "drawbar" is shown, buttons, size and screen position: "1|27|207x66|1200,130".
void DescribePagesState(std::string& out)
{
    CMainFrame* main = GetMainFrame();
    plat::ToolBarCtrl* bar = main ? main->GetDrawToolBar() : nullptr;
    if (bar && bar->exists()) {
        const plat::Rect r = bar->windowRect();
        AddStateLine(out, "drawbar", std::string(main->isControlBarVisible(*bar) ? "1" : "0") + '|' +
                                        std::to_string(bar->buttonCount()) + '|' + std::to_string(r.width()) + 'x' +
                                        std::to_string(r.height()) + '|' + std::to_string(r.left) + ',' +
                                        std::to_string(r.top));
    } else {
        AddStateLine(out, "drawbar", "");
    }
    // "captiontitleat": the menu bar's title as last painted, left and right, and where the menu
    // items end ("-|-|right" with no room for it).
    const plat::Rect title = GetMainTitleRect();
    AddStateLine(out, "captiontitleat", (title.isEmpty() ? std::string("-|-") : std::to_string(title.left) + '|' +
                                                                            std::to_string(title.right)) +
                                          '|' + std::to_string(GetMenuItemsRight()));
    // "statusbar": the bottom status strip is shown (1) or hidden (0); empty without one.
    plat::ControlBar* strip = main ? main->FindBar(kStatusStripBarKey) : nullptr;
    AddStateLine(out, "statusbar", strip ? (main->isControlBarVisible(*strip) ? "1" : "0") : "");
    // "id@x,y;id@x,y;...": the command and the screen centre of every tool button, in bar order.
    std::string tools;
    for (int i = 0; bar && bar->exists() && i < bar->buttonCount(); ++i) {
        const plat::Rect r = bar->itemRect(i);
        const plat::Point at = bar->clientToScreen(plat::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        plat::TbButton button;
        const std::uint32_t command = bar->getButton(i, &button) ? button.command : 0;
        if (!tools.empty()) tools += ';';
        tools += std::to_string(command) + '@' + std::to_string(at.x) + ',' + std::to_string(at.y);
    }
    AddStateLine(out, "drawtoolat", tools);
    CKtChildFrame* frame = GetCurrentChildFrame();
    CViewCutPage* page = frame ? frame->GetActivePage() : nullptr;
    CViewCutPage* content = page ? FindContentPage(page) : nullptr;
    // The page of the frame is its outermost multi-chart window (its charts are multi-chart
    // windows too, and one of them or a ranking grid has the focus).
    CViewMulti* multi = frame ? OutermostMultiPage(*frame) : nullptr;
    DescribeMultiPage(out, multi);
    // "units": the frame's split units that show content, those hidden by a zoomed one, and
    // "whole" when one fills the frame's client area ("1|0|whole").
    int units = 0, hidden = 0;
    bool whole = false;
    if (frame) {
        const plat::Rect client = frame->clientRect();
        CountLeafUnits(*frame, plat::Size{client.width(), client.height()}, units, hidden, whole);
    }
    AddStateLine(out, "units", std::to_string(units) + '|' + std::to_string(hidden) + (whole ? "|whole" : "|part"));
    // "pagetitle": the items of the active page's title bar that show a text, "id:text" each
    // (a report's range 10221 and period 10223).
    std::string items;
    plat::Window* titleBar = page ? page->GetPageData() : nullptr;
    for (plat::Window* item : titleBar && titleBar->exists() ? titleBar->children() : std::vector<plat::Window*>{}) {
        if (!item || !item->exists() || !item->isVisible() || item->text().empty()) continue;
        if (!items.empty()) items += '|';
        items += std::to_string(item->controlId()) + ':' + item->text();
    }
    AddStateLine(out, "pagetitle", items);
    DescribeDrawings(out, page);
    DescribeStars(out, page);
    auto* info = dynamic_cast<CViewInfo*>(content ? content : page);
    AddStateLine(out, "infotext", CutInfoText(info ? info->GetTextOnScreen() : std::string()));
    // The information tree page: whether its browser shows, and the items it lists.
    auto* tree = dynamic_cast<CInfoTreeDisp*>(content ? content : page);
    if (!tree && page) tree = dynamic_cast<CInfoTreeDisp*>(page->GetActiveSubPage());
    CDlgKtInfoDataBrowse* browse = tree ? tree->GetInfoBrowseDialogIfMade() : nullptr;
    plat::ListView* list = browse && browse->exists() ? browse->GetList() : nullptr;
    AddStateLine(out, "treebrowser", browse && browse->exists()
        ? std::string(browse->isVisible() ? "1" : "0") + "|" + std::to_string(list ? list->getItemCount() : 0)
        : std::string());
    // "treerows": the middles of its first two rows in view on the screen, for a click on them.
    std::string ends;
    const plat::Rect view = list ? list->clientRect() : plat::Rect{};
    const int below = list ? view.top + list->headerHeight() : 0;
    for (int row = 0, found = 0; list && row < list->getItemCount() && found < 2; ++row) {
        plat::Rect r;
        if (!list->getItemRect(row, &r) || r.top < below || r.bottom > view.bottom) continue;
        ++found;
        const plat::Point at = list->clientToScreen(plat::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        ends += (ends.empty() ? "" : "|") + std::to_string(at.x) + "," + std::to_string(at.y);
    }
    AddStateLine(out, "treerows", ends);
    // "treeheader": the middle of its list's first column title on the screen, when titles show.
    std::string header;
    plat::Rect column;
    if (list && list->headerHeight() > 0 && list->getHeaderItemRect(0, &column)) {
        const plat::Point at = list->clientToScreen(plat::Point{(column.left + column.right) / 2, list->headerHeight() / 2});
        header = std::to_string(at.x) + "," + std::to_string(at.y);
    }
    AddStateLine(out, "treeheader", header);
    // "treefirst": the text of its list's first row (a sort's order shows there).
    AddStateLine(out, "treefirst", list && list->getItemCount() > 0 ? list->getItemText(0, 0) : std::string());
    // "treetext": the text (or HTML) its browser's page was given for the chosen item.
    std::string treeText;
    int html = 0;
    if (CViewInfo* treePage = list ? browse->GetPage() : nullptr) treePage->GetText(&treeText, &html);
    AddStateLine(out, "treetext", CutInfoText(std::move(treeText)));
}
