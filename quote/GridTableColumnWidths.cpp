#include "quote/GridTableColumnWidths.h"

#include "controls/ControlHost.h"
#include "controls/grid/TableColume.h"
#include "platform/paint/Dc.h"
#include "quote/KtGridTable.h"

#include <algorithm>
#include <vector>

void GridTableColumnWidths::Update(int position, int length)
{
    qzTableColume* record = m_table.GetColumn(position);
    if (!record) return;
    auto title = m_table.m_mapColTitles.find(record->columnId);
    const int titleLength =
        ColumnTextLength(title != m_table.m_mapColTitles.end() ? title->second : GetColumnDisplayTitle(record));
    if (record->measuredWidth == 0) record->measuredWidth = titleLength + 1;
    record->measuredWidth = std::max(record->measuredWidth, length + 1);
    // Room for the sort mark.
    if (position == m_table.sorting.column && record->measuredWidth < titleLength + 2) record->measuredWidth += 2;
}

int GridTableColumnWidths::SetChars(std::uint16_t id, int chars)
{
    const int col = m_table.GetColumnIndexById(id);
    if (col < 0 || chars <= 0) return -1;
    plat::Dc dc;
    const plat::Size size = m_table.cellPainter.GetStringExtent(m_table.m_nFixedRowCount, col, std::string(std::size_t(chars), '0'), &dc);
    m_table.sizes.SetColWidth(col, size.cx);
    return col;
}

bool GridTableColumnWidths::WidenToTexts()
{
    plat::Dc dc;
    bool widened = false;
    // The rows on screen only: a report of thousands of instruments is measured a page at a time.
    const GridCellRange shown = m_table.GetVisibleNonFixedCellRange();
    const int first = std::max(m_table.m_nFixedRowCount, shown.minRow);
    const int last = std::min(m_table.m_nRowCount - 1, shown.maxRow);
    for (int col = 0; col < m_table.m_nColCount; ++col) {
        int widest = 0;
        for (int row = first; row <= last; ++row)
            if (!m_table.GetItemText(row, col).empty()) widest = std::max(widest, m_table.cellPainter.GetTextExtent(row, col, &dc).cx);
        if (m_table.sizes.WidenColumnTo(col, widest)) widened = true;
    }
    if (!widened) return false;
    // The columns may now pass the window's width: the horizontal bar takes the new range.
    if (m_table.pageTable.paged)
        m_table.scrollBars.UpdatePagedHorz();
    else
        m_table.ResetScrollBars();
    if (ControlHost* host = GetControlHost()) host->RecalcTableLayout(m_table.parent());
    return true;
}

void GridTableColumnWidths::Fit()
{
    int sum = 0;
    for (std::size_t i = 0; i < m_table.columns.size(); ++i) {
        qzTableColume* record = m_table.columns[i];
        if (!record) continue;
        if (record->measuredWidth == 0) {
            sum += record->GetCharCount();
        } else {
            if (i < 2) record->measuredWidth += 3;
            sum += record->measuredWidth;
        }
    }
    plat::Dc dc;
    const int cw = gridpaint::MeasureZeroWidth(m_table.GetGridFont(1));
    std::vector<int> extra(m_table.columns.size(), 0);
    if (cw > 0) {
        plat::Rect grid;
        m_table.GetGridRect(&grid);
        const int available = (grid.width() - cw * 3 / 2) / cw;
        const int spare = available - sum;
        const int count = static_cast<int>(m_table.columns.size());
        auto spreadable = [](std::uint16_t id) {
            return id != quotecol::kInfoMark && id != quotecol::kArrow && id != quotecol::kCode;
        };
        if (spare > 0 && spare < count) {
            int left = spare;
            for (std::size_t i = 0; i < m_table.columns.size() && left > 0; ++i) {
                if (!m_table.columns[i] || m_table.columns[i]->measuredWidth == 0 || !spreadable(m_table.columns[i]->columnId)) continue;
                ++extra[i];
                --left;
            }
        } else if (spare > 0 && count > 0) {
            const int each = spare / count;
            for (std::size_t i = 0; i < m_table.columns.size(); ++i)
                if (m_table.columns[i] && m_table.columns[i]->measuredWidth != 0) extra[i] = each;
            extra.back() += spare % count;
        }
    }
    for (std::size_t i = 0; i < m_table.columns.size(); ++i) {
        qzTableColume* record = m_table.columns[i];
        if (!record || record->measuredWidth == 0) continue;
        int chars = record->measuredWidth + extra[i];
        if (record->columnId == quotecol::kInfoMark)
            chars = 1;
        else if (record->columnId == quotecol::kArrow)
            chars = 1;
        else if (record->columnId == quotecol::kCode)
            chars = 9;
        record->SaveWidth(chars);
        record->measuredWidth = 0;
        m_table.columnChars.Size(record->columnId);
    }
    m_table.scrollBars.UpdatePagedHorz();
}
