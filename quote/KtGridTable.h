// The quote grid: one row per instrument and one column per quote field, over the grid
// control, with the row list, the column records, the request record and the saved cells.
#pragma once

#include <cstdint>
#include <map>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "controls/grid/KtGridCtrl.h"
#include "data/comm/RequestOwner.h"
#include "host/AnswerBus.h"
#include "host/CommandIds.h"
#include "host/KeyBindings.h"
#include "host/RequestSerials.h"
#include "quote/resources/QuoteResources.h"
#include "quote/FinancialCalc.h"
#include "quote/GridTableBlockEdit.h"
#include "quote/GridTableColumnWidths.h"
#include "quote/GridTableMoneyFlow.h"
#include "quote/GridTablePushFills.h"
#include "quote/GridTableRankingWait.h"
#include "quote/GridTableTimer.h"
#include "quote/GridTableInfo.h"
#include "quote/QuoteRecordMerge.h"
#include "quote/RequestInfo.h"
#include "platform/ui/Messages.h"

struct CodeInfo;
struct PushHighlight;
struct CommEventRecord;
class CTableBaseWnd;
namespace plat {
class Menu;
class Archive;
}

// Timers of every quote grid (the push repaint and the sort refresh take handles of the grid
// control's timer table).
inline constexpr std::uint32_t kRowCountTimer = 4096;
inline constexpr std::uint32_t kAutoPageTimer = 30030;
inline constexpr std::uint32_t kRowCountDelayMs = 1000;
inline constexpr std::uint32_t kPushRedrawDelayMs = 2000;
// The tick within which a row pushed again waits to be filled once: a frame of the screen, so
// that a flood fills a row at most once a frame and a push is shown within two.
inline constexpr std::uint32_t kPushFillTickMs = 16;
inline constexpr std::uint32_t kSortRefreshDelayMs = 5000;
// Rows that wait for a ranking ask for it when none was asked for in the first time, and again
// when no answer came in the second.
inline constexpr std::uint32_t kRankingFirstWaitMs = 500;
inline constexpr std::uint32_t kRankingRetryDelayMs = 3000;
inline constexpr int kFirstRowsAtOnce = 30;
// The refresh message of the grid's hosts: wParam 1 shows the rows again, kGridRefreshInSerial
// asks their data under the serial a refresh of the frame took, anything else asks anew.
inline constexpr plat::MsgId kGridRefreshMessage = 0x464;
inline constexpr plat::WParam kGridRefreshInSerial = 2;
// The state of every cell of the focus row after a layout.
inline constexpr std::uint32_t kFocusRowCellState = 0x22;
inline constexpr std::uint32_t kCellMarked = 0x10;

// Cell flags of the setters.
inline constexpr std::uint16_t kCellById = 0x01;
inline constexpr std::uint16_t kCellPlainCompare = 0x02;
inline constexpr std::uint16_t kCellRedraw = 0x04;
inline constexpr std::uint16_t kCellByIndex = 0x08;
inline constexpr std::uint16_t kCellWiden = 0x10;
inline constexpr std::uint16_t kCellZeroDecimal = 0x40;

// Fill modes of FillCell: measure; measure and redraw; neither.
inline constexpr int kFillMeasure = 0;
inline constexpr int kFillMeasureRedraw = 1;
inline constexpr int kFillQuiet = 2;

// Column ids the grid itself knows.
namespace quotecol {
inline constexpr std::uint16_t kName = 10047;
inline constexpr std::uint16_t kPrice = 10049;
inline constexpr std::uint16_t kChange = 10050;
inline constexpr std::uint16_t kChangePercent = 10057;
inline constexpr std::uint16_t kCode = 10058;
inline constexpr std::uint16_t kPreClose = 10059;
inline constexpr std::uint16_t kSequence = 10073;
inline constexpr std::uint16_t kInfoMark = 10075;
inline constexpr std::uint16_t kArrow = 10076;
inline constexpr std::uint16_t kFirstStockInfo = 10078;  // 进入时间 .. 日均收益
inline constexpr std::uint16_t kLastStockInfo = 10082;
inline constexpr std::uint16_t kTurnover = 10122;
inline constexpr std::uint16_t kPeRatio = 10124;
inline constexpr std::uint16_t kFirstCapital = 11151;
inline constexpr std::uint16_t kLastCapital = 11159;
inline constexpr std::uint16_t kFirstFinance = 11172;
inline constexpr std::uint16_t kLastFinance = 11199;
} // namespace quotecol

// The length of a cell or title text in width units: a Chinese character counts twice.
int ColumnTextLength(const std::string& text);

// The decimals (four past the leading zeros) and multiplier that show a value between -1 and 1;
// any other value leaves both as they are.
void AdjustDecimals(double value, int* decimals, int* multiplier);

// The default column layout name of the request record.
std::string DefaultLayoutNameFor(const RequestInfo& record);

// The state word of a background rebuild (never started: tables rebuild on the calling thread).
extern int g_GridRebuildState;

class CKtGridTable : public CKtGridCtrl, public CFinancialCalc {
    friend class GridTableBlockEdit;
    friend class GridTableColumnWidths;
    friend class GridTableMoneyFlow;

public:
    CKtGridTable();
    ~CKtGridTable() override;

    // ===== virtual operations, in their slot order =====
    virtual int OnCreate();
    virtual void OnTimer(std::uint32_t id);
    virtual StockUserInfo* GetRowCodeItem(int row);
    virtual bool StartBackgroundRebuild() { return false; }
    virtual bool ResetCallState();
    virtual void RebuildTable() {}
    virtual int OnRefreshRequest(plat::WParam wParam, plat::LParam lParam);
    virtual void SaveRowCells(StockUserInfo* stock, int row);
    virtual bool IsSameRequest(const RequestInfo* key);
    virtual int CollectStocks(std::vector<StockUserInfo*>* out, std::uint8_t kind);
    virtual void SetStocksFromArray(const std::vector<StockUserInfo*>& list, int count);
    virtual void SetStocks(StockUserInfo* records, int count);
    virtual void AddStock(StockUserInfo* stock) { rowStocks.push_back(stock); }
    virtual void ClearStocks() { rowStocks.clear(); }
    virtual void LoadColumns(const std::string& layoutName);
    virtual void FreeColumns(int first, int end);
    virtual int FindColumnByData(std::uintptr_t data);
    virtual void AddColumn(std::uint16_t id);
    virtual int SetupTable(GridTableInfo* info);
    virtual int InsertColumn(qzTableColume* record, int position, bool deleteNext, int unused,
                             const GridItemInfo* cellItem);
    virtual void ReplaceColumn(int position, std::uint16_t id);
    // The shown layout's columns in the layout's own order (a sort's column back in its place).
    virtual std::vector<std::uint16_t> LayoutColumnIds();
    virtual void* Rebuild();
    virtual int SetCellText(int row, int col, std::int32_t value, std::int32_t reference, std::int32_t divisor,
                            std::int16_t decimals, std::uint16_t flags, const PushHighlight* record);
    virtual int SetCellMarkupText(int row, int col, std::string text, std::uint16_t flags,
                                  const PushHighlight* record);
    virtual int SetCellNumber(int row, int col, const float* value, std::int32_t reference, std::int32_t divisor,
                              std::int16_t decimals, std::uint16_t flags, const PushHighlight* record);
    virtual int OpenRequest(const RequestInfo* record, int extra, bool forceReload = false);
    // Drags the focused row's instrument out of a fixed-column cell; after a horizontal move
    // the live host page is sent kGridRowDroppedMessage with {1, the grid, the instrument}.
    // TRUE when it was sent.
    virtual bool TrackStockDrag(plat::Point point);
    virtual void SetRequestInfo(const RequestInfo* record);
    virtual std::string GetLayoutSummary(const std::string& name);
    virtual void SetFixedLayoutName(const std::string& name) { layoutName = name; }
    virtual void SetTabTitle(const std::string& title) { tabKey = title; }
    // The tab's layout name: the fixed name when set; the default otherwise.
    virtual bool GetTabLayoutName(std::string& name, const std::string& defaultName);
    virtual void SaveTabLayoutName(const std::string& name);
    // The tab's column layout (def when it names none).
    std::string LoadTabTitles(const std::string& def)
    {
        std::string name;
        GetTabLayoutName(name, def);
        return name.empty() ? def : name;
    }
    // Builds with mode -1 and sends; with nothing built and fallback set, RequestRowData.
    virtual void SendRequest(int sortColumn, int unused, int fallback);
    // The request of the shown rows (the caller owns it; *length 0 when none). Mode -1 and -2
    // leave the information request out, -2 the local sort too; companion requests go to
    // packets and lengths when both are given, the instruments asked for to outStocks.
    virtual std::unique_ptr<std::uint8_t[]> BuildRequest(std::uint16_t* length, std::uint8_t serial, int mode,
                                                         std::vector<StockUserInfo*>* outStocks = nullptr,
                                                         std::vector<std::vector<std::uint8_t>>* packets = nullptr,
                                                         std::vector<std::uint16_t>* lengths = nullptr);
    virtual bool GetSortRequest(RequestInfo* record, std::int16_t columnId, std::int32_t* count, std::int16_t* market);
    virtual int GetSortField() { return sortFieldId; }
    virtual int SortByField(int fieldId);
    virtual int UpdateColumnRange(qzTableColume* record, int position);
    virtual int UpdateColumnRanges();
    // The cell of one column from the instrument, its saved cell or nothing (fill modes above).
    virtual void FillCell(int row, int col, CGridCell* cell, StockUserInfo* stock, int dataIndex, int mode,
                          plat::Dc* dc, COstGridSaveData::StockCells* saved);
    virtual StockUserInfo* FillRow(int row, StockUserInfo* stock, std::uint16_t force);
    virtual void SetDataRowCount(int count, int fromStart);
    virtual StockUserInfo* FindRowByCode(const CodeInfo* code, int* row);
    // The shown rows and their instruments, in row order: worked out once for a batch of pushed
    // records, which then each find their row in it.
    struct ShownRow {
        int row;
        StockUserInfo* stock;
    };
    std::vector<ShownRow> GetShownRows();

    // ===== hooks of the grid control =====
    qzTableColume* FindColumnById(std::uint16_t id, int* index) override;
    qzTableColume* GetColumnById(std::uint16_t id) override;
    int GetColumnIndexById(std::uint16_t id) override;
    std::uintptr_t GetItemData(int row, int col) override;
    void RenumberRows() override;
    int InsertColumnById(std::uint16_t id, int index) override;
    int DuplicateColumn(int from, int to) override;
    qzTableColume* GetColumn(int index) override;
    void FillCell(int row, int col, void* rowData) override;
    int FillRow(int row, void* rowData) override;
    void FillVisibleRows() override;
    void* FindRowByCode(const StockUserInfo* code, int* row) override;
    void SetDataRange(PAGEINFO* page) override;
    void SetDataRowCount(int count) override { SetDataRowCount(count, 0); }
    int RemoveColumn(int index) override;
    void ResetCellStates() override;
    void ApplyDisplayMode(bool flag) override;
    StockUserInfo* GetFocusRowData() override;
    using CKtGridCtrl::GetColumnValueText;
    // The per-market text of the column for the code (empty when none): the column's index, or
    // -1 when the grid has no such column.
    int GetColumnValueText(std::uint16_t id, const std::string& code, std::uint16_t market, std::string& out);
    int LookupColumnIndex(std::uint16_t id) override;
    int MoveRowData(int from, int to, int extra) override;
    int LocateHostPage() override;
    std::string GetLayoutName() override;
    int ApplyColumnLayout(const std::string& name) override;
    bool IsColumnSortable(int row, int col) override;
    bool ClearSortColumn() override;
    // Characters go on to the frame.
    void OnChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override;

    // ===== non-virtual operations =====
    void ResetRows();
    StockUserInfo* GetRowStock(int position) const;
    void RebuildColumnIdMap();
    int CollectColumnIndexes(std::uint16_t id, std::vector<int>& out);
    // The columns' widths, measured and fitted.
    GridTableColumnWidths columnWidths{*this};
    void SetAutoScroll(int code);
    void SendSortRefreshRequest();
    void RefreshInfoMarks(PAGEINFO* range);
    // Arms the push repaint (the first push of a series).
    void ArmPushRedraw();
    // Arms the sort refresh after a ranking answer with a stale sort field.
    void ArmSortRefresh();
    // The rows of the current page are empty, waiting for a server ranking of the sort column.
    bool RowsAwaitRanking();
    // While the rows wait for a ranking, one is asked again in a while unless an answer comes.
    void AwaitRanking();
    // Rows listed for a new content ask their quotes in a while when nothing asked for them
    // meanwhile (a market table opened from a menu was left with its closes only).
    void AwaitRowQuotes();

protected:
    int onCreate() override;
    void onDestroy() override;
    void onTimer(std::uint32_t timerId) override { OnTimer(timerId); }
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

    // Sets the row count, reporting a failed allocation to the user; false then.
    bool SetRowCountChecked(int count);
    // The column index the setters' column argument names (by id with kCellById alone).
    int ResolveColumn(int col, std::uint16_t flags);

public:
    // Members, in the order of the data model.
    std::uint8_t serverOrderApplied = 0;
    int windowRowCount = 0;
    std::vector<StockUserInfo*> rowStocks;  // not owned; one empty entry per fixed row first
    int windowFirstRow = 0;
    int windowEndRow = 0;
    std::vector<StockUserInfo*> requestStocks;  // not owned
    std::vector<qzTableColume*> columns;        // owned: FreeColumns deletes them
    std::unordered_map<std::uint16_t, int> columnIndexById;
    std::uint32_t rowCountTimer = 0;
    int pendingRowCount = 0;
    // The table's timers, in the order of their handles: the push repaint is the grid's
    // "address", the sort refresh "address + 2".
    GridTableTimer pushRedraw;
    GridTableTimer sortRefresh;
    GridTableRankingWait rankingWait;
    GridTablePushFills pushFills;
    GridTableTimer rowQuotes;
    // Fills the rows whose pushes waited and ends the tick.
    void FlushPushFills();
    // Set whenever this grid's request is built: its rows were asked for.
    bool rowsAsked = false;
    host::AnswerSubscription frameAnswers;
    plat::WindowId answersFrom = 0;
    RequestInfo requestInfo;
    int autoScrollCode = -1;
    std::string tabKey;
    std::string fieldLayoutName;
    std::string layoutName;
    int sortFieldId = -1;
    CTableBaseWnd* linkedTable = nullptr;  // a table window; not owned
    bool inRefreshSerial = false;

    // ===== requests, answers, row fills and money flow =====
public:
    void RequestRowData() override;
    // The row request's send flag that has the local store answer from its files as well while
    // a server carries the request.
    static constexpr std::uint32_t kRowsAlsoFromStore = 1;
    // The send flags of the row request: sorted rows, or rows the store answers too.
    virtual std::uint32_t RowRequestFlags();
    bool IsLocalSortColumn();
    int CollectRequestStocks(std::vector<StockUserInfo*>* out);
    // The owner word the grid's requests carry.
    std::uint32_t GetOwnerWord() const { return requestOwner.GetOwnerWord(); }
    void OnFixedRowClick(const CCellID& cell, int direction) override;

    // Data events of the grid's connection (a tool window's by message).
    virtual std::intptr_t OnCommData2(plat::WParam wParam, const CommEventRecord* event);
    // The frame whose answers the grid hears on the bus while a page shows it (0: none): the
    // answers it takes come to OnCommData2.
    void HearAnswersOf(plat::WindowId frame);
    plat::WindowId AnswersFrom() const { return frameAnswers.Active() ? answersFrom : 0; }
    // Whether the grid waits for the answer: a push, the answer to its own request or to its
    // pending ranking. Grids that take more say so.
    virtual bool TakesAnswer(const CommEventRecord* event);
    virtual void OnAnswerPacket(const CommEventRecord* event);
    virtual void OnQuoteTableAnswer(const std::uint8_t* answer, const std::uint8_t* records, int count,
                                    const CommEventRecord* event);
    virtual void OnRankTableAnswer(const CommEventRecord* event, const std::uint8_t* answer,
                                   const CommEventRecord* same);
    virtual void OnPushUpdate(const std::uint8_t* answer, const std::uint8_t* records, int count,
                              const CommEventRecord* event);
    bool IsOwnPacket(const std::uint8_t* answer, std::size_t length) const;
    bool IsPacketForCurrentStock(const std::uint8_t* answer, std::size_t length, StockUserInfo* stock);
    int FindRecordsInPacket(const std::uint8_t* answer, std::size_t length, const std::uint8_t** record,
                            StockUserInfo* stock, std::vector<const std::uint8_t*>* list);
    int FindCodeInPacket(const std::uint8_t* answer, std::size_t length, StockUserInfo* stock);
    // Loads the market's override texts, then FillQuoteRow with the body twice.
    void FillRow(int row, StockUserInfo* stock, std::int32_t unit, std::int16_t decimals, std::int32_t preClose,
                 const std::uint8_t* body, const std::uint8_t* header, const PushHighlight* record,
                 std::uint16_t flags);
    // The body views are bodySize bytes long (fields past them read as 0); header is the
    // record from its byte 8.
    virtual void FillQuoteRow(int row, StockUserInfo* stock, std::int32_t unit, std::int16_t decimals,
                              std::int32_t preClose, const std::uint8_t* body, const std::uint8_t* body2,
                              const std::uint8_t* header, const PushHighlight* record, std::uint16_t flags);
    // Multiplies the currency-dependent cells of the visible rows of a virtual-currency grid
    // by the ratio of the new to the old display rate, from the texts they show.
    virtual void RescalePriceCells(double ratio);
    // The rows of the instruments the text names (a tab's block name) are marked; the number
    // of rows marked. A plain quote table marks none.
    virtual int MarkSelectedRows(const std::string& text) { return 0; }
    // The price row of a value (a ladder table fills it); 0 when the table has none.
    virtual int FillPriceRow(double value) { return 0; }
    virtual bool HitTestCell(void* unused, int x, int y, struct StockPriceAtPoint* result);
    // The money-flow answers into the rows.
    GridTableMoneyFlow moneyFlow{*this};
    // The price divisor and decimals of an instrument through the current child frame; false
    // without one (then no row is filled).
    virtual bool GetQuotePriceFormat(const CodeInfo* code, std::int32_t* unit, std::int16_t* decimals);
    // Hands the requests to the batching with the page's codes (flags of the batching); false
    // without a current child frame (the requests are then dropped).
    virtual bool SendGridRequests(std::uint8_t serial, std::vector<std::vector<std::uint8_t>>& packets,
                                  std::vector<std::uint16_t>& lengths, std::uint32_t flags);
    // The remembered host page still has its window (ranking answers need it).
    virtual bool HasLiveHostPage();
    // The display rate and symbol of a virtual-currency grid; rate 0 when none.
    double GetDisplayRate(std::string* symbol);

    std::uint8_t skipNextServerSort = 0;
    // The answer length of the record being filled (a body is read only inside it).
    int fillBodySize = 0;
    // The last body each instrument's row showed.
    QuoteRecordMerge shownBodies;
    // What the table says over its empty rows: a block or list without instruments says so, and
    // a market whose opening found none; empty when it shows rows or is neither.
    std::string EmptyHintText() const;
    // The market shown lists no instrument: its opening found none, or its ranking ranked none.
    bool marketListsNone = false;
    void OnDraw(plat::Dc& dc) override;
    // The first row's price as the last paint drew it, and when a paint first drew that text
    // (ms since 1970 UTC): a measurement times a push to the screen by it.
    std::string paintedPrice;
    std::int64_t paintedPriceAtMs = 0;
    // Called once, from inside the first paint of any quote grid that draws a first row with a
    // price (each waiter added before it): a measurement of the start times the terminal by it,
    // and the start leaves what the first screen needs not until then.
    static void WhenFirstPricePainted(std::function<void()> then);
    static void ForgetFirstPriceWaitersForTests();

protected:
    RequestOwner requestOwner;
    std::unique_ptr<std::uint8_t[]> BuildRankRequest(std::uint16_t* length, std::uint8_t serial,
                                                     const qzTableColume* column,
                                                     std::vector<StockUserInfo*>* outStocks);
    std::unique_ptr<std::uint8_t[]> BuildQuoteListFromRows(std::uint16_t* length, std::uint8_t serial,
                                                           std::vector<StockUserInfo*>* outStocks,
                                                           std::vector<std::vector<std::uint8_t>>* packets,
                                                           std::vector<std::uint16_t>* lengths);
    // The record's row, prices and fill; false when skipped.
    bool FillRecordRow(const std::uint8_t* record, int size, int row, StockUserInfo* stock,
                       const PushHighlight* highlight, std::uint16_t flags);
    // The row from a body already merged, under the record's header.
    bool FillMergedRow(const std::uint8_t* header, const std::uint8_t* body, int size, int row, StockUserInfo* stock,
                       const PushHighlight* highlight, std::uint16_t flags);
    // A pushed record: filled now, or merged to wait for the tick's end when its row was filled this tick.
    void TakePushedRecord(const std::uint8_t* record, int size, int row, StockUserInfo* stock,
                          PushHighlight* highlight, bool alternate);

    // ===== row activation, keys and page linking =====
public:
    void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    virtual void OnSysKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags);
    virtual void OnContextMenu(plat::Window* window, plat::Point point);
    void OnLButtonDblClk(std::uint32_t flags, int x, int y) override;
    void OnRButtonUp(std::uint32_t flags, int x, int y) override;
    // The host page's context menu at the cursor; false when the grid has no live host.
    bool ShowHostContextMenu();
    // The selection, then the owner page's code linking: the row published or opened.
    void OnLButtonDown(std::uint32_t flags, int x, int y) override;
    // After the arrow keys moved the focus row: a page that follows it opens the row.
    void* OnPageLinkChanged(int key) override;
    // The grid remembered a host page.
    bool HasHostPage() const { return hostLink.page != nullptr; }
    // The view that created the grid and hosts it (not owned).
    void SetHostView(plat::Window* view) { hostLink.page = view; }
    // The column format dialog for the menu column; the grid's columns follow its OK.
    void EditColumnProperties();
    bool OpenRowStock(int key);
    bool OpenFocusedBlock(bool onlyWhenChanged);
    virtual bool NotifyBlockPage(StockUserInfo* instrument, int flag);
    // --- menus, export, report tabs and block commands ---
    virtual void OnTableMenuCommand(std::uint32_t id);
    // The column chooser asked for by a frame or page menu comes as a command.
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    virtual std::string GetGridInfoDir();
    // The grid's text as SaveGridInfo/<grid name>.TXT; false when not written.
    virtual bool ExportText();
    virtual std::string GetTabSettingKey();
    virtual void Serialize(plat::Archive& ar);
    int menuColumn = -1;  // the column under the header menu
    // The shown block's rows taken out, its file rewritten and exported.
    GridTableBlockEdit blockEdit{*this};
    // Whether the header menu offers the column layouts.
    virtual bool UsesColumnLayouts() { return true; }
    // A report grid's header menu with the layouts; the chosen command carried out.
    virtual void ShowHeaderMenu(plat::Point point, std::string text);
    virtual void ShowContextMenu(int x, int y, const CCellID& cell);
    // The layouts of TableColGroup.cfg inserted after the menu's first item, the current one
    // marked.
    virtual void AppendLayoutMenu(plat::Menu* menu, int unused);
    // Whether the header menu is this grid's (report grids only).
    virtual bool IsReportGrid() const { return false; }
    // The key through the parent's "OST_PARENT_MSG" first; false when the parent took it.
    bool OfferKeyToParent(std::uint32_t& key);

protected:
    void onSysKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override
    {
        OnSysKeyDown(vk, repeat, flags);
    }
    void onContextMenu(plat::WindowId window, plat::Point screenPt) override;

    // The custom formula columns (nothing in the program starts a calculation).
public:
    // Appends one column per output line flagged kFormulaOutputLine, ids from
    // kFirstFormulaColumnId up; without a list deletes every row and sets the table up empty.
    void SetCustomColumns(std::vector<formula::CLineProperty*>* lines) override;
    void OnCalcResult(int count, formula::CLineProperty* line, StockUserInfo* target, int state,
                      int flags) override;
    // Writes the line's values into consecutive rows from startRow (flag 1: backwards); flag
    // 0x10 also writes code and name and adds the instrument to the rows. The rows written.
    virtual int FillFormulaResultRows(formula::CLineProperty* line, StockUserInfo* target, int startRow, int flags);

};

// ===== row activation, keys and page linking =====
// Commands the grid sends the current child frame or its owner view.
namespace gridcmd {
// The keyboard's double clicks: the row opened with Enter, or its chart with F5.
inline constexpr std::uint32_t kEnterKey = plat::VK_RETURN;
inline constexpr std::uint32_t kF5Key = plat::VK_F5;
} // namespace gridcmd

// The context the grid's keys are read in: the report page's or a quote table's.
KeyContext KeyContextOfGrid(const CKtGridTable& grid);

// The linked table's block name: the instrument name's first 8 GBK bytes cut at a character.
std::string LinkedBlockName(const std::string& instrumentName);

// The first shown row of the code (its market word must match when it has one), as FindRowByCode.
StockUserInfo* FindShownRow(const std::vector<CKtGridTable::ShownRow>& shown, const CodeInfo* code, int* row);
