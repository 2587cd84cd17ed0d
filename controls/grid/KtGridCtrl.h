// The data grid under every quote table and report grid: rows of cells under fixed header rows
// and columns, with the sizes, geometry and bookkeeping that the derived grids build on.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "controls/DrawBitBut.h"
#include "controls/InPlaceEdit.h"
#include "controls/KtHelpID.h"
#include "controls/grid/CellID.h"
#include "controls/grid/GridAncestors.h"
#include "controls/grid/GridAutoScroll.h"
#include "controls/grid/GridBodyScroll.h"
#include "controls/grid/GridCellEdit.h"
#include "controls/grid/GridCellGeometry.h"
#include "controls/grid/GridColumnChars.h"
#include "controls/grid/GridClipboard.h"
#include "controls/grid/GridDisplayOptions.h"
#include "controls/grid/GridExport.h"
#include "controls/grid/GridPushFlashes.h"
#include "controls/grid/GridScrollBars.h"
#include "controls/grid/GridSelection.h"
#include "controls/grid/GridTimerIds.h"
#include "controls/grid/GridCell.h"
#include "controls/grid/GridCellPainter.h"
#include "controls/grid/GridFlags.h"
#include "controls/grid/GridHeaderDrag.h"
#include "controls/grid/GridHostLink.h"
#include "controls/grid/GridMouseState.h"
#include "controls/grid/GridItemInfo.h"
#include "controls/grid/GridPageTable.h"
#include "controls/grid/GridPaintSupport.h"
#include "controls/grid/GridPrinter.h"
#include "controls/grid/GridShared.h"
#include "controls/grid/GridSizes.h"
#include "controls/grid/GridSort.h"
#include "controls/grid/GridRow.h"
#include "controls/grid/OstGridSaveData.h"
#include "controls/grid/RowReleaseList.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Font.h"
#include "platform/ui/Window.h"

class CInPlaceEdit;
namespace plat {
class View;
}
class CMyScrollBar;
struct PushHighlight;
namespace plat {
class Image;
class ImageList;
struct Msg;
struct PrintInfo;
}
class qzTableColume;
struct StockUserInfo;
namespace plat {
class Dc;
}

// The colours of the text box of boxed columns.
struct GridFrameColours {
    plat::Color fill = 0;
    plat::Color frame = 0;
};

// What a cell painter is asked to draw: the cell, its rectangle (the painter's own copy) and
// the objects the painting loop already holds.
struct GridDrawRequest {
    plat::Dc* dc = nullptr;
    int row = 0;
    int col = 0;
    plat::Rect rect;
    bool erase = false;
    int mode = 0;  // low 16 bits the position mode, high 16 bits a column set's right edge
    qzTableColume* column = nullptr;
    std::int32_t* format = nullptr;
    const plat::Font* font = nullptr;
    const plat::Font* linkFont = nullptr;
    float scaleMax = 0.0f;
    float scaleMin = 0.0f;
    const GridFrameColours* frame = nullptr;
};

class CKtGridCtrl : public plat::Window, public CKtHelpID, public InPlaceEditHost {
    friend class GridClipboard;

public:
    CKtGridCtrl(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
    ~CKtGridCtrl() override;

    // The control id used, 0 on failure. The style argument is not used: the grid takes its
    // parent's style (less the dialog frame).
    virtual std::uint32_t Create(const plat::Rect& rect, plat::Window* parent, std::uint32_t nID,
                                 std::uint32_t style = plat::WS_CHILD | plat::WS_VISIBLE);

    // --- accessors ---
    int GetRowCount() const { return m_nRowCount; }
    int GetFixedRowCount() const { return m_nFixedRowCount; }
    int GetColumnCount() const { return m_nColCount; }
    int GetFixedColumnCount() const { return m_nFixedColCount; }
    CCellID GetFocusCell() const { return m_cellFocus; }
    // The previous focus cell.
    CCellID SetFocusCell(int row, int col) { return SetFocusCell(CCellID(row, col)); }
    CCellID SetFocusCell(const CCellID& cell)
    {
        const CCellID old = m_cellFocus;
        if (!(cell == m_cellFocus)) m_cellFocus = cell;
        return old;
    }
    std::uint32_t TestFlags(std::uint32_t bits) const { return m_dwGridFlags & bits; }
    void SetFlags(std::uint32_t bits, bool redraw = true);
    void ClearFlags(std::uint32_t bits) { m_dwGridFlags &= ~bits; }
    std::uint32_t GetGridFlags() const { return m_dwGridFlags; }
    // The window exists and drawing is on.
    bool CanDraw() const { return exists() && TestFlags(kGridDrawing) != 0; }

    // --- counts ---
    bool SetRowCount(int n);
    bool SetColumnCount(int n);
    bool SetFixedRowCount(int n);
    bool SetFixedColumnCount(int n);

    // --- rows and columns ---
    int InsertColumn(std::uint16_t columnId, int index = -1, bool reset = true);
    int CopyColumn(int from, int index, bool reset = true);
    int InsertHeadingColumn(const std::string& heading, std::int32_t format, int index = -1);
    int AddRowAt(const std::string& text, int index = -1);
    bool DeleteColumn(int col, bool reset = true);
    bool DeleteRow(int row);
    bool DeleteNonFixedRows();
    void ClearGrid(bool redraw);

    // --- cells ---
    CGridCell* GetCell(int row, int col) const;
    GRID_ROW* GetRow(int row) const;
    // Stores a cell (the one it replaces is deleted); false outside the grid.
    bool SetCell(int row, int col, std::unique_ptr<CGridCell> cell);
    // Takes a cell out of the grid, leaving its place empty (sorting swaps cells this way).
    std::unique_ptr<CGridCell> TakeCell(int row, int col);
    bool SetItem(const GridItemInfo* item);
    bool GetItemInfo(GridItemInfo* item);
    bool GetItem(GridItemInfo* item, qzTableColume* column, std::int32_t* bodyFormat);
    bool SetItemText(int row, int col, const std::string& text, std::uint32_t flags = 0);
    bool SetCellData(int row, int col, std::uintptr_t data);
    bool SetItemState(int row, int col, std::uint32_t state);
    std::uint32_t* GetItemState(int row, int col);
    std::uint32_t GetCellStateWord(int row, int col) const;
    std::int32_t GetCellFormat(int row, int col);
    bool SetCellFormat(int row, int col, std::int32_t format);
    plat::Color GetCellBackColour(int row, int col);
    plat::Color GetCellTextColour(int row, int col);
    // The column record in the header cell of a column, null when there is none.
    qzTableColume* GetColumnRecord(int col);

    // --- sizes ---
    // Row heights, column widths and the standard sizes.
    GridSizes sizes{*this};

    // --- geometry (grid-window client pixels) ---
    bool IsValidCell(int row, int col) const;
    bool IsValid(const CCellID& cell) const { return IsValidCell(cell.row, cell.col); }
    virtual GridCellRange GetVisibleNonFixedCellRange(plat::Rect* rect = nullptr);
    // Cells at points and points of cells, what is shown and invalidating a cell.
    GridCellGeometry geometry{*this};

    // --- scrolling: the window's bars, or the quote-table window's when it holds the grid ---
    GridScrollBars scrollBars{*this};
    // The scroll messages, the wheel and scrolling a cell into view.
    GridBodyScroll bodyScroll{*this};
    // The auto-scroll timer of a mouse selection, and its ticks.
    GridAutoScroll autoScroll{*this};

    // --- display pages ---
    // The page table: counting, adding, finding and showing pages.
    GridPageTable pageTable{*this};
    // The page view the grid is hosted in.
    GridHostLink hostLink;

    // --- the grid rectangle and invalidation ---
    void GetGridRect(plat::Rect* rect);
    // A context of the host page when painting in it, else of the grid window.
    std::unique_ptr<plat::ClientDc> GetGridDC();
    bool InvalidateGrid();
    bool InvalidateGridRect(const plat::Rect& rect, bool erase = true);

    // --- column sizing ---
    // Column widths in characters and the body rows' height.
    GridColumnChars columnChars{*this};

    // ===== the virtual operations, in the order of their slots =====
    virtual qzTableColume* FindColumnById(std::uint16_t id, int* index) { return nullptr; }
    virtual qzTableColume* GetColumnById(std::uint16_t id) { return nullptr; }
    virtual int GetColumnIndexById(std::uint16_t id) { return -1; }
    virtual std::string GetDisplayText(int row, int col);
    virtual std::string GetItemText(int row, int col);
    virtual std::uintptr_t GetItemData(int row, int col);
    virtual const plat::Font* GetGridFont(int kind);
    const plat::Font* GetCellFont(int row, int col) override;
    virtual const plat::Font* GetCustomFont() { return nullptr; }
    virtual void RenumberRows() {}
    virtual void* OnPageLinkChanged(int flag) { return nullptr; }
    virtual int InsertColumnById(std::uint16_t id, int index) { return 0; }
    virtual int DuplicateColumn(int from, int to) { return 0; }
    virtual qzTableColume* GetColumn(int index) { return nullptr; }
    virtual void FillCell(int row, int col, void* rowData) {}
    virtual int FillRow(int row, void* rowData) { return 0; }
    virtual void FillVisibleRows() {}
    virtual void* FindRowByCode(const StockUserInfo* code, int* row) { return nullptr; }
    virtual void SetDataRange(PAGEINFO* page) {}
    virtual void SetDataRowCount(int count) {}
    virtual int RemoveColumn(int index) { return 0; }
    virtual bool DrawCellHook(plat::Dc& dc, int left, int top, int right, int bottom, int row) { return false; }
    virtual bool IsFixedLayout() { return false; }
    virtual std::unique_ptr<CGridCell> CreateCellForColumn(int row, int col, const GridItemInfo* item);
    virtual std::unique_ptr<CGridCell> CreateCell(int row, int col);
    virtual void ResetCell(CGridCell* cell, int row, int col);
    virtual int GetOptionId() { return 0; }
    virtual std::uint32_t GetDisplayMode();
    virtual int GetDefRowHeight(int row) { return sizes.stdRowHeight; }
    virtual void OnRefreshDisplay(int kind, int extra) {}
    // The owner view its host set, else the page the grid sits in.
    virtual plat::Window* GetOwnerView();
    virtual void ResetCellStates();
    virtual void ApplyDisplayMode(bool flag);
    virtual void ResetScrollBars();
    virtual bool HasVertScrollBar() { return true; }
    virtual bool HasHorzScrollBar() { return true; }
    virtual StockUserInfo* GetFocusRowData() { return nullptr; }
    virtual std::string GetColumnValueText(int row, int col, int* value);
    virtual int LookupColumnIndex(std::uint16_t id) { return -1; }
    virtual int MoveRowData(int from, int to, int extra) { return 0; }
    virtual int LocateHostPage() { return 0; }
    virtual plat::Window* GetParentChildFrame();
    virtual plat::Window* GetParentPage();
    virtual void RequestRowData() {}
    virtual bool UpdateGridRect();
    // Page keys in paged mode; the id of the page-refresh timer it started.
    virtual std::uint32_t OnScrollKey(std::uint32_t key);
    virtual std::string GetLayoutName() { return {}; }
    virtual int ApplyColumnLayout(const std::string& name) { return 0; }
    virtual bool IsTabNavigationEnabled() { return true; }
    virtual void* QueryDrawState(plat::Dc* dc) { return nullptr; }
    virtual bool ForwardToParentPage(plat::Window* wnd);
    virtual bool CanSelectCell(int row, int col) { return true; }

    // --- painting ---
    virtual void OnDraw(plat::Dc& dc);
    // One part of a paint drawn off screen and copied to the target.
    void DrawArea(plat::Dc& target, const plat::Rect& area);
    virtual void DrawColumnSet(plat::Dc& dc, int x, int set);
    // Draws one cell now into a client Dc (the grid's own when dc is null); in column-set mode
    // the cell is only invalidated.
    bool RedrawCell(int row, int col, plat::Dc* dc = nullptr, const GridFrameColours* hint = nullptr);
    bool RedrawRow(int row);

    // --- cell drawing ---
    // Text extents, drawn texts and colours, the value bars, group headers and link cells.
    GridCellPainter cellPainter{*this};
    virtual bool IsLinkCell(plat::Dc& dc, int row, int col, const plat::Rect& rect, const GridItemInfo& item,
                            qzTableColume* column);
    virtual bool DrawFixedCell(plat::Dc* dc, int row, int col, plat::Rect rect, bool erase = false, int mode = 0,
                               qzTableColume* column = nullptr, std::int32_t* format = nullptr,
                               const plat::Font* font = nullptr, const plat::Font* linkFont = nullptr);
    virtual bool DrawCell(plat::Dc* dc, int row, int col, plat::Rect rect, float scaleMax = 0.0f,
                          float scaleMin = 0.0f, bool erase = false, int mode = 0, qzTableColume* column = nullptr,
                          std::int32_t* format = nullptr, const plat::Font* font = nullptr,
                          const plat::Font* linkFont = nullptr, const GridFrameColours* frame = nullptr);
    virtual bool DrawCellText(GridDrawRequest& request, GridItemInfo& item);
    virtual std::string GetGridName() { return "报价表"; }
    virtual void DrawRowRange(plat::Dc* dc, int first, int last, bool select, std::uint32_t flags);
    virtual void RedrawVisibleCells();
    void RedrawFixedRows();
    void RelayoutOnSize();

    // --- mouse and selection ---
    // WM_NOTIFY of (row, col, code) to the owner when notifications are on; its answer.
    plat::LParam SendMessageToParent(int row, int col, int code);
    // The selected cells.
    GridSelection selection{*this};
    // The press, the drag state and the divider bar of the mouse.
    GridMouseState mouse{*this};
    virtual void OnMouseMove(std::uint32_t flags, int x, int y);
    virtual void OnLButtonDown(std::uint32_t flags, int x, int y);
    virtual void OnLButtonUp(std::uint32_t flags, int x, int y);
    virtual void OnLButtonDblClk(std::uint32_t flags, int x, int y);
    virtual void OnRButtonDown(std::uint32_t flags, int x, int y);
    virtual void OnRButtonUp(std::uint32_t flags, int x, int y);
    // The zoom button is shown: a zoomable page and display pages that fit the grid.
    bool IsZoomButtonShown();
    // Column and row drags of the headers, and the focus cell's drag picture.
    GridHeaderDrag headerDrag{*this};

    // --- keyboard ---
    virtual std::uint32_t OnGetDlgCode();
    virtual void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags);
    virtual void OnChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags);

    // --- editing, clipboard and sorting ---
    // The sort column and direction, the row sort and the derived grids' sort keys.
    GridSort sorting{*this};
    // Which cells may be edited, the in-place editor and its end.
    GridCellEdit cellEdit{*this};
    // Cut, copy and paste, and whether each can be done.
    GridClipboard clipboard{*this};
    virtual void OnEditCell(int row, int col, std::uint32_t key) {}

    // --- sorting support ---
    // Sorts rows low..high (-1: the last) by a column's texts, swapping rows with their heights.
    virtual bool SortTextItems(int col, bool order, int low, int high);
    virtual void OnFixedRowClick(const CCellID& cell, int direction);
    virtual bool IsColumnSortable(int row, int col);
    virtual bool ClearSortColumn();

protected:
    void onPaint(plat::Dc& dc) override;
    bool onEraseBkgnd(plat::Dc& dc) override { return true; }
    int onCreate() override;
    void onDestroy() override;
    void onNcDestroy() override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onTimer(std::uint32_t timerId) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    bool onMouseWheel(std::uint32_t flags, int delta, plat::Point screenPt) override;
    void onCaptureChanged(plat::WindowId newCapture) override;
    void onMouseMove(std::uint32_t flags, plat::Point p) override { OnMouseMove(flags, p.x, p.y); }
    void onLButtonDown(std::uint32_t flags, plat::Point p) override { OnLButtonDown(flags, p.x, p.y); }
    void onLButtonUp(std::uint32_t flags, plat::Point p) override { OnLButtonUp(flags, p.x, p.y); }
    void onLButtonDblClk(std::uint32_t flags, plat::Point p) override { OnLButtonDblClk(flags, p.x, p.y); }
    void onRButtonDown(std::uint32_t flags, plat::Point p) override { OnRButtonDown(flags, p.x, p.y); }
    void onRButtonUp(std::uint32_t flags, plat::Point p) override { OnRButtonUp(flags, p.x, p.y); }
    bool onSetCursor(plat::WindowId window, int hitTest, plat::MsgId mouseMsg) override;
    void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override { OnKeyDown(vk, repeat, flags); }
    // F10 arrives as a system key.
    void onSysKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
    void onChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override { OnChar(ch, repeat, flags); }
    std::uint32_t onGetDlgCode() override { return OnGetDlgCode(); }
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    // The focus key handling after the target cell is known (steps 4 to 6).
    void MoveFocusTo(std::uint32_t key, CCellID target, int force);

public:
    // Fields, in the order of the data model.
    std::uint32_t m_dwGridFlags;
    int m_nRowCount = 0;
    int m_nFixedRowCount = 0;
    int m_nColCount = 0;
    int m_nFixedColCount = 0;
    std::vector<std::unique_ptr<GRID_ROW>> m_arRows;
    RowReleaseList m_RowsToRelease;
    CCellID m_cellFocus;
    std::uint32_t m_nRefreshTimer = 0;
    // Off unless the creator hands a heap grid over to its window: grids live as members or in
    // owners' pointers, and deleting one of those when its window goes would free it twice.
    bool m_bAutoDelete = false;
    std::map<std::uint16_t, std::string> m_mapColTitles;
    CDrawBitBut m_ZoomButtons;

    // ===== display options, column sizing, dragging, printing and export =====
public:
    // The line style, column sets and big-font mode.
    GridDisplayOptions displayOptions{*this};
    // FALSE when the click opened the company information (the caller then does nothing).
    virtual bool OnClickNameCell(std::uint32_t key, int x, int y);

    virtual bool MoveColumn(int from, int to, int extra = 0);

    // Printing through the print dialog (a grid kind may put a printer of its own here).
    std::unique_ptr<GridPrinter> printer = std::make_unique<GridPrinter>(*this);
    // Tab-separated text, comma-separated text or a picture of the window, to a file.
    GridExport exporter{*this};

    // ===== for the quote grids: timer ids of their own, pushed cells, rows and saved cells =====
public:
    // The grid's own timer id (relayout, deferred page refresh) and the further ones of the
    // quote grids, each taken in place of the grid's address.
    GridTimerIds timerIds{this};
    // As SetItemText; with flag 0x04 the cell is marked with the push highlight record's
    // colours and left for the grid's next paint (pushFlashes).
    bool SetItemText(int row, int col, const std::string& text, std::uint32_t flags, const PushHighlight* hint);
    // The cells pushes flash, and the fixed cells painted beside them.
    GridPushFlashes pushFlashes{*this};
    // The last cells of every instrument shown; null until first used.
    std::unique_ptr<COstGridSaveData> m_pSaveData;

    // ===== the grid's ancestors the quote pages ask for =====
public:
    // The nearest view and child frame above the grid, and the page a host names its owner.
    GridAncestors ancestors{*this};
};

// TRUE when the first two bytes of the text both have the high bit set.
bool IsDoubleByteLead(const std::string& text);
