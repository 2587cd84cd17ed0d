// Construction, creation, the shared state of all grids, timers and the base virtual operations.
#include "controls/grid/KtGridCtrl.h"

#include "common/AppServices.h"
#include "controls/ControlHost.h"
#include "common/blocks/BlockFiles.h"
#include "common/settings/PublicData.h"
#include "data/comm/CommDataManager.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/base/HandleTable.h"
#include "platform/controls/MessageBox.h"
#include "platform/base/ClassRegistry.h"
#include "platform/controls/Resources.h"
#include "platform/frame/View.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Screen.h"
#include "controls/grid/ColumnDictionary.h"
#include "controls/grid/GridShared.h"
#include "controls/grid/TableColume.h"

#include <new>

namespace {

const plat::Font* settingsFont(const char* name)
{
    CPublicData* pd = GetPublicData();
    FontProperty* entry = pd ? pd->FindFontEntry(name) : nullptr;
    return entry ? entry->GetFont() : nullptr;
}

} // namespace

// ---- construction and creation ---------------------------------------------------------

CKtGridCtrl::CKtGridCtrl(int nRows, int nCols, int nFixedRows, int nFixedCols)
    : m_dwGridFlags(kGridInitialFlags | static_cast<std::uint32_t>(gridshared::GetBigFontOption()))
{
    BuildColumnDictionary();
    gridshared::RegisterGridClass();
    SetRowCount(nRows);
    SetColumnCount(nCols);
    SetFixedRowCount(nFixedRows);
    SetFixedColumnCount(nFixedCols);
    selection.cells.clear();
    selection.before.clear();
}

CKtGridCtrl::~CKtGridCtrl()
{
    m_bAutoDelete = false;
    ClearGrid(false);
    destroy();
}

std::uint32_t CKtGridCtrl::Create(const plat::Rect& rect, plat::Window* parent, std::uint32_t nID,
                                  std::uint32_t style)
{
    const std::uint32_t counter = gridshared::NextClassId();
    if (nID == 0) nID = counter;
    std::uint32_t gridStyle = plat::WS_CHILD | plat::WS_VISIBLE;
    if (parent) {
        parent->modifyStyle(plat::WS_DLGFRAME, 0);
        parent->modifyExStyle(plat::WS_EX_CLIENTEDGE, 0);
        parent->invalidate();
        // The grid takes the parent's style, as a child window.
        gridStyle = (parent->style() & ~plat::WS_POPUP) | plat::WS_CHILD;
    }
    plat::CreateParams params;
    params.className = kGridClassName;
    params.style = gridStyle;
    params.rect = rect;
    params.parent = parent;
    params.id = nID;
    if (!create(params)) return 0;
    setClassCursor(gridshared::ArrowCursor());
    setBackgroundColor(plat::getSysColor(plat::COLOR_3DFACE));
    try {
        sizes.rowHeights.assign(m_nRowCount, static_cast<unsigned>(sizes.stdRowHeight));
        sizes.colWidths.resize(m_nColCount);
        for (int col = 0; col < m_nColCount; ++col)
            sizes.colWidths[col] = static_cast<unsigned>(sizes.stdColWidth);
    } catch (const std::bad_alloc&) {
        plat::messageBox(this, "内存不足。", {}, plat::MB_OK);
        return 0;
    }
    return nID;
}

int CKtGridCtrl::onCreate()
{
    AppServices* app = GetAppServices();
    sizes.stdRowHeight = app ? app->GetProfileInt(kSystemSection, kRowHeightKey, kDefaultRowHeight)
                          : kDefaultRowHeight;
    sizes.stdColWidth = app ? app->GetProfileInt(kSystemSection, kColWidthKey, kDefaultColWidth)
                         : kDefaultColWidth;
    sizes.titleRowHeight =
        (app ? app->GetProfileInt(kSystemSection, kTitleHeightKey, kDefaultTitleHeight)
             : kDefaultTitleHeight) + kTitleHeightExtra;
    ClearFlags(kGridLineStyleMask);
    SetFlags(GetDisplayMode(), false);
    if (GetParentPage()) m_ZoomButtons.AddBitmapButton(kZoomButtonSpec);
    return 0;
}

void CKtGridCtrl::onDestroy() { ClearGrid(false); }

void CKtGridCtrl::onNcDestroy()
{
    // A heap grid whose owner forgot it goes with its window.
    if (m_bAutoDelete) delete this;
}

// ---- flags, size changes and timers --------------------------------------------------

void CKtGridCtrl::SetFlags(std::uint32_t bits, bool redraw)
{
    m_dwGridFlags |= bits;
    if (redraw && CanDraw()) InvalidateGrid();
}

void CKtGridCtrl::onSize(std::uint32_t type, int cx, int cy)
{
    if (cy > 0) RelayoutOnSize();
}

void CKtGridCtrl::onTimer(std::uint32_t timerId)
{
    if (timerId == timerIds.Self()) {
        // The grid's own id serves the deferred page refresh and the relayout alike.
        killTimer(timerId);
        if (m_nRefreshTimer != 0) {
            m_nRefreshTimer = 0;
            OnRefreshDisplay(0, 0);
        } else {
            RelayoutOnSize();
        }
    } else if (timerId == kAutoScrollTimer) {
        autoScroll.Tick();
    } else if (timerId == kRowReleaseTimer) {
        killTimer(timerId);
        m_RowsToRelease.timer = 0;
        m_RowsToRelease.ReleaseRows();
    }
}

void CKtGridCtrl::RelayoutOnSize()
{
    if (pageTable.paged) pageTable.RelayoutOnSize();
    if (TestFlags(kGridStretch)) sizes.StretchColumns();
    // A new width gives the horizontal bar a new page; the columns may fit now.
    if (pageTable.paged) scrollBars.UpdatePagedHorz();
    scrollBars.KeepHorzInRange();
    if (plat::Window* page = GetParentPage(); page && m_ZoomButtons.GetCount() > 0) {
        plat::Rect grid;
        GetGridRect(&grid);
        plat::Rect button{grid.right - 16, grid.top, grid.right, 16};
        GetControlHost()->PageDPtoLP(page, &button);
        if (DrawBitButton* b = m_ZoomButtons.GetButton(0)) b->rect = button;
        m_ZoomButtons.m_rcHover = {};
        m_ZoomButtons.m_rcPressed = {};
    }
}

// ---- base virtual operations ---------------------------------------------------------

std::string CKtGridCtrl::GetDisplayText(int row, int col)
{
    CGridCell* cell = GetCell(row, col);
    if (!cell) return {};
    if (row < m_nFixedRowCount) {
        if (qzTableColume* column = GetColumnRecord(col)) return GetColumnDisplayTitle(column);
    }
    return cell->text;
}

std::string CKtGridCtrl::GetItemText(int row, int col)
{
    CGridCell* cell = GetCell(row, col);
    return cell ? cell->text : std::string();
}

std::uintptr_t CKtGridCtrl::GetItemData(int row, int col)
{
    CGridCell* cell = GetCell(row, col);
    return cell ? cell->data : 0;
}

const plat::Font* CKtGridCtrl::GetGridFont(int kind)
{
    if (const plat::Font* custom = GetCustomFont()) return custom;
    if (TestFlags(kGridBigFont)) return settingsFont("表格大字报价字体");
    switch (kind) {
    case 0: return settingsFont("报表字段文本");
    case 1: return settingsFont("报表固定文本");
    default: return settingsFont("报表动态文本");
    }
}

const plat::Font* CKtGridCtrl::GetCellFont(int row, int col)
{
    if (const plat::Font* custom = GetCustomFont()) return custom;
    if (TestFlags(kGridBigFont)) return settingsFont("表格大字报价字体");
    if (row < m_nFixedRowCount) return settingsFont("报表字段文本");
    if (col < m_nFixedColCount) {
        qzTableColume* column = GetColumnRecord(col);
        if (column && column->columnId == kCodeColumnId) return settingsFont("报价代码字体");
        return settingsFont("报表固定文本");
    }
    return settingsFont("报表动态文本");
}

std::unique_ptr<CGridCell> CKtGridCtrl::CreateCellForColumn(int row, int col, const GridItemInfo* item)
{
    auto cell = CreateCell(row, col);
    if (!cell || !item) return cell;
    const std::int32_t mask = item->GetMask();
    if (mask & kGridMaskText) cell->text = item->text;
    if (mask & kGridMaskParam) cell->data = item->param;
    if (mask & kGridMaskState) cell->state = item->state;
    return cell;
}

std::unique_ptr<CGridCell> CKtGridCtrl::CreateCell(int row, int col)
{
    return std::make_unique<CGridCell>();
}

void CKtGridCtrl::ResetCell(CGridCell* cell, int row, int col)
{
    if (!cell) return;
    cell->state = 0;
    cell->text.clear();
}

std::uint32_t CKtGridCtrl::GetDisplayMode()
{
    if (displayOptions.HasColumnSets()) return kGridLineNone;
    const int optionId = GetOptionId();
    CPublicData* pd = GetPublicData();
    OstSettingProperty* entry = optionId != 0 && pd ? pd->LookupSetting(optionId) : nullptr;
    if (!entry || entry->strValue.empty()) return kGridLineNone;
    switch (entry->strValue[0]) {
    case '1': return kGridLineHorz;
    case '2': return kGridLineVert;
    case '3': return kGridLineBoth;
    default: return kGridLineNone;
    }
}

void CKtGridCtrl::ResetCellStates()
{
    for (int row = m_nFixedRowCount; row < m_nRowCount; ++row)
        for (int col = m_nFixedColCount; col < m_nColCount; ++col)
            if (CGridCell* cell = GetCell(row, col)) cell->Reset();
}

void CKtGridCtrl::ApplyDisplayMode(bool flag)
{
    if (!flag) return;
    ClearFlags(kGridLineStyleMask);
    SetFlags(GetDisplayMode(), false);
}

std::string CKtGridCtrl::GetColumnValueText(int row, int col, int* value)
{
    if (value) *value = -1;
    return {};
}

plat::Window* CKtGridCtrl::GetParentChildFrame()
{
    ControlHost* host = GetControlHost();
    if (!exists() || !host) return nullptr;
    for (plat::Window* w = parent(); w; w = w->parent())
        if (host->IsChildFrame(w)) return w;
    return nullptr;
}

plat::Window* CKtGridCtrl::GetParentPage()
{
    ControlHost* host = GetControlHost();
    return host ? host->FindParentPage(this) : nullptr;
}

bool CKtGridCtrl::ForwardToParentPage(plat::Window* wnd)
{
    plat::Window* frame = GetParentChildFrame();
    return frame ? GetControlHost()->SwitchFocusView(frame, wnd) : false;
}

// ---- for the quote grids: pushed cells ----------------------------

bool CKtGridCtrl::SetItemText(int row, int col, const std::string& text, std::uint32_t flags, const PushHighlight* hint)
{
    if (!hint || !(flags & kGridRedrawNow)) return SetItemText(row, col, text, flags);
    if (!SetItemText(row, col, text, flags & ~kGridRedrawNow)) return false;
    // Marked, not painted: the paint that follows draws every marked cell at once.
    pushFlashes.Mark(row, col, *hint);
    return true;
}

// ---- the grid's ancestors the quote pages ask for ------------------------------------------

plat::Window* CKtGridCtrl::GetOwnerView()
{
    if (plat::Window* owner = ancestors.Owner()) return owner;
    return GetParentPage();
}
