// Counts, rows, columns, cells and sizes of the grid.
#include "controls/grid/KtGridCtrl.h"

#include "platform/paint/Dc.h"
#include "controls/grid/TableColume.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr int kCellMargin = 1;
} // namespace

// ---- counts ------------------------------------------------------------------------------

bool CKtGridCtrl::SetRowCount(int n)
{
    if (n < 0) n = 0;
    if (n == m_nRowCount) return true;
    const int old = m_nRowCount;
    if (m_nFixedRowCount > n) m_nFixedRowCount = n;
    if (m_cellFocus.row >= n) SetFocusCell(-1, -1);
    if (n < old) {
        m_RowsToRelease.Hold(m_arRows, n, old);
        if (m_RowsToRelease.timer) killTimer(m_RowsToRelease.timer);
        m_RowsToRelease.timer = setTimer(kRowReleaseTimer, kRowReleaseDelayMs) ? kRowReleaseTimer : 0;
    }
    sizes.rowHeights.resize(n);
    m_nRowCount = n;
    if (n < old) {
        m_arRows.resize(n);
    } else {
        m_arRows.resize(n);
        for (int row = old; row < n; ++row) {
            sizes.rowHeights[row] = static_cast<unsigned>(row < m_nFixedRowCount ? sizes.titleRowHeight
                                                                              : sizes.stdRowHeight);
            m_arRows[row] = std::make_unique<GRID_ROW>(m_nColCount);
        }
    }
    if (CanDraw()) ResetScrollBars();
    return true;
}

bool CKtGridCtrl::SetColumnCount(int n)
{
    if (n < 0) n = 0;
    if (n == m_nColCount) return true;
    const int old = m_nColCount;
    if (m_nFixedColCount > n) m_nFixedColCount = n;
    if (m_cellFocus.col >= n) SetFocusCell(-1, -1);
    if (n < old) {
        for (int row = 0; row < m_nRowCount; ++row) {
            GRID_ROW* r = GetRow(row);
            if (!r) continue;
            for (int col = n; col < old; ++col) {
                ResetCell(r->GetAt(col), row, col);
                r->TakeAt(col);
            }
        }
    }
    m_nColCount = n;
    sizes.colWidths.resize(n);
    for (int row = 0; row < m_nRowCount; ++row)
        if (GRID_ROW* r = GetRow(row)) r->SetSize(n);
    for (int col = old; col < n; ++col) {
        sizes.colWidths[col] = static_cast<unsigned>(sizes.stdColWidth);
        for (int row = 0; row < m_nRowCount; ++row)
            if (GRID_ROW* r = GetRow(row)) r->SetAt(col, CreateCell(row, col));
    }
    if (CanDraw()) {
        ResetScrollBars();
        InvalidateGrid();
    }
    return true;
}

bool CKtGridCtrl::SetFixedRowCount(int n)
{
    if (n < 0) n = 0;
    if (m_nRowCount < n && !SetRowCount(n)) return false;
    if (m_cellFocus.row >= 0 && m_cellFocus.row < n) SetFocusCell(-1, -1);
    m_nFixedRowCount = n;
    if (CanDraw()) InvalidateGrid();
    return true;
}

bool CKtGridCtrl::SetFixedColumnCount(int n)
{
    if (n < 0) n = 0;
    if (m_nColCount < n && !SetColumnCount(n)) return false;
    if (m_cellFocus.col >= 0 && m_cellFocus.col < n) SetFocusCell(-1, -1);
    m_nFixedColCount = n;
    if (CanDraw()) InvalidateGrid();
    return true;
}

// ---- rows and columns --------------------------------------------------------------------

int CKtGridCtrl::InsertColumn(std::uint16_t columnId, int index, bool reset)
{
    if (index >= m_nColCount) return -1;
    if (GetColumnById(columnId)) return -2;
    if (index < 0) index = m_nColCount;
    selection.Clear();
    if (m_nRowCount < 1) SetRowCount(1);
    sizes.colWidths.insert(sizes.colWidths.begin() + index, static_cast<unsigned>(columnChars.WidthForId(columnId)));
    for (int row = 0; row < m_nRowCount; ++row)
        if (GRID_ROW* r = GetRow(row)) r->InsertAt(index, CreateCell(row, index));
    ++m_nColCount;
    InsertColumnById(columnId, index);
    if (reset) ResetScrollBars();
    return index;
}

int CKtGridCtrl::CopyColumn(int from, int index, bool reset)
{
    if (index >= m_nColCount || from < 0 || from >= m_nColCount) return -1;
    if (index < 0) index = m_nColCount;
    selection.Clear();
    if (m_nRowCount < 1) SetRowCount(1);
    const unsigned width = sizes.colWidths[from];
    sizes.colWidths.insert(sizes.colWidths.begin() + index, width);
    // Indexes of the source column move when the copy goes in front of it.
    for (int row = 0; row < m_nRowCount; ++row) {
        GRID_ROW* r = GetRow(row);
        if (!r) continue;
        CGridCell* source = r->GetAt(from);
        r->InsertAt(index, source ? std::make_unique<CGridCell>(*source) : CreateCell(row, index));
    }
    ++m_nColCount;
    DuplicateColumn(from, index);
    if (reset) ResetScrollBars();
    return index;
}

int CKtGridCtrl::InsertHeadingColumn(const std::string& heading, std::int32_t format, int index)
{
    if (index >= m_nColCount) return -1;
    if (index < 0) index = m_nColCount;
    selection.Clear();
    SetFocusCell(-1, -1);
    if (m_nRowCount < 1) SetRowCount(1);
    sizes.colWidths.insert(sizes.colWidths.begin() + index, 0u);
    for (int row = 0; row < m_nRowCount; ++row)
        if (GRID_ROW* r = GetRow(row)) r->InsertAt(index, CreateCell(row, index));
    ++m_nColCount;
    SetItemText(0, index, heading, kGridRedrawNow);
    for (int row = m_nFixedRowCount; row < m_nRowCount; ++row) SetCellFormat(row, index, format);
    plat::Dc dc;
    if (const plat::Font* font = GetGridFont(0)) dc.selectFont(*font);
    sizes.colWidths[index] = static_cast<unsigned>(dc.getTextExtent(heading).cx + 2 * kCellMargin);
    if (m_cellFocus.col >= index) ++m_cellFocus.col;
    ResetScrollBars();
    return index;
}

int CKtGridCtrl::AddRowAt(const std::string& text, int index)
{
    if (index >= m_nRowCount) return -1;
    if (m_nColCount < 1) SetColumnCount(1);
    if (index < 0) index = m_nRowCount;
    auto row = std::make_unique<GRID_ROW>();
    for (int col = 0; col < m_nColCount; ++col) row->Add(CreateCell(index, col));
    m_arRows.insert(m_arRows.begin() + index, std::move(row));
    sizes.rowHeights.insert(sizes.rowHeights.begin() + index, static_cast<unsigned>(sizes.stdRowHeight));
    ++m_nRowCount;
    SetItemText(index, 0, text, 0);
    ResetScrollBars();
    return index;
}

bool CKtGridCtrl::DeleteColumn(int col, bool reset)
{
    if (col < 0 || col >= m_nColCount) return false;
    selection.Clear();
    for (int row = 0; row < m_nRowCount; ++row) {
        GRID_ROW* r = GetRow(row);
        if (!r) continue;
        ResetCell(r->GetAt(col), row, col);
        r->RemoveAt(col);
    }
    sizes.colWidths.erase(sizes.colWidths.begin() + col);
    --m_nColCount;
    if (col < m_nFixedColCount) --m_nFixedColCount;
    RemoveColumn(col);
    if (reset) ResetScrollBars();
    return true;
}

bool CKtGridCtrl::DeleteRow(int row)
{
    if (row < 0 || row >= m_nRowCount || !m_arRows[row]) return false;
    selection.Clear();
    SetFocusCell(-1, -1);
    m_arRows.erase(m_arRows.begin() + row);
    sizes.rowHeights.erase(sizes.rowHeights.begin() + row);
    --m_nRowCount;
    if (row < m_nFixedRowCount) --m_nFixedRowCount;
    ResetScrollBars();
    return true;
}

bool CKtGridCtrl::DeleteNonFixedRows()
{
    for (int row = m_nRowCount - 1; row >= m_nFixedRowCount; --row) DeleteRow(row);
    sorting.column = -1;
    return true;
}

void CKtGridCtrl::ClearGrid(bool redraw)
{
    pageTable.Free();
    if (redraw) {
        selection.Clear();
        SetFocusCell(-1, -1);
    }
    sizes.rowHeights.clear();
    sizes.colWidths.clear();
    while (!m_arRows.empty()) m_arRows.pop_back();
    SetFocusCell(-1, -1);
    m_nRowCount = m_nFixedRowCount = m_nColCount = m_nFixedColCount = 0;
    if (redraw) ResetScrollBars();
}

// ---- cells ---------------------------------------------------------------------------------

GRID_ROW* CKtGridCtrl::GetRow(int row) const
{
    if (row < 0 || row >= m_nRowCount || row >= static_cast<int>(m_arRows.size())) return nullptr;
    return m_arRows[row].get();
}

CGridCell* CKtGridCtrl::GetCell(int row, int col) const
{
    if (col < 0 || col >= m_nColCount) return nullptr;
    GRID_ROW* r = GetRow(row);
    return r ? r->GetAt(col) : nullptr;
}

bool CKtGridCtrl::SetCell(int row, int col, std::unique_ptr<CGridCell> cell)
{
    GRID_ROW* r = GetRow(row);
    if (!r || col < 0 || col >= m_nColCount || col >= r->GetSize()) return false;
    r->SetAt(col, std::move(cell));
    return true;
}

std::unique_ptr<CGridCell> CKtGridCtrl::TakeCell(int row, int col)
{
    GRID_ROW* r = GetRow(row);
    if (!r || col < 0 || col >= m_nColCount) return nullptr;
    return r->TakeAt(col);
}

bool CKtGridCtrl::SetItem(const GridItemInfo* item)
{
    if (!item) return false;
    CGridCell* cell = GetCell(item->row, item->col);
    if (!cell) return false;
    const std::int32_t mask = item->GetMask();
    if (mask & kGridMaskText) {
        cell->text = item->text;
        cell->displayText = item->text;
    }
    if (mask & kGridMaskParam) cell->data = item->param;
    if (mask & kGridMaskState) cell->state = item->state;
    return true;
}

bool CKtGridCtrl::GetItemInfo(GridItemInfo* item)
{
    if (!item) return false;
    CGridCell* cell = GetCell(item->row, item->col);
    if (!cell) return false;
    const std::int32_t mask = item->GetMask();
    if (mask & kGridMaskText) item->text = GetDisplayText(item->row, item->col);
    if (mask & kGridMaskParam) item->param = cell->data;
    if (mask & kGridMaskState) item->state = cell->state;
    // The format and colours go out by value: the description's own words carry them.
    if (mask & kGridMaskFormat && item->format) *item->format = GetCellFormat(item->row, item->col);
    if (mask & kGridMaskBkColor && item->bkColor) *item->bkColor = GetCellBackColour(item->row, item->col);
    if (mask & kGridMaskTextColor && item->textColor)
        *item->textColor = GetCellTextColour(item->row, item->col);
    return true;
}

bool CKtGridCtrl::GetItem(GridItemInfo* item, qzTableColume* column, std::int32_t* bodyFormat)
{
    if (!item) return false;
    CGridCell* cell = GetCell(item->row, item->col);
    if (!cell) return false;
    const bool fixedRow = item->row < m_nFixedRowCount;
    const bool fixedCell = fixedRow || item->col < m_nFixedColCount;
    const std::int32_t mask = item->GetMask();
    if (mask & kGridMaskText) {
        if (!fixedRow) {
            item->text = cell->text;
        } else if (column) {
            auto it = m_mapColTitles.find(column->columnId);
            item->text = it != m_mapColTitles.end() ? it->second : column->text;
        } else {
            item->text.clear();
        }
    }
    if (mask & kGridMaskParam) item->param = cell->data;
    if (mask & kGridMaskState) item->state = cell->state;
    if (mask & kGridMaskFormat) {
        if (!column)
            item->format = GridDefaultFormatRef();
        else if (fixedRow)
            item->format = column->format ? column->format : GridDefaultFormatRef();
        else
            item->format = bodyFormat;
    }
    if (mask & kGridMaskBkColor)
        item->bkColor = fixedCell && column && column->bkColor ? column->bkColor : GridDefaultColorRef();
    if (mask & kGridMaskTextColor)
        item->textColor = fixedCell && column && column->textColor ? column->textColor : GridDefaultColorRef();
    return true;
}

bool CKtGridCtrl::SetItemText(int row, int col, const std::string& text, std::uint32_t flags)
{
    CGridCell* cell = GetCell(row, col);
    if (!cell) return false;
    cell->text = text;
    cell->displayText = text;
    // A quote update shows at once: the cell and the fixed cells of its row, without a paint.
    if (flags & kGridRedrawNow) {
        RedrawCell(row, col);
        for (int c = 0; c < m_nFixedColCount; ++c)
            if (c != col) RedrawCell(row, c);
    }
    return true;
}

bool CKtGridCtrl::SetCellData(int row, int col, std::uintptr_t data)
{
    CGridCell* cell = GetCell(row, col);
    if (!cell) return false;
    cell->data = data;
    return true;
}

bool CKtGridCtrl::SetItemState(int row, int col, std::uint32_t state)
{
    CGridCell* cell = GetCell(row, col);
    if (!cell) return false;
    cell->state = state;
    return true;
}

std::uint32_t* CKtGridCtrl::GetItemState(int row, int col)
{
    CGridCell* cell = GetCell(row, col);
    return cell ? &cell->state : nullptr;
}

std::uint32_t CKtGridCtrl::GetCellStateWord(int row, int col) const
{
    CGridCell* cell = GetCell(row, col);
    return cell ? cell->state : 0;
}

qzTableColume* CKtGridCtrl::GetColumnRecord(int col)
{
    if (col < 0 || col >= m_nColCount || m_nRowCount < 1) return nullptr;
    return reinterpret_cast<qzTableColume*>(GetItemData(0, col));
}

std::int32_t CKtGridCtrl::GetCellFormat(int row, int col)
{
    qzTableColume* column = GetColumnRecord(col);
    if (column && row >= m_nFixedRowCount) return *column->GetCellFormatPtr();
    if (column && column->format) return *column->format;
    return kGridDefaultFormat;
}

bool CKtGridCtrl::SetCellFormat(int row, int col, std::int32_t format)
{
    qzTableColume* column = GetColumnRecord(col);
    if (!column) return false;
    if (row >= m_nFixedRowCount)
        column->SetFormat(format, true);
    else if (column->format)
        column->SetFormat(format, false);
    return true;
}

plat::Color CKtGridCtrl::GetCellBackColour(int row, int col)
{
    qzTableColume* column = GetColumnRecord(col);
    if ((row < m_nFixedRowCount || col < m_nFixedColCount) && column && column->bkColor)
        return *column->bkColor;
    return kGridAutoColor;
}

plat::Color CKtGridCtrl::GetCellTextColour(int row, int col)
{
    qzTableColume* column = GetColumnRecord(col);
    if ((row < m_nFixedRowCount || col < m_nFixedColCount) && column && column->textColor)
        return *column->textColor;
    return kGridAutoColor;
}
