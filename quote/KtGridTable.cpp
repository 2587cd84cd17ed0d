#include "quote/KtGridTable.h"

#include "common/RunLog.h"
#include "common/ValueFormat.h"
#include "common/blocks/BlockFiles.h"
#include "controls/grid/GridDragNotify.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/StockUserInfo.h"
#include "host/WorkspaceFrames.h"
#include "platform/base/ClassRegistry.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Resources.h"
#include "platform/ui/App.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "controls/grid/ColumnDictionary.h"
#include "controls/grid/TableColume.h"
#include "quote/resources/QuoteResources.h"

#include <algorithm>
#include <new>
#include <optional>

int g_GridRebuildState = 0;

namespace {

constexpr const char* kGridTableClass = "CKtGridTable";
constexpr const char* kGridOutOfMemoryText = "内存不足。";

const plat::ClassRegistration<plat::Window, CKtGridTable> g_gridTableRegistration(kGridTableClass);

// The drag cursors, loaded when the first quote grid is built and kept for all of them.
struct GridTableDragCursors {
    std::optional<plat::Cursor> over;
    std::optional<plat::Cursor> out;
};

GridTableDragCursors& gridTableDragCursors()
{
    static GridTableDragCursors cursors;
    return cursors;
}

// The instrument is the request record's current code.
bool IsRequestCode(const RequestInfo& request, const StockUserInfo* stock)
{
    return stock && stock->key.market == request.market &&
           std::equal(stock->key.code, stock->key.code + CodeInfo::kCodeLength, request.code);
}

} // namespace

// ---- construction ----------------------------------------------------------------------

CKtGridTable::CKtGridTable()
    : CKtGridCtrl(0, 0, 0, 0), CFinancialCalc(nullptr), pushRedraw(*this, timerIds.Add()),
      // The handle between keeps the two apart as the grid's address and address + 2.
      sortRefresh(*this, (timerIds.Add(), timerIds.Add())), rankingWait(*this, timerIds.Add()),
      pushFills(*this, timerIds.Add()), rowQuotes(*this, timerIds.Add())
{
    GridTableDragCursors& cursors = gridTableDragCursors();
    if (!cursors.over) {
        RegisterQuoteResources();
        cursors.over = plat::resources::cursor(kQuoteDragCursorOver);
        cursors.out = plat::resources::cursor(kQuoteDragCursorOut);
    }
}

CKtGridTable::~CKtGridTable()
{
    // The window goes while this grid's handlers still stand: its header cells point at the
    // column records freed below.
    destroy();
    ResetCallState();
    ClearStocks();
    FreeColumns(-1, -1);
}

// ---- window messages -------------------------------------------------------------------

int CKtGridTable::onCreate() { return OnCreate(); }

int CKtGridTable::OnCreate() { return CKtGridCtrl::onCreate() < 0 ? -1 : 0; }

void CKtGridTable::onDestroy()
{
    CKtGridCtrl::onDestroy();
    pushRedraw.Stop();
    if (rowCountTimer) {
        killTimer(rowCountTimer);
        rowCountTimer = 0;
    }
    pushFills.Stop();
    SetAutoScroll(-1);
}

plat::LParam CKtGridTable::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kGridRefreshMessage) return OnRefreshRequest(w, l);
    static const plat::MsgId commData = plat::registerMessage(kCommDataMessageName);
    if (msg == commData) return OnCommData2(w, reinterpret_cast<const CommEventRecord*>(l));
    return CKtGridCtrl::onMessage(msg, w, l);
}

int CKtGridTable::OnRefreshRequest(plat::WParam wParam, plat::LParam)
{
    if (wParam == 1) {
        OnRefreshDisplay(1, 0);
    } else if (wParam == kGridRefreshInSerial) {
        // A new serial here would turn the answers the refresh asked for, the shown page's among
        // them, into stale ones.
        inRefreshSerial = true;
        RequestRowData();
        inRefreshSerial = false;
    } else {
        RequestRowData();
    }
    return 0;
}

void CKtGridTable::OnTimer(std::uint32_t id)
{
    if (sortRefresh.Fired(id)) {
        sortRefresh.Stop();
        SendSortRefreshRequest();
        return;
    }
    if (rowQuotes.Fired(id)) {
        rowQuotes.Stop();
        if (!rowsAsked && m_nRowCount > m_nFixedRowCount) RequestRowData();
        return;
    }
    if (rankingWait.Fired(id)) {
        rankingWait.EndWait();
        // An answer lost on the way, or a ranking never asked for, would leave the rows empty.
        if (RowsAwaitRanking()) {
            rankingWait.AskAgain([this] { SendRequest(sorting.column, -1, 0); });
            AwaitRanking();
        }
        return;
    }
    if (pushFills.Fired(id)) {
        FlushPushFills();
        return;
    }
    if (pushRedraw.Fired(id)) {
        // A background page repaints once its frame becomes the current one; a grid outside
        // every frame counts as current while no frame is.
        const plat::Window* frame = GetParentChildFrame();
        if (frame ? GetWorkspaceFrames().IsCurrentFrame(frame) : !WorkspaceHasFrame()) {
            pushRedraw.Stop();
            pushFlashes.End();
        }
        return;
    }
    if (id == rowCountTimer && id != 0) {
        killTimer(id);
        rowCountTimer = 0;
        SetDataRowCount(pendingRowCount, 0);
        pendingRowCount = 0;
        return;
    }
    if (id == kAutoPageTimer) {
        if (!isVisible()) {
            SetAutoScroll(-1);
            return;
        }
        bodyScroll.Vert(autoScrollCode, 0, nullptr);
        return;
    }
    CKtGridCtrl::onTimer(id);
}

void CKtGridTable::ArmPushRedraw() { pushRedraw.Start(kPushRedrawDelayMs); }

void CKtGridTable::ArmSortRefresh() { sortRefresh.Restart(kSortRefreshDelayMs); }

void CKtGridTable::AwaitRanking()
{
    if (rankingWait.Waiting() || !exists() || !RowsAwaitRanking()) return;
    rankingWait.Await();
}

void CKtGridTable::AwaitRowQuotes()
{
    rowsAsked = false;
    rowQuotes.Stop();
    // Rows waiting for a ranking have their own ask again.
    if (!exists() || m_nRowCount <= m_nFixedRowCount || RowsAwaitRanking()) return;
    rowQuotes.Start(kRankingFirstWaitMs);
}

bool CKtGridTable::RowsAwaitRanking()
{
    if (sorting.column < 0 || !GetColumn(sorting.column) || IsLocalSortColumn()) return false;
    const PAGEINFO* page = pageTable.Current();
    const int first = std::max(page ? page->first : m_nFixedRowCount, m_nFixedRowCount);
    const int last = std::min<int>(page ? page->last : first, static_cast<int>(rowStocks.size()) - 1);
    for (int i = first; i <= last; ++i)
        if (rowStocks[static_cast<std::size_t>(i)]) return false;
    return first <= last;
}

// ---- rebuild protocol ------------------------------------------------------------------

bool CKtGridTable::ResetCallState()
{
    g_GridRebuildState = 0;
    return true;
}

void* CKtGridTable::Rebuild()
{
    if (StartBackgroundRebuild()) return this;
    RebuildTable();
    return nullptr;
}

bool CKtGridTable::SetRowCountChecked(int count)
{
    try {
        return SetRowCount(count);
    } catch (const std::bad_alloc&) {
        plat::messageBox(this, kGridOutOfMemoryText, {}, plat::MB_OK | plat::MB_ICONSTOP);
        return false;
    }
}

int CKtGridTable::SetupTable(GridTableInfo* info)
{
    if (!info) return 0;
    const std::uint32_t flags = info->flags;
    if (flags & kTableColumns) {
        ResetCellStates();
        LoadColumns(info->name);
        info->columns = static_cast<int>(columns.size());
        if (info->columns == 0) return 0;
        const int fixedCols = m_nFixedColCount;
        try {
            if (!SetRowCount(info->rows) || !SetColumnCount(info->columns) || !SetFixedColumnCount(fixedCols) ||
                !SetFixedRowCount(info->fixedRows))
                return 0;
        } catch (const std::bad_alloc&) {
            plat::messageBox(this, kGridOutOfMemoryText, {}, plat::MB_OK | plat::MB_ICONSTOP);
            return 0;
        }
        for (int r = 0; r < m_nFixedRowCount; ++r) {
            for (int c = 0; c < m_nColCount; ++c) {
                const int index = r * c + c;
                if (index >= info->columns) return 0;
                qzTableColume* record = columns[index];
                if (!record) return 0;
                record->row = r;
                record->col = c;
                if (CGridCell* cell = GetCell(r, c)) {
                    cell->text = GetColumnDisplayTitle(record);
                    cell->displayText = cell->text;
                    cell->data = reinterpret_cast<std::uintptr_t>(record);
                }
            }
        }
        columnChars.SizeAll();
    }
    if (flags & kTableQuoteRows) {
        pageTable.currentIndex = 0;
        const int size = static_cast<int>(rowStocks.size());
        if (pageTable.paged) {
            pageTable.Layout(size, -1, 0);
        } else if (flags & kTableAllRowsAtOnce) {
            SetDataRowCount(size, 1);
        } else {
            pendingRowCount = size;
            if (size < kFirstRowsAtOnce) {
                SetDataRowCount(size, 1);
                pendingRowCount = 0;
            } else {
                SetDataRowCount(kFirstRowsAtOnce, 1);
                if (rowCountTimer) killTimer(rowCountTimer);
                rowCountTimer = setTimer(kRowCountTimer, kRowCountDelayMs) ? kRowCountTimer : 0;
            }
        }
    }
    if (flags & kTableRowsWithoutStocks) {
        int n = info->rows;
        if (n < 0) return 0;
        if (pageTable.paged) {
            n += m_nFixedRowCount;
            pageTable.Layout(n, QueryDrawState(nullptr) ? n - 1 : -1, flags);
        } else {
            const int first = m_nFixedRowCount;
            if (!SetRowCountChecked(m_nFixedRowCount + n)) return 0;
            for (int row = first; row < m_nRowCount; ++row) {
                for (int l = 0; l < m_nFixedColCount; ++l) {
                    CGridCell* cell = GetCell(row, l);
                    if (!cell) continue;
                    cell->text = NoValueText();
                    cell->displayText = cell->text;
                    cell->data = 0;
                }
            }
        }
    }
    return 0;
}

// ---- row list --------------------------------------------------------------------------

void CKtGridTable::ResetRows()
{
    ClearStocks();
    rowStocks.resize(static_cast<std::size_t>(std::max(0, m_nFixedRowCount)), nullptr);
    pageTable.locateRow = -1;
}

void CKtGridTable::SetStocks(StockUserInfo* records, int count)
{
    if (!records || count <= 0) return;
    ResetRows();
    bool found = false;
    for (int i = 0; i < count; ++i) {
        StockUserInfo* stock = &records[i];
        rowStocks.push_back(stock);
        if (!found && IsRequestCode(requestInfo, stock)) {
            pageTable.locateRow = i + 1;
            found = true;
        }
    }
}

void CKtGridTable::SetStocksFromArray(const std::vector<StockUserInfo*>& list, int count)
{
    if (count < 1) return;
    ResetRows();
    bool found = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        StockUserInfo* stock = list[i];
        rowStocks.push_back(stock);
        if (!found && IsRequestCode(requestInfo, stock)) {
            pageTable.locateRow = static_cast<int>(i) + 1;
            found = true;
        }
    }
}

StockUserInfo* CKtGridTable::GetRowStock(int position) const
{
    if (position < 0 || position >= static_cast<int>(rowStocks.size())) return nullptr;
    return rowStocks[static_cast<std::size_t>(position)];
}

int CKtGridTable::MoveRowData(int from, int to, int)
{
    const int size = static_cast<int>(rowStocks.size());
    if (from == to || from < 0 || to < 0 || from >= size || to >= size) return 0;
    PAGEINFO* page = pageTable.paged ? pageTable.Current() : nullptr;
    const int offset = page ? page->first - 1 : 0;
    const int source = from + offset;
    const int target = to + offset;
    if (source < 0 || source >= size || target < 0 || target >= size) return 0;
    StockUserInfo* stock = rowStocks[static_cast<std::size_t>(source)];
    if (!stock) return 0;
    StockUserInfo* focused = GetFocusRowData();
    rowStocks.erase(rowStocks.begin() + source);
    rowStocks.insert(rowStocks.begin() + target, stock);
    // The focus stays with its instrument, which the move may have shifted to another row.
    if (focused) {
        const auto at = std::find(rowStocks.begin(), rowStocks.end(), focused);
        const int row = static_cast<int>(at - rowStocks.begin()) - offset;
        if (at != rowStocks.end() && row >= m_nFixedRowCount && row < m_nRowCount && row != m_cellFocus.row) {
            for (int col = 0; col < m_nColCount; ++col)
                if (CGridCell* cell = GetCell(m_cellFocus.row, col)) cell->state &= ~kFocusRowCellState;
            SetFocusCell(row, m_cellFocus.col);
        }
    }
    const std::uint32_t source_class = RequestSourceClass(requestInfo);
    // The user's list (F6) names no block: it is 自选板块, as when a row is taken out of it.
    const std::string block = source_class == kSourceCodeList ? blockEdit.EditedName() : requestInfo.GetName();
    // One whole-file rewrite: a failed write leaves the old block as it was.
    if ((source_class == kSourceBlock || source_class == kSourceCodeList) && !block.empty()) blockEdit.Rewrite(block, rowStocks);
    if (exists() && page) {
        int position = (page->first - 1) * sizes.stdRowHeight;
        scrollBars.SetPosition(plat::SB_VERT, position);
    }
    if (page)
        SetDataRange(page);
    else
        SetDataRowCount(static_cast<int>(rowStocks.size()), 1);
    OnRefreshDisplay(0, 0);
    return 1;
}

StockUserInfo* CKtGridTable::GetFocusRowData()
{
    if (!m_cellFocus.IsValid()) return nullptr;
    return GetRowCodeItem(m_cellFocus.row);
}

// ---- ranking field ---------------------------------------------------------------------

int CKtGridTable::SortByField(int fieldId)
{
    sorting.ascending = false;
    sorting.column = static_cast<std::int16_t>(m_nFixedColCount);
    sortFieldId = fieldId;
    LoadColumns(fieldLayoutName);
    columnChars.SizeAt(sorting.column);
    InvalidateGrid();
    SendRequest(sorting.column, -1, 1);
    return 1;
}


// ---- dragging an instrument out --------------------------------------------------------

bool CKtGridTable::TrackStockDrag(plat::Point point)
{
    const CCellID cell = geometry.GetCellFromPt(point.x, point.y);
    if (!cell.IsValid() || cell.col >= m_nFixedColCount || cell.row < m_nFixedRowCount) return false;
    StockUserInfo* stock = GetFocusRowData();
    if (!stock) return false;
    const GridTableDragCursors& cursors = gridTableDragCursors();
    const plat::Rect client = clientRect();
    bool moved = false;
    bool dropped = false;
    setCapture();
    plat::trackInput(*this, [&](plat::Msg& m) {
        const plat::Point p{plat::xFromLParam(m.lParam), plat::yFromLParam(m.lParam)};
        switch (m.message) {
        case plat::WM_MOUSEMOVE:
            if (p.x != point.x) moved = true;
            if (const auto& c = client.contains(p) ? cursors.over : cursors.out) plat::setCursor(*c);
            return plat::TrackAction::Consume;
        case plat::WM_LBUTTONUP:
            dropped = true;
            return plat::TrackAction::Stop;
        case plat::WM_RBUTTONDOWN:
            return plat::TrackAction::Stop;
        case plat::WM_KEYDOWN:
            return m.wParam == plat::VK_ESCAPE ? plat::TrackAction::Stop : plat::TrackAction::Consume;
        default:
            return plat::TrackAction::Dispatch;
        }
    });
    if (!exists()) return false;
    if (capture() == id()) releaseCapture();
    if (!dropped || !moved) return false;
    plat::Window* host = LocateHostPage() ? hostLink.page : nullptr;
    if (!host || !host->exists()) return false;
    NotifyParam param{kGridRowDroppedCode, this, stock};
    host->send(kGridRowDroppedMessage, id(), reinterpret_cast<plat::LParam>(&param));
    return true;
}
