// Printing a grid: the print dialog, page counting, title, header rows, body rows and footer,
// drawn with the cell painters into the printer's page scaled from the grid's width.
#include "controls/grid/GridPrinter.h"

#include "controls/grid/KtGridCtrl.h"

#include "common/settings/PublicData.h"
#include "controls/OstMessageBox.h"
#include "controls/PrintSettings.h"
#include "platform/base/Time.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/PrintDialog.h"
#include "platform/controls/Resources.h"
#include "platform/frame/Print.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Pen.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kPrintAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ";
constexpr int kPrintAlphabetLength = 52;
constexpr int kPrintSideChars = 4;       // margin on each side, in character widths
constexpr int kPrintReservedLines = 6;   // title and footer lines, in character heights
constexpr int kPrintTitleLines = 2;
constexpr int kPrintHeadingOffsetLines = 3;
constexpr const char* kPrintTitleFont = "打印标题文本";
constexpr const char* kPrintFooterFont = "打印页脚文本";

// One set for all grids, written by OnBeginPrinting, read by OnPrint.
struct GridPrintMetrics {
    plat::Size charSize;
    plat::Size paper;
    plat::Size logicalPage;
    int bodyHeight = 0;
};

GridPrintMetrics& printMetrics()
{
    static GridPrintMetrics metrics;
    return metrics;
}

plat::Font printFontNamed(const char* name)
{
    CPublicData* pd = GetPublicData();
    FontProperty* entry = pd ? pd->FindFontEntry(name) : nullptr;
    const plat::Font* font = entry ? entry->GetFont() : nullptr;
    return font ? *font : plat::Font(plat::LogFont{});
}

// Where page n (from 1) begins among the body rows; -1 when the grid has no such page.
int firstRowOfPage(CKtGridCtrl& grid, int page, int bodyHeight)
{
    int current = 1;
    int sum = 0;
    for (int row = grid.GetFixedRowCount(); row < grid.GetRowCount(); ++row) {
        const int h = grid.sizes.GetRowHeight(row);
        sum += h;
        if (sum > bodyHeight && row > grid.GetFixedRowCount()) {
            ++current;
            sum = h;
        }
        if (current == page) {
            // The row that opened the page (or the first body row on page 1).
            if (page == 1) return grid.GetFixedRowCount();
            return row;
        }
    }
    return -1;
}

// The lines of one printed cell, in the grid's line style.
void printCellLines(plat::Dc& dc, std::uint32_t flags, const plat::Rect& r, bool firstCol, bool topLine,
                    bool firstRowOfBlock)
{
    if (flags & (kGridLineHorz | kGridLineBoth)) {
        dc.moveTo(firstCol ? r.left : r.left - 1, r.bottom);
        dc.lineTo(r.right, r.bottom);
        if (topLine) {
            dc.moveTo(firstCol ? r.left : r.left - 1, r.top);
            dc.lineTo(r.right, r.top);
        }
    }
    if (flags & (kGridLineVert | kGridLineBoth)) {
        dc.moveTo(r.right, firstRowOfBlock ? r.top : r.top - 1);
        dc.lineTo(r.right, r.bottom);
        if (firstCol) {
            dc.moveTo(r.left, firstRowOfBlock ? r.top : r.top - 1);
            dc.lineTo(r.left, r.bottom);
        }
    }
}

} // namespace

void GridPrinter::Print()
{
    plat::PrintDialog dialog(false, plat::PD_NOSELECTION | plat::PD_NOPAGENUMS, &m_grid);
    dialog.setPrinters(plat::printerNames(), 0);
    if (dialog.doModal() != plat::IDOK) return;
    plat::PrintSettings settings;
    settings.printer = dialog.printerName();
    settings.copies = dialog.copies();
    settings.outputFile = GetPrintOutputFile(m_grid.GetGridName());
    if (!ChoosePrintOutputFile(&m_grid, &settings.outputFile)) return;
    settings.docName = plat::resources::string(kStrApplicationTitle).value_or(std::string());
    plat::PrinterDc printer;
    if (!printer.begin(settings)) {
        plat::messageBox(&m_grid, "装入打印机失败！", {}, plat::MB_OK);
        return;
    }
    plat::PrintInfo info;
    info.settings = settings;
    // No pages until they are counted: a grid without body rows prints none.
    info.maxPage = 0;
    info.drawRect = plat::Rect{0, 0, printer.pageSize().cx, printer.pageSize().cy};
    OnBeginPrinting(&printer.dc(), &info);
    bool ok = true;
    for (int page = info.minPage; page <= info.maxPage && ok; ++page) {
        if (!printer.startPage()) {
            ok = false;
            break;
        }
        info.curPage = page;
        OnPrint(&printer.dc(), &info);
        ok = printer.endPage();
    }
    OnEndPrinting(&printer.dc(), &info);
    if (ok)
        printer.end();
    else
        printer.abort();
}

void GridPrinter::OnBeginPrinting(plat::Dc* dc, plat::PrintInfo* info)
{
    if (!dc || !info || m_grid.m_nRowCount <= m_grid.m_nFixedRowCount || !m_grid.GetGridDC()) return;
    GridPrintMetrics& m = printMetrics();
    const plat::Font old = dc->selectFont(printFontNamed(kPrintTitleFont));
    const plat::Size alphabet = dc->getTextExtent(kPrintAlphabet);
    m.charSize = {std::max(1, alphabet.cx / kPrintAlphabetLength), std::max(1, alphabet.cy)};
    m.paper = {std::max(1, info->drawRect.width()), std::max(1, info->drawRect.height())};
    plat::Rect visible;
    m_grid.GetVisibleNonFixedCellRange(&visible);
    m.logicalPage.cx = visible.width() + 2 * kPrintSideChars * m.charSize.cx;
    m.logicalPage.cy = static_cast<int>(static_cast<long long>(m.logicalPage.cx) * m.paper.cy / m.paper.cx);
    m.bodyHeight = m.logicalPage.cy - m_grid.sizes.GetTotalFixedRowHeight() - kPrintReservedLines * m.charSize.cy;
    int pages = 1;
    int sum = 0;
    for (int row = m_grid.m_nFixedRowCount; row < m_grid.m_nRowCount; ++row) {
        const int h = m_grid.sizes.GetRowHeight(row);
        sum += h;
        if (sum > m.bodyHeight && row > m_grid.m_nFixedRowCount) {
            ++pages;
            sum = h;
        }
    }
    info->maxPage = pages;
    info->curPage = 1;
    dc->selectFont(old);
}

void GridPrinter::OnPrint(plat::Dc* dc, plat::PrintInfo* info)
{
    if (!dc || !info) return;
    const GridPrintMetrics& m = printMetrics();
    if (m.logicalPage.cx <= 0 || m.logicalPage.cy <= 0) return;
    const plat::Rect pageRect = info->drawRect;
    plat::Rect area;
    const GridCellRange range = m_grid.GetVisibleNonFixedCellRange(&area);
    area.right = std::min(area.right, area.left + pageRect.width());
    const plat::Font oldFont = dc->selectFont(printFontNamed(kPrintTitleFont));
    const int oldMode = dc->setMapMode(plat::MM_ANISOTROPIC);
    dc->setWindowExt(m.logicalPage.cx, m.logicalPage.cy);
    dc->setViewportExt(m.paper.cx, m.paper.cy);
    const PrintSettings& ps = GetPrintSettings();
    const int cw = m.charSize.cx;
    const int ch = m.charSize.cy;
    const int margin = ps.left + kPrintSideChars * cw;
    dc->setWindowOrg(-margin, 0);

    info->drawRect = {0, ps.top, m.logicalPage.cx - kPrintSideChars * cw, ps.top + kPrintTitleLines * ch};
    PrintHeader(dc, info);
    dc->setWindowOrg(-margin, -kPrintHeadingOffsetLines * ch);
    const int headerHeight = m_grid.sizes.GetTotalFixedRowHeight();
    info->drawRect.bottom = headerHeight;
    PrintColumnHeadings(dc, info);
    dc->setWindowOrg(-margin, -kPrintHeadingOffsetLines * ch - headerHeight);

    const int first = firstRowOfPage(m_grid, info->curPage, m.bodyHeight);
    if (first >= 0) {
        int top = 0;
        for (int row = first; row < m_grid.m_nRowCount; ++row) {
            const int bottom = top + m_grid.sizes.GetRowHeight(row) - 1;
            // A row taller than the body still prints on the page it opens.
            if (bottom > m.bodyHeight && row != first) break;
            int left = 0;
            auto printCell = [&](int col, bool fixed) {
                const plat::Rect r{left, top, left + m_grid.sizes.GetColumnWidth(col) - 1, bottom};
                if (fixed)
                    m_grid.DrawFixedCell(dc, row, col, r);
                else
                    m_grid.DrawCell(dc, row, col, r, 1.0f, 1.0f);
                printCellLines(*dc, m_grid.m_dwGridFlags, r, col == 0, false, row == first);
                left = r.right + 1;
            };
            for (int col = 0; col < m_grid.m_nFixedColCount; ++col) {
                if (left + margin > area.right) break;
                printCell(col, true);
            }
            for (int col = range.minCol; col >= 0 && col <= range.maxCol; ++col) printCell(col, false);
            top = bottom + 1;
        }
    }

    info->drawRect.bottom = kPrintTitleLines * ch;
    dc->setWindowOrg(-margin, kPrintTitleLines * ch - m.logicalPage.cy);
    PrintFooter(dc, info);
    dc->setWindowOrg(0, 0);
    dc->setMapMode(oldMode);
    dc->selectFont(oldFont);
    info->drawRect = pageRect;
}

void GridPrinter::PrintColumnHeadings(plat::Dc* dc, plat::PrintInfo* info)
{
    if (!dc) return;
    const GridCellRange range = m_grid.GetVisibleNonFixedCellRange();
    int top = 0;
    for (int row = 0; row < m_grid.m_nFixedRowCount; ++row) {
        const int bottom = top + m_grid.sizes.GetRowHeight(row) - 1;
        int left = 0;
        auto printCell = [&](int col) {
            const plat::Rect r{left, top, left + m_grid.sizes.GetColumnWidth(col) - 1, bottom};
            m_grid.DrawFixedCell(dc, row, col, r);
            printCellLines(*dc, m_grid.m_dwGridFlags, r, col == 0, row == 0, row == 0);
            left = r.right + 1;
        };
        for (int col = 0; col < m_grid.m_nFixedColCount; ++col) printCell(col);
        for (int col = range.minCol; col >= 0 && col <= range.maxCol; ++col) printCell(col);
        top = bottom + 1;
    }
}

void GridPrinter::PrintHeader(plat::Dc* dc, plat::PrintInfo* info)
{
    if (!dc || !info) return;
    const int oldBk = dc->setBkMode(plat::TRANSPARENT);
    plat::Font titleFont = printFontNamed(kPrintTitleFont);
    plat::Rect rect = info->drawRect;
    const plat::Font old = dc->selectFont(titleFont);
    const std::string& own = GetPrintSettings().title;
    dc->drawText(own.empty() ? m_grid.GetGridName() : own, rect,
                 plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
    plat::LogFont lf = titleFont.logFont();
    lf.weight = plat::FW_BOLD;
    const plat::Font bold(lf);
    dc->selectFont(bold);
    rect = info->drawRect;
    dc->drawText(GetTitleTipText(), rect, plat::DT_RIGHT | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
    const plat::Pen oldPen = dc->selectPen(plat::Pen(plat::PS_SOLID, 1, 0));
    dc->moveTo(info->drawRect.left, info->drawRect.bottom);
    dc->lineTo(info->drawRect.right, info->drawRect.bottom);
    dc->selectPen(oldPen);
    dc->selectFont(old);
    dc->setBkMode(oldBk);
}

void GridPrinter::PrintFooter(plat::Dc* dc, plat::PrintInfo* info)
{
    if (!dc || !info) return;
    plat::Rect rect = info->drawRect;
    dc->moveTo(rect.left, rect.top);
    dc->lineTo(rect.right, rect.top);
    plat::LogFont lf = printFontNamed(kPrintFooterFont).logFont();
    lf.weight = plat::FW_BOLD;
    const plat::Font footer(lf);
    const plat::Font old = dc->selectFont(footer);
    const int oldBk = dc->setBkMode(plat::TRANSPARENT);
    rect.offset(0, printMetrics().charSize.cy / 2);
    const unsigned format = plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOCLIP | plat::DT_NOPREFIX;
    char page[64];
    std::snprintf(page, sizeof page, "第 %d 页,共 %d 页", info->curPage, info->maxPage);
    plat::Rect left = rect;
    dc->drawText(page, left, plat::DT_LEFT | format);
    const std::int64_t now = plat::nowUtc();
    const plat::DateTime local = plat::localTime(now, plat::machineUtcOffsetMinutes(now));
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04i/%02i/%02i-%02i:%02i:%02i", local.year, local.month, local.day,
                  local.hour, local.minute, local.second);
    plat::Rect right = rect;
    dc->drawText(stamp, right, plat::DT_RIGHT | format);
    dc->setBkMode(oldBk);
    dc->selectFont(old);
}
