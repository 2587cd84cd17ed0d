#include "app/ProgramStateQuotes.h"
#include "app/ProgramStateLine.h"

#include "frame/ChildFrames.h"
#include "common/settings/PublicData.h"
#include "controls/grid/TableColume.h"
#include "frame/KtChildFrame.h"
#include "platform/base/NumberText.h"
#include "platform/ui/ScrollInfo.h"
#include "quote/KtGridTable.h"
#include "view/OstCoolTab.h"
#include "view/TableBaseWnd.h"
#include "view/ViewCutPage.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The rows of a table as many as a tall window shows; the road checks read each.
constexpr int kShownRows = 60;
// The columns whose text carries a sign against the previous close.
constexpr std::uint16_t kSignedColumns[] = {quotecol::kPrice, quotecol::kChange, quotecol::kChangePercent,
                                            10048, 10053, 10054, 10055, 10056};



void DescribeRows(std::string& out, CKtGridTable& grid)
{
    const int fixed = grid.GetFixedRowCount();
    AddStateLine(out, "qheader", StateHeaderTitles(grid));
    // Where each title sits on the screen (centre x, and the title row's centre y), for clicks.
    std::string xs;
    int y = -1;
    // The grid's client area moves to the screen as a whole: its origin is looked up once.
    const plat::Point origin = grid.clientToScreen(plat::Point{0, 0});
    for (int col = 0; col < grid.GetColumnCount(); ++col) {
        plat::Rect r;
        const bool shownCol = fixed > 0 && grid.geometry.GetCellClientRect(0, col, &r) && r.right > r.left;
        plat::Rect screen;
        if (shownCol) {
            screen = r;
            screen.offset(origin.x, origin.y);
        }
        if (shownCol && y < 0) y = (screen.top + screen.bottom) / 2;
        xs += (col ? "|" : "") + (shownCol ? std::to_string((screen.left + screen.right) / 2) : std::string("-"));
    }
    AddStateLine(out, "qheadx", xs);
    AddStateLine(out, "qheady", std::to_string(y));
    // Each column's width in pixels, for the roads that size or drag columns.
    std::string widths;
    for (int col = 0; col < grid.GetColumnCount(); ++col) widths += (col ? "|" : "") + std::to_string(grid.sizes.GetColumnWidth(col));
    AddStateLine(out, "qcolw", widths);
    // The height of the first body row (the rows the body font sizes).
    AddStateLine(out, "qrowheight", fixed < grid.GetRowCount() ? std::to_string(grid.sizes.GetRowHeight(fixed)) : std::string());
    // The signed columns there are, their titles and the colours their texts are drawn in,
    // looked up once for all the rows.
    struct SignedColumn {
        int col;
        std::string title;
        GridTextColours colours;
    };
    std::vector<SignedColumn> signedColumns;
    for (const std::uint16_t id : kSignedColumns)
        if (const int col = grid.LookupColumnIndex(id); col >= 0)
            signedColumns.push_back({col, StateHeaderTitle(grid, col), grid.cellPainter.GetTextColours(fixed, col)});
    // The fixed columns (code, name) with a shown text wider than the column: it is cut.
    const int fixedCols = std::min(grid.GetFixedColumnCount(), grid.GetColumnCount());
    std::vector<const plat::Font*> fixedFonts;
    static StateCellCuts clips;
    for (int col = 0; col < fixedCols; ++col) {
        fixedFonts.push_back(fixed < grid.GetRowCount() ? grid.GetCellFont(fixed, col) : nullptr);
        clips.Column(col, fixedFonts.back(), grid.sizes.GetColumnWidth(col));
    }
    std::vector<bool> cut(std::size_t(std::max(fixedCols, 0)), false);
    // The flashes of the signed cells of the rows described, looked up once.
    const int rows = std::max(0, std::min(grid.GetRowCount() - fixed, kShownRows));
    std::vector<int> signedIndex(std::size_t(grid.GetColumnCount()), -1);
    for (std::size_t i = 0; i < signedColumns.size(); ++i) signedIndex[std::size_t(signedColumns[i].col)] = int(i);
    // Kept for the next picture's room.
    static std::vector<std::optional<PushFlash>> flashes;
    flashes.assign(std::size_t(rows) * signedColumns.size(), std::nullopt);
    grid.pushFlashes.ForEach([&](int row, int col, const PushFlash& flash) {
        if (row >= fixed && row < fixed + rows && col >= 0 && col < grid.GetColumnCount() && signedIndex[std::size_t(col)] >= 0)
            flashes[std::size_t(row - fixed) * signedColumns.size() + std::size_t(signedIndex[std::size_t(col)])] = flash;
    });
    int shown = 0;
    std::string text, colours;
    // Each cell's text fetched once for all the lines that show it.
    std::vector<std::string> cells(std::size_t(grid.GetColumnCount()));
    for (int row = fixed; row < grid.GetRowCount() && shown < kShownRows; ++row) {
        text.clear();
        colours.clear();
        for (int col = 0; col < grid.GetColumnCount(); ++col) {
            cells[std::size_t(col)] = grid.GetItemText(row, col);
            if (col) text += '|';
            text += cells[std::size_t(col)];
        }
        for (std::size_t i = 0; i < signedColumns.size(); ++i) {
            const SignedColumn& column = signedColumns[i];
            const std::string& cell = cells[std::size_t(column.col)];
            const std::optional<PushFlash>& flash = flashes[std::size_t(shown) * signedColumns.size() + i];
            if (!colours.empty()) colours += ';';
            colours += column.title;
            colours += ':';
            colours += cell;
            colours += ':';
            colours += StateColourName(column.colours.Drawn(cell, flash));
            colours += ':';
            if (flash) colours += "flash";
        }
        for (int col = 0; col < fixedCols; ++col) {
            const std::string& cell = cells[std::size_t(col)];
            if (!cut[std::size_t(col)] && !cell.empty())
                cut[std::size_t(col)] = clips.Find(row, col, cell, [&] {
                    return StateStringWidth(grid, row, col, fixedFonts[std::size_t(col)], cell) > grid.sizes.GetColumnWidth(col);
                });
        }
        ++shown;
        AddStateLine(out, "qrow" + std::to_string(shown), text);
        AddStateLine(out, "qcolour" + std::to_string(shown), colours);
    }
    AddStateLine(out, "qrows", std::to_string(shown));
    std::string clipped;
    for (int col = 0; col < fixedCols; ++col)
        if (cut[std::size_t(col)]) clipped += (clipped.empty() ? "" : "|") + StateHeaderTitle(grid, col);
    AddStateLine(out, "qclipped", clipped);
    AddStateLine(out, "qempty", grid.EmptyHintText());
    const int sortCol = grid.sorting.column;
    AddStateLine(out, "qsort", sortCol >= 0 && sortCol < grid.GetColumnCount()
                                ? StateHeaderTitle(grid, sortCol) + (grid.sorting.ascending ? "|up" : "|down")
                                : std::string());
}

void DescribeTabs(std::string& out, CTableBaseWnd& table)
{
    COstCoolTab* strip = table.GetTabStrip();
    std::string tabs, xs;
    int y = -1;
    // Whether the strip shows and where its client area is on the screen, looked up once.
    const bool stripShown = strip && strip->exists() && strip->isVisible();
    const plat::Point origin = stripShown ? strip->clientToScreen(plat::Point{0, 0}) : plat::Point{};
    if (strip && strip->exists())
        for (int i = 0; i < strip->GetItemCount(); ++i) {
            const COstCoolTab::OstTCItem* item = strip->GetItemPtr(i);
            if (!item) continue;
            tabs += (i ? "|" : "") + item->text;
            // Where a click selects the tab: its centre on the screen, "-" while it is not laid out.
            const bool placed = item->rect.right > item->rect.left && stripShown;
            plat::Rect screen;
            if (placed) {
                screen = item->rect;
                screen.offset(origin.x, origin.y);
            }
            if (placed && y < 0) y = (screen.top + screen.bottom) / 2;
            xs += (i ? "|" : "") + (placed ? std::to_string((screen.left + screen.right) / 2) : std::string("-"));
        }
    AddStateLine(out, "qtabs", tabs);
    AddStateLine(out, "qtabx", xs);
    AddStateLine(out, "qtaby", std::to_string(y));
    const COstCoolTab::OstTCItem* current = strip && strip->exists() ? strip->GetCurItemPtr() : nullptr;
    AddStateLine(out, "qtab", current ? current->text : std::string());
    // The tab the strip's last paint highlighted: a selection left unpainted shows another.
    const COstCoolTab::OstTCItem* painted = strip && strip->exists() ? strip->GetItemPtr(strip->GetPaintedSel()) : nullptr;
    AddStateLine(out, "qtab_drawn", painted ? painted->text : std::string());
}

}  // namespace

void DescribeQuoteTable(std::string& out)
{
    CKtChildFrame* frame = GetCurrentChildFrame();
    CViewCutPage* page = frame ? frame->GetActivePage() : nullptr;
    CTableBaseWnd* table = page ? page->GetHostedTable() : nullptr;
    CKtGridTable* grid = table ? table->GetGrid() : nullptr;
    if (!table) {
        AddStateLine(out, "qrows", "");
        return;
    }
    DescribeTabs(out, *table);
    // How many tables the page shows: one over another keeps its content while the page's data
    // goes to the one under it.
    int tables = 0;
    for (plat::Window* child : page->children())
        if (dynamic_cast<CTableBaseWnd*>(child) && child->isVisible()) ++tables;
    AddStateLine(out, "qtables", std::to_string(tables));
    char market[8] = {};
    if (grid) plat::formatC(market, sizeof market, "%04x", unsigned(grid->requestInfo.market));
    AddStateLine(out, "qmarket", market);
    if (!grid) return;
    DescribeRows(out, *grid);
    // "qhbar": the columns' whole width, the grid's width, and the horizontal bar as shown: its
    // width and its right end's centre on the screen ("x,y"), "0|" while it is hidden.
    plat::Rect area;
    grid->GetGridRect(&area);
    CMyScrollBar* bar = table->GetScrollBar(plat::SB_HORZ, grid);
    const plat::Rect r = bar && bar->isVisible() ? bar->rectInParent() : plat::Rect{};
    std::string shown = "0|";
    if (r.width() > 0 && r.height() > 0) {
        const plat::Rect screen = table->clientToScreen(r);
        shown = std::to_string(r.width()) + '|' + std::to_string(screen.right - screen.height() / 2) + ',' +
                std::to_string((screen.top + screen.bottom) / 2);
    }
    AddStateLine(out, "qhbar", std::to_string(grid->sizes.GetVirtualWidth()) + '|' + std::to_string(area.width()) + '|' + shown);
}
