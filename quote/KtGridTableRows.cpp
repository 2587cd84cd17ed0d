// The quote grid's rows: laying them out by count or by a range of the row list, finding and
// collecting them, removing them from a block, automatic paging and the small hooks of hosts.
#include "quote/KtGridTable.h"

#include "common/settings/PublicData.h"
#include "common/instruments/StockUserInfo.h"
#include "host/WorkspaceFrames.h"
#include "platform/base/NumberText.h"
#include "platform/ui/Messages.h"
#include "controls/ControlHost.h"
#include "controls/grid/TableColume.h"
#include "common/instruments/SameCode.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::int32_t kAutoPageOption = 26165;  // "自动换页时间", seconds
constexpr std::uint32_t kLineScrollMs = 3000;
constexpr std::uint32_t kDefaultPageScrollMs = 1000;
constexpr int kRowsCountedVisible = 25;  // a grid not shown yet

} // namespace

// ---- layouts ---------------------------------------------------------------------------

void CKtGridTable::SetDataRowCount(int count, int fromStart)
{
    const int start = fromStart ? 0 : m_nRowCount;
    const int n = static_cast<int>(rowStocks.size());
    if (displayOptions.HasColumnSets()) count *= displayOptions.columnSets;
    if (!SetRowCountChecked(count)) return;
    const int top = geometry.GetTopleftNonFixedCell().row;
    int last = GetVisibleNonFixedCellRange().maxRow;
    if (last <= 0) last = kRowsCountedVisible;
    int mode = kFillMeasureRedraw;
    for (int i = start; i < count && i < n; ++i) {
        StockUserInfo* stock = rowStocks[static_cast<std::size_t>(i)];
        if (!stock) continue;
        for (int j = 0; j < m_nFixedColCount; ++j)
            FillCell(i, j, GetCell(i, j), stock, -1, mode, nullptr, nullptr);
        mode = kFillQuiet;
        if (i >= top && i <= last) {
            for (int j = m_nFixedColCount; j < m_nColCount; ++j)
                if (CGridCell* cell = GetCell(i, j)) cell->Reset();
            if (i == m_cellFocus.row)
                for (int j = 0; j < m_nColCount; ++j)
                    if (CGridCell* cell = GetCell(i, j)) cell->state = kFocusRowCellState;
        }
    }
}

void CKtGridTable::SetDataRange(PAGEINFO* page)
{
    if (!page) return;
    // The rows take other instruments: a flash stays with the one a push changed.
    pushFlashes.Clear();
    if (!SetRowCountChecked(page->last - page->first + 1 + m_nFixedRowCount)) return;
    if (m_cellFocus.row < m_nFixedRowCount) SetFocusCell(m_nFixedRowCount, m_nFixedColCount);
    if (!m_pSaveData) m_pSaveData = std::make_unique<COstGridSaveData>();
    const int limit = std::max<int>(1, displayOptions.columnSets) * pageTable.pageRows;
    int mode = kFillMeasure;
    // The loop stops at the row count as well: a page of more rows than the grid has is cut.
    for (int i = m_nFixedRowCount, k = page->first; (i <= limit || limit <= 0) && i < m_nRowCount; ++i, ++k) {
        StockUserInfo* stock = GetRowStock(k);
        COstGridSaveData::StockCells* saved = m_pSaveData->GetStockCells(stock);
        for (int j = 0; j < m_nColCount; ++j) {
            CGridCell* cell = GetCell(i, j);
            if (!cell) continue;
            FillCell(i, j, cell, stock, k, mode, nullptr, saved);
            if (i == m_cellFocus.row) cell->state = kFocusRowCellState;
        }
        mode = kFillQuiet;
    }
    InvalidateGrid();
}

void CKtGridTable::RefreshInfoMarks(PAGEINFO* range)
{
    if (!range) return;
    if (!SetRowCountChecked(range->last - range->first + 1 + m_nFixedRowCount)) return;
    if (m_cellFocus.row < m_nFixedRowCount) SetFocusCell(m_nFixedRowCount, m_nFixedColCount);
    int col = -1;
    FindColumnById(quotecol::kInfoMark, &col);
    const int limit = std::max<int>(1, displayOptions.columnSets) * pageTable.pageRows;
    if (col >= 0) {
        for (int row = m_nFixedRowCount, j = range->first; (row <= limit || limit <= 0) && row < m_nRowCount;
             ++row, ++j) {
            if (sorting.IsColumnStale()) continue;
            StockUserInfo* stock = GetRowStock(j);
            if (CGridCell* cell = GetCell(row, col)) {
                FillCell(row, col, cell, stock, j, kFillMeasure, nullptr, nullptr);
                if (row == m_cellFocus.row) cell->state = kFocusRowCellState;
            }
        }
    }
    InvalidateGrid();
}

// ---- finding rows ----------------------------------------------------------------------

StockUserInfo* FindShownRow(const std::vector<CKtGridTable::ShownRow>& shown, const CodeInfo* code, int* row)
{
    if (!code) return nullptr;
    for (const CKtGridTable::ShownRow& r : shown) {
        // An index and a share may share a code: a market given must match too.
        if (code->market != 0 && code->market != r.stock->key.market) continue;
        if (!IsSameCodeText(&r.stock->key, code)) continue;
        if (row) *row = r.row;
        return r.stock;
    }
    return nullptr;
}

StockUserInfo* CKtGridTable::FindRowByCode(const CodeInfo* code, int* row)
{
    return code ? FindShownRow(GetShownRows(), code, row) : nullptr;
}

void* CKtGridTable::FindRowByCode(const StockUserInfo* code, int* row)
{
    return code ? FindRowByCode(&code->key, row) : nullptr;
}

// ---- selection -------------------------------------------------------------------------

int CKtGridTable::CollectStocks(std::vector<StockUserInfo*>* out, std::uint8_t kind)
{
    if (kind == 1) return CollectRequestStocks(out);
    if (kind == 2) {
        if (!out) return 0;
        const int top = geometry.GetTopleftNonFixedCell().row;
        const int first = std::max(0, top - 1);
        int count = GetVisibleNonFixedCellRange().maxRow - top + 1;
        const int listed = static_cast<int>(rowStocks.size());
        // A grid not laid out yet asks for its first rows.
        if (first == 0 && count <= 3) count = std::min(kFirstRowsAtOnce, listed);
        windowFirstRow = first;
        windowEndRow = first + count;
        if (m_nRowCount < windowEndRow && listed < windowEndRow) {
            windowEndRow = listed;
            count = windowEndRow - first;
        }
        if (count <= 0) return 0;
        windowRowCount = count + 1;
        for (int row = first; row <= first + count; ++row) {
            // Rows not laid out yet stand for their entries of the row list.
            StockUserInfo* stock = GetRowCodeItem(row);
            if (!stock && row >= m_nFixedRowCount) stock = GetRowStock(row);
            if (stock) out->push_back(stock);
        }
        return static_cast<int>(out->size());
    }
    if (!out || selection.cells.empty()) return 0;
    const GridCellRange range = selection.Bounds();
    if (!geometry.IsValidRange(range)) return 0;
    for (int row = range.minRow; row <= range.maxRow; ++row) {
        const CGridCell* cell = GetCell(row, m_nFixedColCount);
        if (!cell || !(cell->state & kCellSelected)) continue;
        if (StockUserInfo* stock = GetRowCodeItem(row)) out->push_back(stock);
    }
    if (!selection.cells.empty() && kind != 5) {
        for (auto& [key, id] : selection.cells)
            if (CGridCell* cell = GetCell(id.row, id.col)) cell->state &= ~kCellSelected;
        InvalidateGrid();
        selection.cells.clear();
        selection.before.clear();
    }
    return static_cast<int>(out->size());
}

// ---- automatic paging ------------------------------------------------------------------

void CKtGridTable::SetAutoScroll(int code)
{
    autoScrollCode = code;
    if (code == -1) {
        if (exists()) killTimer(kAutoPageTimer);
        return;
    }
    std::uint32_t interval = kLineScrollMs;
    if (code != 0 && code != 1) {
        interval = kDefaultPageScrollMs;
        if (OstSettingProperty* option = GetPublicData()->LookupSetting(kAutoPageOption)) {
            // Seconds within what the settings page takes; anything else (a stored "1e308" too)
            // is put back to one second before it is turned into milliseconds.
            const double seconds = plat::atofC(option->strValue.c_str());
            if (!(seconds > 0.0 && seconds <= 65535.0))
                option->strValue = "1";
            else
                interval = static_cast<std::uint32_t>(std::max(1.0, seconds * 1000));
        }
    }
    if (exists()) {
        killTimer(kAutoPageTimer);
        setTimer(kAutoPageTimer, interval);
    }
}

// ---- hooks of hosts --------------------------------------------------------------------

void CKtGridTable::ResetCellStates()
{
    windowRowCount = 0;
    windowFirstRow = 0;
    windowEndRow = 0;
    sorting.column = -1;
    sortFieldId = -1;
    sorting.keys.Clear();
    sorting.keys.count = 0;
    sorting.keys.leadingCount = 0;
    sorting.keys.ascending = -1;
}

int CKtGridTable::OpenRequest(const RequestInfo*, int, bool)
{
    ApplyDisplayMode(false);
    return 1;
}

int CKtGridTable::LocateHostPage()
{
    for (plat::Window* w = parent(); w; w = w->parent()) {
        // The page in view stands for the active one.
        if (HostIsPage(w) && w->isVisible()) {
            hostLink.page = w;
            return 1;
        }
    }
    return 0;
}

bool CKtGridTable::IsSameRequest(const RequestInfo* key)
{
    return key && key->first == requestInfo.first && key->second == requestInfo.second &&
           key->market == requestInfo.market;
}

void CKtGridTable::OnChar(std::uint32_t ch, std::uint32_t, std::uint32_t)
{
    WorkspaceRelayCharToFrame(ch);
}
