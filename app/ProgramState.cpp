#include "app/ProgramState.h"
#include "app/ProgramStateLine.h"
#include "app/ProgramStateCharts.h"
#include "app/ProgramStateInfo.h"
#include "app/ProgramStatePages.h"

#include "frame/ChildFrames.h"
#include "app/ProgramStateQuotes.h"
#include "app/ProgramStateIndicators.h"
#include "app/ProgramStateWindows.h"
#include "app/ProgramStateFormulas.h"
#include "app/ProgramStateLists.h"
#include "app/ProgramStateScreening.h"
#include "app/ProgramStateWiring.h"
#include "app/ProgramStateFaults.h"
#include "app/mainframe/DamagedFileNoticeImpl.h"
#include "app/ProgramStateDays.h"
#include "app/ProgramStateDataMaint.h"
#include "app/ProgramStateUpgrade.h"
#include "app/mainframe/IndexStrip.h"
#include "app/mainframe/KtStatusWnd.h"
#include "app/ProgramStateSettings.h"
#include "chart/intraday/CutStockTrend.h"
#include "quote/detail/GridTechDetail.h"
#include "quote/detail/GridTrendDetail.h"
#include "chart/intraday/DrawTBuySellPower.h"
#include "chart/intraday/DrawTStockTrend.h"
#include "chart/intraday/DrawTTotalHolding.h"
#include "chart/intraday/DrawTVolume.h"
#include "chart/intraday/DrawTVolumeRatio.h"
#include "chart/figures/TechAnalysisObj.h"
#include "formula/engine/DoubleValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/LineProperty.h"
#include "chart/kline/CutTechAnalysis.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "controls/SkinBitmaps.h"
#include "controls/grid/TableColume.h"
#include "data/comm/CommDataManager.h"
#include "frame/KtChildFrame.h"
#include "frame/NewsTicker.h"
#include "info/news/ScollNewsCtrl.h"
#include "platform/base/NumberText.h"
#include "platform/base/Time.h"
#include "platform/controls/ListBox.h"
#include "platform/ui/App.h"
#include "platform/ui/ShownChanges.h"
#include "platform/frame/MdiFrame.h"
#include "quote/KtGridTable.h"
#include "view/pages/GridTableTreeDisplay.h"
#include "chart/CutRMainManager.h"
#include "view/ViewRight.h"
#include "view/TableBaseWnd.h"
#include "view/KtSplitViewBase.h"
#include "view/ViewCutPage.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <typeinfo>
#include <vector>

namespace {

constexpr std::uint32_t kStateTimerId = 1;
constexpr std::uint32_t kStateTimerMs = 100;
// ORVEX_STATE_MS=<ms> writes the picture more often (10 ms at least), for measurements that
// read how soon something is shown.
constexpr const char* kStateMsVariable = "ORVEX_STATE_MS";

std::uint32_t StateTimerMs()
{
    const char* value = std::getenv(kStateMsVariable);
    if (!value || !*value) return kStateTimerMs;
    char* end = nullptr;
    const long ms = std::strtol(value, &end, 10);
    return (*end == 0 && ms >= 10 && ms <= 1000) ? std::uint32_t(ms) : kStateTimerMs;
}
// Whole pictures a measurement's short period skips at most while nothing shown changes.
constexpr int kQuietWholeEvery = 10;
// The table's first rows in the picture: enough to see a sort and a paging step.
constexpr int kStateRows = 3;

template <class T>
const std::string& ProgramStateClassName(const T& object)
{
    return StateClassName(typeid(object));
}

std::string GridRowText(CKtGridTable& grid, int row)
{
    std::string line;
    for (int col = 0; col < grid.GetColumnCount(); ++col) {
        if (col) line += '|';
        line += grid.GetItemText(row, col);
    }
    return line;
}


// The first row's price as drawn: its text, its text colour, and "flash" while a push flashes it.
std::string DescribePriceCell(CKtGridTable& grid)
{
    const int row = grid.GetFixedRowCount();
    const int col = grid.LookupColumnIndex(quotecol::kPrice);
    if (col < 0 || row >= grid.GetRowCount()) return {};
    return grid.GetItemText(row, col) + '|' + StateColourName(grid.cellPainter.GetDrawnTextColour(row, col)) + '|' +
           (grid.pushFlashes.At(row, col) ? "flash" : "");
}

// A part of the picture a measurement's short period takes from the last picture that
// described it.
template <class Describe>
void SlowPart(ProgramStateParts* parts, ProgramStateParts::Part part, std::string& out, Describe&& describe)
{
    // A part no picture reached since the page came (a grid come since) is described now.
    if (!parts || parts->whole || !parts->described[part] || (parts->due && parts->keys[part] != parts->now[part])) {
        const std::size_t from = out.size();
        describe();
        if (parts) {
            parts->texts[part].assign(out, from);
            parts->described[part] = true;
            parts->keys[part] = parts->now[part];
        }
    } else {
        out += parts->texts[part];
    }
}

CKtGridTable* HostedGrid(CViewCutPage* page)
{
    CTableBaseWnd* table = page ? page->GetHostedTable() : nullptr;
    return table ? table->GetGrid() : nullptr;
}

// The shown changes but the news ticker's own paints: it scrolls with many a second, and what the
// picture tells of it is compared instead.
std::uint64_t ShownChangesButTicker()
{
    const CScollNewsCtrl* scroller = GetNewsTicker();
    return plat::shownChanges() - (scroller ? plat::shownChanges(*scroller) : 0);
}

// What the slow parts show changes with now: the grid's own parts with the grid's window, the
// quote table's with any window (its tab strip and bars are windows of their own), the rest
// with every window but the grids (a flood of pushes repaints only those). The status bar's
// own paints are left out: its text and index cells are the quick part's, and a flood repaints
// them as often as the grids. So are the news ticker's, which it repaints many times a second as
// it scrolls: what the picture tells of it is compared instead.
void TakePartKeys(ProgramStateParts& parts, CViewCutPage* active, CViewCutPage* shown)
{
    // Looked at only when the keys are compared.
    if (parts.whole || parts.due) {
        std::string ticker = DescribeTicker();
        if (ticker != parts.ticker) {
            parts.ticker.swap(ticker);
            ++parts.tickerChanges;
        }
    }
    const std::uint64_t all = ShownChangesButTicker() - (g_pStatusWnd ? plat::shownChanges(*g_pStatusWnd) : 0) +
                              parts.tickerChanges;
    CKtGridTable* shownGrid = HostedGrid(shown);
    CKtGridTable* activeGrid = HostedGrid(active);
    const std::uint64_t grid = shownGrid ? plat::shownChanges(*shownGrid) : 0;
    const std::uint64_t grids = grid + (activeGrid && activeGrid != shownGrid ? plat::shownChanges(*activeGrid) : 0);
    parts.now.assign(ProgramStateParts::kParts, all - grids);
    parts.now[ProgramStateParts::kGridCells] = grid;
    parts.now[ProgramStateParts::kSortMark] = grid;
    parts.now[ProgramStateParts::kQuoteTable] = all;
}

void DescribeGrid(std::string& out, CKtGridTable* grid, ProgramStateParts* parts)
{
    if (!grid) {
        AddStateLine(out, "rows", "");
        return;
    }
    const int fixed = grid->GetFixedRowCount();
    AddStateLine(out, "rows", std::to_string(grid->GetRowCount() - fixed));
    const std::string header = fixed > 0 ? StateHeaderTitles(*grid) : std::string();
    AddStateLine(out, "header", header);
    SlowPart(parts, ProgramStateParts::kGridCells, out, [&] {
    // Looked up only for the part described anew: the rows shown take a walk over the rows.
    const GridCellRange shown = grid->GetVisibleNonFixedCellRange();
    // "headtitles": the titles the header draws (as "header" names them); "headcut": those wider
    // than their columns, which show cut.
    std::string cut;
    for (int col = 0; fixed > 0 && col < grid->GetColumnCount(); ++col) {
        const std::string title = StateHeaderTitle(*grid, col);
        if (StateStringWidth(*grid, 0, col, title) > grid->sizes.GetColumnWidth(col))
            cut += (cut.empty() ? "" : "|") + title;
    }
    AddStateLine(out, "headtitles", header);
    AddStateLine(out, "headcut", cut);
    // "cellcut": the body texts of the shown rows wider than their columns, as "title:text".
    std::string cells;
    std::vector<const plat::Font*> fonts;
    static StateCellCuts cuts;
    for (int col = 0; fixed > 0 && col < grid->GetColumnCount(); ++col) {
        fonts.push_back(grid->GetCellFont(fixed, col));
        cuts.Column(col, fonts.back(), grid->sizes.GetColumnWidth(col));
    }
    for (int row = std::max(fixed, shown.minRow); fixed > 0 && row <= shown.maxRow && row < grid->GetRowCount(); ++row)
        for (int col = 0; col < grid->GetColumnCount(); ++col) {
            const std::string text = grid->GetItemText(row, col);
            if (!text.empty() && cuts.Find(row, col, text, [&] {
                    return StateCellTextCut(*grid, row, col, fonts[std::size_t(col)], text);
                }))
                cells += (cells.empty() ? "" : "|") + StateHeaderTitle(*grid, col) + ":" + text;
        }
    AddStateLine(out, "cellcut", cells);
    // "shownprices": the shown rows as "first cell:price", a row's price empty until its quote came.
    std::string prices;
    const int priceCol = grid->LookupColumnIndex(quotecol::kPrice);
    for (int row = std::max(fixed, shown.minRow); priceCol >= 0 && row <= shown.maxRow && row < grid->GetRowCount(); ++row)
        prices += (prices.empty() ? "" : "|") + grid->GetItemText(row, 0) + ":" + grid->GetItemText(row, priceCol);
    AddStateLine(out, "shownprices", prices);
    });
    for (int i = 0; i < kStateRows; ++i) {
        const std::string key = "row" + std::to_string(i + 1);
        const int row = fixed + i;
        AddStateLine(out, key.c_str(), row < grid->GetRowCount() ? GridRowText(*grid, row) : std::string());
        // The same row as drawn (a column may strip the signs).
        std::string drawn;
        for (int col = 0; row < grid->GetRowCount() && col < grid->GetColumnCount(); ++col) {
            if (col) drawn += '|';
            drawn += grid->cellPainter.GetDrawnText(row, col);
        }
        AddStateLine(out, ("drawn" + std::to_string(i + 1)).c_str(), drawn);
    }
    // "sortmark": 1 when the sort column's header is wide enough to show its mark.
    SlowPart(parts, ProgramStateParts::kSortMark, out, [&] {
        const int markWidth = grid->columnChars.SortMarkWidth();
        AddStateLine(out, "sortmark", markWidth == 0 ? std::string() : grid->sizes.GetColumnWidth(grid->sorting.column) >= markWidth ? "1" : "0");
    });
    // "ticktimes": the detail's shown rows as "minute:second:time text", the tick's minute
    // word and second beside the time the row shows.
    if (auto* ticks = dynamic_cast<CGridTrendDetail*>(grid)) {
        std::string times;
        const PAGEINFO* page = ticks->pageTable.Current();
        const int col = ticks->GetColumnIndexById(tickcol::kTime);
        for (int row = fixed; page && col >= 0 && row < ticks->GetRowCount() && row < fixed + 40; ++row) {
            const int d = page->first + row - fixed - fixed;
            if (d < 0 || d >= int(ticks->GetTicks().size())) break;
            const StockTick& tick = *ticks->GetTicks()[std::size_t(d)];
            times += (times.empty() ? "" : "|") + std::to_string(tick.minuteIndex) + ':' +
                     std::to_string(int(tick.second)) + ':' + ticks->GetItemText(row, col);
        }
        AddStateLine(out, "ticktimes", times);
        // "detailpages": "<trades>|<pages>|<shown page>|<first>-<last>|<rows a set holds>|<sets>",
        // the shown page's rows counted as the list's (the first trade is 1).
        std::string pages = std::to_string(ticks->GetTicks().size()) + '|' + std::to_string(ticks->pageTable.pageCount) +
                            '|' + std::to_string(ticks->pageTable.currentIndex) + '|';
        if (page) pages += std::to_string(page->first - fixed + 1) + '-' + std::to_string(page->last - fixed + 1);
        pages += '|' + std::to_string(ticks->pageTable.pageRows) + '|' + std::to_string(ticks->displayOptions.columnSets);
        AddStateLine(out, "detailpages", pages);
    }
    // "bardetail": the bar detail's "<bars the local store gave>|<bars the server gave>|<bars
    // listed>", so that a road knows the server's answer is in.
    if (auto* bars = dynamic_cast<CGridTechDetail*>(grid)) {
        const DayRequestBody& body = bars->GetRequestBody();
        AddStateLine(out, "bardetail", std::to_string(body.localCount) + '|' + std::to_string(body.beginPosition) + '|' +
                                           std::to_string(bars->GetDisplayBars().size()));
    }
    AddStateLine(out, "focus", std::to_string(grid->GetFocusCell().row - fixed));
    // The first row scrolled into view (0 at the top).
    AddStateLine(out, "top", std::to_string(grid->geometry.GetTopleftNonFixedCell().row - fixed));
    AddStateLine(out, "sort", std::to_string(grid->sorting.column));
    // "pageshown": a paged grid's "<rows listed>|<first>-<last>" of the page shown (the first
    // listed row is 1), so that paging a list longer than the window can be followed; empty
    // when the grid shows all its rows.
    std::string pageShown;
    if (const PAGEINFO* page = grid->pageTable.paged ? grid->pageTable.Current() : nullptr)
        pageShown = std::to_string(int(grid->rowStocks.size()) - fixed) + '|' + std::to_string(page->first - fixed + 1) +
                    '-' + std::to_string(page->last - fixed + 1);
    AddStateLine(out, "pageshown", pageShown);
    AddStateLine(out, "price1", DescribePriceCell(*grid));
    // When a paint first drew the first row's price as it stands (ms since 1970 UTC).
    AddStateLine(out, "price1at", grid->paintedPrice.empty() ? std::string() : std::to_string(grid->paintedPriceAtMs));
    AddStateLine(out, "flashes", std::to_string(grid->pushFlashes.Count()));
    const StockUserInfo* focused = grid->GetFocusRowData();
    AddStateLine(out, "focuscode", focused ? focused->key.codeText() : std::string());
}

// The first of the intraday figures holding a formula: "VOL|1234.000|240", its name, its first
// line's value at the last minute held (empty when it has none there) and that minute's index;
// empty without a formula.
std::string DescribeTrendIndicator(const CCutStockTrend& trend)
{
    CDrawTechKLine* figures[] = {trend.GetTrendFigure(), trend.GetVolumeFigure(), trend.GetVolRatioFigure(),
                                 trend.GetBuySellFigure(), trend.GetHoldingFigure()};
    for (CDrawTechKLine* figure : figures) {
        CTechAnalysisObj* tech = figure ? figure->GetTechAnalysisObj() : nullptr;
        const formula::CExpression* expression = tech ? tech->GetExpression() : nullptr;
        if (!expression) continue;
        const int last = trend.GetFilled() - 1;
        const formula::CLineProperty* line = tech->GetLine(0);
        if (last < 0 || !line || !line->series || last >= line->count) return expression->GetName() + "||";
        // A minute the line has no value for shows an empty value.
        const double at = line->series[last].value;
        char value[48] = "";
        if (at != formula::kNoValue) plat::formatC(value, sizeof value, "%.3f", at);
        return expression->GetName() + '|' + value + '|' + std::to_string(last);
    }
    return {};
}

// The side views of a composite page: "<left class>,<blocks>,<instruments>,<width>|<right
// class>,<the panel's instrument>,<width>"; empty for another page.
void DescribeCompositeSides(std::string& out, CViewCutPage* page)
{
    CViewCutPage* centre = page ? page->Composite().Center() : nullptr;
    plat::Window* left = centre ? page->Composite().Left() : nullptr;
    CViewCutPage* right = centre ? page->Composite().Right() : nullptr;
    std::string text;
    // The first instrument row of the left list as drawn: "<code>|<price>|<change>|<percent>".
    std::string row;
    if (left) {
        text = ProgramStateClassName(*left);
        if (auto* tree = dynamic_cast<CGridTableTreeDisplay*>(left)) {
            const VividTree& list = tree->m_wndTree;
            int blocks = 0;
            for (plat::TreeItem b = list.getRootItem(); b; b = list.getNextSiblingItem(b)) {
                ++blocks;
                const StuTreeQuotedata* record = nullptr;
                for (plat::TreeItem r = list.getChildItem(b); r && !record && row.empty(); r = list.getNextSiblingItem(r))
                    record = list.GetRecord(r);
                if (!record) continue;
                const VividTree::QuoteTexts texts = VividTree::FormatQuoteTexts(*record, VividTree::ReferencePrice(*record));
                auto trimmed = [](const std::string& t) { return t.substr(std::min(t.find_first_not_of(' '), t.size())); };
                row = record->m_StockInfo.key.codeText() + '|' + trimmed(texts.price) + '|' + trimmed(texts.change) +
                      '|' + trimmed(texts.percent);
            }
            text += ',' + std::to_string(blocks) + ',' + std::to_string(tree->m_ayQuoteData.size());
        }
        text += ',' + std::to_string(left->clientRect().width());
    }
    if (right) {
        auto* view = dynamic_cast<CViewRight*>(right);
        CCutRMainManager* panel = view ? view->GetPanelManager() : nullptr;
        const StockUserInfo* stock = panel ? panel->GetStock() : nullptr;
        text += '|' + ProgramStateClassName(*right) + ',' + (stock ? stock->key.codeText() : std::string()) + ',' +
                std::to_string(right->clientRect().width());
    }
    AddStateLine(out, "sides", text);
    AddStateLine(out, "sidesrow", row);
}

void DescribePage(std::string& out, CViewCutPage* page, ProgramStateParts* parts)
{
    AddStateLine(out, "page", page ? ProgramStateClassName(*page) : std::string());
    // What an analysis unit without a page shows while it is on screen.
    auto* unit = dynamic_cast<CKtSplitViewBase*>(page);
    AddStateLine(out, "unitprompt", unit && unit->isVisible() ? unit->GetShownPrompt() : std::string());
    if (!page) return;
    const StockUserInfo* stock = page->GetCurrentStock(0);
    AddStateLine(out, "code", stock ? stock->key.codeText() : std::string());
    AddStateLine(out, "name", stock ? stock->name : std::string());
    CKtDrawObj* pane = page->GetCurrentPane();
    AddStateLine(out, "pane", pane ? ProgramStateClassName(*pane) : std::string());
    if (auto* trend = dynamic_cast<CCutStockTrend*>(pane)) {
        AddStateLine(out, "minutes", std::to_string(trend->GetMinuteCount()));
        AddStateLine(out, "filled", std::to_string(trend->GetFilled()));
        // The minutes the price figure lays out (every day of a multi-day page).
        const CDrawTStockTrend* figure = trend->GetTrendFigure();
        AddStateLine(out, "laid", figure ? std::to_string(figure->GetVisibleCount()) : std::string());
        // The newest filled minute's price and average (x 1000).
        const int newest = trend->GetFilled() - 1;
        AddStateLine(out, "trendlast",
                     newest >= 0 && std::size_t(newest) < trend->Minutes().size() &&
                             std::size_t(newest) < trend->AvgPrices().size()
                         ? std::to_string(trend->Minutes()[std::size_t(newest)].price) + '|' +
                               std::to_string(trend->AvgPrices()[std::size_t(newest)])
                         : std::string());
        // The newest filled minutes' volumes (at most three, oldest first).
        std::string volumes;
        for (int m = std::max(newest - 2, 0); m <= newest && std::size_t(m) < trend->Volumes().size(); ++m)
            volumes += (volumes.empty() ? "" : "|") + std::to_string(trend->Volumes()[std::size_t(m)]);
        AddStateLine(out, "trendvolumes", volumes);
        // The price axis: its scale mode (2 the fixed ten per cent) and range.
        char range[32];
        plat::formatC(range, sizeof range, "%d|%.3f", int(trend->GetScaleMode()), trend->GetTrendRange());
        AddStateLine(out, "trendscale", range);
        // The price axis's foot and top against the lowest and highest price held (every day of a
        // multi-day page): "bottom|top|lowest|highest".
        const auto [lowest, highest] = trend->HeldPriceRange(newest + 1);
        AddStateLine(out, "trendspan",
                     figure && highest > 0 ? std::to_string(figure->GetBottom()) + '|' + std::to_string(figure->GetTop()) +
                                                 '|' + std::to_string(lowest) + '|' + std::to_string(highest)
                                           : std::string());
        AddStateLine(out, "trendindicator", DescribeTrendIndicator(*trend));
    } else if (auto* tech = dynamic_cast<CCutTechAnalysis*>(pane)) {
        AddStateLine(out, "period", std::to_string(tech->Period().code));
        AddStateLine(out, "bars", std::to_string(tech->GetBarCount()));
        // The closes of the first and the last bar as shown (ex-rights adjusted or not).
        const AnalisysObjData* bars = tech->GetMainData();
        AddStateLine(out, "kcloses", bars && bars->GetCount() > 0
                                         ? std::to_string(bars->Bars().front().close) + '|' +
                                               std::to_string(bars->Bars().back().close)
                                         : std::string());
        // The closes of the newest ten bars as shown, oldest first.
        std::string tail;
        if (bars)
            for (std::size_t i = bars->Bars().size() > 10 ? bars->Bars().size() - 10 : 0; i < bars->Bars().size(); ++i)
                tail += (tail.empty() ? "" : "|") + std::to_string(bars->Bars()[i].close);
        AddStateLine(out, "kline_tail", tail);
        // The widest gap between a bar's open and the close before it, "date|parts of 10,000":
        // an ex-rights day shows its gap unadjusted, and none once adjusted.
        std::string gap;
        if (bars && bars->GetCount() > 1) {
            const std::vector<StockDay>& shown = bars->Bars();
            std::size_t widest = 1;
            std::int64_t most = -1;
            for (std::size_t i = 1; i < shown.size(); ++i) {
                const std::int64_t before = std::max<std::int64_t>(shown[i - 1].close, 1);
                const std::int64_t parts = std::abs(std::int64_t(shown[i].open) - shown[i - 1].close) * 10000 / before;
                if (parts > most) {
                    most = parts;
                    widest = i;
                }
            }
            gap = std::to_string(shown[widest].date) + '|' + std::to_string(most);
        }
        AddStateLine(out, "kgap", gap);
        // The newest bar at the first paint after the page asked for its bars, and now: date,
        // close and volume, then the held quote's last price and volume in the bars' unit.
        const auto facts = [](const CCutTechAnalysis::FirstPaintFacts& f) {
            if (!f.taken) return std::string();
            std::string text = std::to_string(f.bar.date) + '|' + std::to_string(f.bar.close) + '|' +
                               std::to_string(f.bar.volume) + '|';
            if (f.held) text += std::to_string(f.heldLast) + '|' + std::to_string(f.heldVolume);
            else text += '|';
            return text;
        };
        AddStateLine(out, "kline_first", facts(tech->GetFirstPaint()));
        AddStateLine(out, "kline_newest", facts(tech->NewestFacts()));
        // A minute period's first paint: its period, the bars of the newest bar's day and their volume.
        const CCutTechAnalysis::FirstPaintFacts& first = tech->GetFirstPaint();
        AddStateLine(out, "kline_first_day", first.taken && first.dayBars > 0
                                                 ? std::to_string(first.period) + '|' + std::to_string(first.dayBars) +
                                                       '|' + std::to_string(first.dayVolume)
                                                 : std::string());
        // And now, as the pushes have grown them.
        const CCutTechAnalysis::FirstPaintFacts now = tech->NewestFacts();
        AddStateLine(out, "kline_newest_day", now.taken && now.dayBars > 0
                                                  ? std::to_string(now.period) + '|' + std::to_string(now.dayBars) + '|' +
                                                        std::to_string(now.dayVolume)
                                                  : std::string());
    }
    CTableBaseWnd* table = page->GetHostedTable();
    DescribeGrid(out, table ? table->GetGrid() : nullptr, parts);
}

// The keyboard lookup "键盘精灵" while its edit field has the focus: the typed text, the number
// of lines its list shows and the first of them.
std::string DescribeLookup(plat::Window* focused)
{
    plat::Window* window = focused ? focused->parent() : nullptr;
    if (!window || ProgramStateClassName(*window).find("WndKeyboard") == std::string::npos) return {};
    for (plat::Window* child : window->children()) {
        auto* list = dynamic_cast<plat::ListBox*>(child);
        if (!list) continue;
        const int count = list->getCount();
        return focused->text() + '|' + std::to_string(count) + '|' + (count > 0 ? list->getText(0) : std::string());
    }
    return {};
}

} // namespace

std::string DescribeProgramState(ProgramStateParts* parts, bool whole)
{
    const StatePictureScope scope;
    // The caption buttons are laid out for several lines, each layout measuring the skin files.
    const SkinFileLookScope skinLooks;
    // Room for a picture as long as the last one, which it most often is.
    static std::size_t lastSize = 0;
    std::string out;
    if (parts) {
        out.swap(parts->spare);
        out.clear();
    }
    out.reserve(lastSize + lastSize / 8);
    CKtChildFrame* frame = GetCurrentChildFrame();
    CViewCutPage* active = frame ? frame->GetActivePage() : nullptr;
    CViewCutPage* shown = active && active->Composite().Center() ? active->Composite().Center() : active;
    if (parts) {
        // Another page: nothing of the last whole picture holds.
        parts->whole = whole || parts->texts.empty() || parts->frame != frame || parts->page != shown;
        parts->texts.resize(ProgramStateParts::kParts);
        parts->keys.resize(ProgramStateParts::kParts);
        if (parts->whole) parts->described.assign(ProgramStateParts::kParts, false);
        parts->frame = frame;
        parts->page = shown;
        TakePartKeys(*parts, active, shown);
    }
    plat::MdiFrame* main = GetMainFrameWindow();
    AddStateLine(out, "caption", main && main->exists() ? main->text() : std::string());
    AddStateLine(out, "connected", GetCommDataManager().CountConnections() > 0 ? "1" : "0");
    AddStateLine(out, "status", g_pStatusWnd && g_pStatusWnd->exists() ? g_pStatusWnd->text() : std::string());
    std::string strip;
    for (const DrawIndexInfo& cell : GetIndexStripCells()) {
        if (cell.text.empty()) continue;
        if (!strip.empty()) strip += '|';
        strip += cell.text;
    }
    AddStateLine(out, "strip", strip);
    plat::Window* focused = plat::Window::fromId(plat::Window::focus());
    AddStateLine(out, "focuswindow", focused ? ProgramStateClassName(*focused) : std::string());
    // The focused control's id, for checks that walk a dialog's tab order.
    AddStateLine(out, "focusid", focused ? std::to_string(focused->controlId()) : std::string());
    // The window holding the mouse (a press that never saw its release keeps it).
    plat::Window* capture = plat::Window::fromId(plat::Window::capture());
    AddStateLine(out, "capture", capture ? ProgramStateClassName(*capture) : std::string());
    AddStateLine(out, "lookup", DescribeLookup(focused));
    SlowPart(parts, ProgramStateParts::kSettings, out, [&] { DescribeSettingsState(out, focused); });
    AddStateLine(out, "frames", std::to_string(GetChildFrames().size()));
    AddStateLine(out, "view", frame ? std::to_string(frame->GetViewTypeId()) : std::string());
    AddStateLine(out, "pagename", frame ? frame->GetPageRecord().m_strName : std::string());
    // The width of what the active page shows (a composite's: its chart in the middle) and of
    // its frame's client area, in pixels.
    AddStateLine(out, "pagewidth", shown ? std::to_string(shown->clientRect().width()) + '|' +
                                               std::to_string(frame->clientRect().width())
                                         : std::string());
    DescribeCompositeSides(out, active);
    // A composite's facts are those of the chart it shows in the middle.
    DescribePage(out, shown, parts);
    SlowPart(parts, ProgramStateParts::kCharts, out, [&] { DescribeCharts(out, shown); });
    SlowPart(parts, ProgramStateParts::kQuoteTable, out, [&] { DescribeQuoteTable(out); });
    SlowPart(parts, ProgramStateParts::kRest, out, [&] {
        DescribeIndicatorState(out, frame ? frame->GetActivePage() : nullptr);
        for (const auto& [key, value] : DescribeWindowsState()) AddStateLine(out, key.c_str(), value);
        DescribePagesState(out);
        DescribeFormulaTools(out);
        DescribeDialogLists(out);
        DescribeIntelligentScreening(out);
        DescribeWiringState(out);
        DescribeKLineAim(out, frame ? frame->GetActivePage() : nullptr);
        DescribeInfoState(out);
        DescribeDaysState(out);
        DescribeDataMaintState(out);
        DescribeUpgradeState(out);
        AddStateLine(out, "damagednotice", DamagedFileNoticeState());
        AddStateLine(out, "failedsavenotice", FailedSaveNoticeState());
    });
    lastSize = out.size();
    return out;
}

std::string DescribeProgramState() { return DescribeProgramState(nullptr, true); }

CProgramStateWriter::CProgramStateWriter(std::string path) : m_strPath(std::move(path)), m_file(m_strPath) {}

CProgramStateWriter::~CProgramStateWriter()
{
    if (m_nObserver != 0) plat::removeInputObserver(m_nObserver);
}

bool CProgramStateWriter::Start()
{
    if (!createPopup(0, plat::Rect{0, 0, 1, 1}, plat::WS_POPUP)) return false;
    m_nObserver = plat::addInputObserver([this](const plat::Msg& msg) {
        if (msg.message == plat::WM_LBUTTONDOWN || msg.message == plat::WM_LBUTTONDBLCLK) ++m_nPresses;
        if (msg.message == plat::WM_KEYDOWN || msg.message == plat::WM_SYSKEYDOWN) {
            ++m_nKeys;
            m_nKeyAtMs = plat::nowUtcMs();
        }
    });
    const std::uint32_t ms = StateTimerMs();
    m_nWholeEvery = int(std::max<std::uint32_t>(1, kStateTimerMs / ms));
    setTimer(kStateTimerId, ms);
    return true;
}

bool CProgramStateWriter::WriteNow()
{
    if (m_bStopped) return false;
    plat::App::paintWaiting();
    // A scrolling ticker's paints change no fact but its own, which the slow parts tell. They are
    // taken out only once anything was painted: most looks find nothing.
    if (const std::uint64_t all = plat::shownChanges(); all != m_nLookedShown) {
        m_nLookedShown = all;
        m_nShownButTicker = ShownChangesButTicker();
    }
    const std::uint64_t shownNow = m_nShownButTicker;
    // At a shorter period than the usual one (a measurement) the parts it never times are
    // described at the usual period when their windows showed a change since, all at once
    // after a key or a press, and all every second in any case (a fact no window shows).
    const bool input = m_nKeys != m_nWholeKeys || m_nPresses != m_nWholePresses;
    const bool due = ++m_nSinceWhole >= m_nWholeEvery;
    const bool whole = m_nWholeEvery == 1 || m_parts.texts.empty() || input ||
                       ++m_nSinceForced >= kQuietWholeEvery * m_nWholeEvery;
    if (whole || due) m_nSinceWhole = 0;
    if (whole) {
        m_nSinceForced = 0;
        m_nWholeKeys = m_nKeys;
        m_nWholePresses = m_nPresses;
    } else if (shownNow == m_nPictureShown && (!due || (shownNow == m_nPartsShown && DescribeTicker() == m_parts.ticker))) {
        // Nothing shown changed, no key, no press since the last picture (and since the slow
        // parts were last looked at, when they are due, the ticker's facts neither): it stands.
        return true;
    }
    ++m_nPicturesTaken;
    // Read once a picture is taken, not at each look (the clock is dear under a faked time).
    const std::int64_t takenAt = plat::nowUtcMs();
    m_nPictureShown = shownNow;
    if (whole || due) m_nPartsShown = shownNow;
    m_parts.due = due;
    std::string state = DescribeProgramState(&m_parts, whole);
    AddStateLine(state, "presses", std::to_string(m_nPresses));
    AddStateLine(state, "keys", std::to_string(m_nKeys));
    AddStateLine(state, "keyat", std::to_string(m_nKeyAtMs));
    if (state == m_strLast) {
        m_parts.spare = std::move(state);
        return true;
    }
    const std::size_t described = state.size();
    AddStateLine(state, "pictureat", std::to_string(takenAt));
    // Put in place whole, but never synced: the picture is for the tests' eyes, and a sync of
    // each one (every 10 ms while measured) would hold up the program it pictures. The put
    // looks for the reader's removal too: a removed file is not made again.
    const plat::OwnFile::Put put = m_file.put(state);
    m_nSinceLook = 0;
    if (put == plat::OwnFile::Put::gone) {
        Stop();
        return false;
    }
    const bool written = put == plat::OwnFile::Put::written;
    // Kept without its time for the next compare, and without a copy of the whole picture; the
    // last one's room serves the next.
    state.resize(described);
    if (!written) state.clear();
    m_strLast.swap(state);
    m_parts.spare = std::move(state);
    m_bWritten = m_bWritten || written;
    return written;
}

void CProgramStateWriter::Stop()
{
    m_bStopped = true;
    killTimer(kStateTimerId);
}

bool CProgramStateWriter::ReaderRemovedFile()
{
    if (m_bStopped) return true;
    m_nSinceLook = 0;
    if (!m_bWritten || m_file.atPath()) return false;
    Stop();
    return true;
}

void CProgramStateWriter::onTimer(std::uint32_t timerId)
{
    if (timerId != kStateTimerId) return;
    // Looked for at the usual period too, so that a writer whose picture stands still stops.
    // Not when a write looked within the usual period: each write looks as it writes.
    if (++m_nSinceLook >= m_nWholeEvery && ReaderRemovedFile()) return;
    WriteNow();
}
