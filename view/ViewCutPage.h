// The page view: base of the pages that a child frame shows, with the page's view interface.
#pragma once

#include "host/AnswerBus.h"
#include "host/CommandIds.h"
#include "host/KeyBindings.h"
#include "host/PageAccess.h"
#include "view/core/KtBaseView.h"
#include "view/core/LinkedPages.h"
#include "view/core/LinkedUnits.h"
#include "view/core/PageAnswers.h"
#include "view/core/PageAutoPaging.h"
#include "view/core/PageChartSwitch.h"
#include "view/core/PageGridLinks.h"
#include "view/core/PageKeyActions.h"
#include "view/core/PageMarketCommands.h"
#include "view/core/PageMenus.h"
#include "view/core/PageSidePanels.h"
#include "view/core/PageReportOpeners.h"
#include "view/core/PageSplitter.h"
#include "view/core/PageSteps.h"
#include "view/core/PageContainerRecord.h"
#include "view/core/PageTradingDay.h"
#include "view/core/PendingSelections.h"
#include "view/core/ChartMenuCommands.h"
#include "view/core/CompositeColumns.h"
#include "view/core/CompositeViews.h"
#include "view/core/FigureRequests.h"
#include "view/core/FormulaTabStrip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct StockUserInfo;
struct CommEventRecord;
struct CodeInfo;
class CDlgFinanceData;
class CCutTechAnalysis;
class CCutStockTrend;
class CKtChildFrame;
class PageFrame;
class CTableBaseWnd;
class ST_SplitterWnd;
class CGridTableTreeDisplay;
class TreeQuotePage;
class CKtGridTable;
class COstCoolTab;
struct TechUnionItem;
namespace formula {
class CExpression;
}

// A page takes its own split down (WM_USER+103).
inline constexpr plat::MsgId kMsgCollapseSplit = plat::WM_USER + 103;
// The auto-paging period option (seconds) the pages and the main frame's timer read.
inline constexpr std::int32_t kOptionAutoPaging = 0x6635;

// The page's timers: the formula refresh, the minute and trading-day checks, automatic paging.
inline constexpr std::uint32_t kPageTimerFormula = 0x12340000;
inline constexpr std::uint32_t kPageTimerMinute = 0x12340001;
inline constexpr std::uint32_t kPageTimerTradingDay = 0x12340002;
inline constexpr std::uint32_t kPageTimerAutoPaging = 0x746B;
inline constexpr std::uint32_t kPageMinuteTimerMs = 60000;
// The help mode of the program options (a click shows the help tip of what it hits) and the
// data tip flags of that tip.
inline constexpr std::uint32_t kPageHelpModeOption = 0x10000000;
inline constexpr std::uint32_t kPageHelpTipFlags = 0x1000000;

// What sets a page kind apart (CViewCutPage::PageTraits).
enum PageKindTrait : unsigned {
    kTraitSidePanel = 1u << 0,       // the right-side quote panel
    kTraitDetail = 1u << 1,          // the trade-detail page
    kTraitReportAnalysis = 1u << 2,  // the report-analysis page
    kTraitInfo = 1u << 3,            // an information page
    kTraitFinanceChart = 1u << 4,    // the financial chart page
};

class CViewCutPage : public CKtBaseView, public PageAccess {
public:
    plat::Window* PageWindow() override { return this; }
    PaneHost* PagePane() override { return this; }
    CViewCutPage();
    ~CViewCutPage() override;

    // The page takes a selected instrument as if it had been typed (key 13 or 34); the
    // pages that show instruments override it. 0: not taken.
    virtual int OnCodeSelected(int key, const StockUserInfo* record, int flag, int extra);
    // A key the view itself does not use: nested and linked pages, hosted tables, the key
    // manager, the default keys, then the chart of the active page. Non-zero when used.
    bool OnKeyDownDefault(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override;
    // The context the key table reads this page's keys in: the trend or K-line context by the
    // page's record; the pages of other kinds say theirs.
    virtual KeyContext PageKeyContext();
    // Runs a command sent to the page (a menu's, the frame's, the automatic paging's) as the key
    // its context binds to it, or the chart pages' key when it binds none, sent to the page with
    // keyData: the key goes the key's whole road, the nested route, the keys-off gate, the grid
    // and the hot keys, and reaches the same handler. False when no key is bound to it. Posted,
    // the page runs it after the messages before it (the wheel's notches).
    bool RunKeyCommand(KeyCommand command, plat::LParam keyData = 1, bool posted = false);
    // The page F5 switches between trend and K-line for this one; null: none. A list beside a
    // chart gives the chart it serves.
    virtual CViewCutPage* DailyIntradayTarget() { return this; }
    // The page's block tree when it shows one (its tab steps with the paging keys).
    virtual TreeQuotePage* AsTreeQuotePage() { return nullptr; }

    // Zoom button and click activation, as the grids inside a page ask for them.
    // TRUE when the page is active (view state 2 or the frame's active view) and the current
    // child frame holds more than one page.
    virtual bool IsZoomable();
    // What the page keeps of its container: the class and content item it was made from, its
    // quote table's tab set.
    PageContainerRecord& ContainerRecord() { return m_containerRecord; }

private:
    PageContainerRecord m_containerRecord;

public:
    // Brings the page forward in its frame on a click (view state 0x1000000); counted.
    virtual void ActivateOnClick();
    void SetViewState(std::uint32_t state) { m_dwViewState = state; }
    // What the page counted of its steps.
    const PageSteps& Steps() const { return m_steps; }

private:
    std::uint32_t m_dwViewState = 0;
    PageSteps m_steps;

public:
    // The page's automatic paging (timer 0x746B, option 0x6635).
    PageAutoPaging& AutoPaging() { return m_autoPaging; }

private:
    PageAutoPaging m_autoPaging{*this};

    // What page opening asks of a page: its inner view, linked tab window, the charts it shows.
public:
    // The view inside a split or tab page, null for a complete page.
    plat::View* GetInnerView() const override { return plat::Window::fromId(m_innerView) ? m_pInnerView : nullptr; }
    void SetInnerView(plat::View* view);
    // The page's linked tab window, or null.
    plat::Window* GetLinkedObject() const override { return plat::Window::fromId(m_linkedObject); }
    void SetLinkedObject(plat::Window* window) { m_linkedObject = window ? window->id() : 0; }
    // The sub-figures the page shows (not owned), null when it shows none of the kind.
    struct SubFigures {
        CCutTechAnalysis* tech = nullptr;
        CCutStockTrend* trend = nullptr;
    };
    SubFigures& ShownFigures() { return m_shownFigures; }
    // True when the current child frame holds more than one page.
    virtual bool IsInMultiPageFrame() const;
    // The step when the page becomes current again: the page is marked for update.
    virtual void Reactivate();

private:
    plat::View* m_pInnerView = nullptr;
    plat::WindowId m_innerView = 0;
    plat::WindowId m_linkedObject = 0;
    SubFigures m_shownFigures;

    // The page's key actions and repaint of an object.
public:
    // What the page's keys run, and the log of the detail and information keys; a page kind
    // with keys of its own gives its own actions.
    virtual PageKeyActions& KeyActions() { return m_keyActions; }
    // Repaints the page; counted.
    void InvalidateObject(void* object) override;

private:
    PageKeyActions m_keyActions{*this};
    // What the child frame asks of a page for its active view: the state word, and whether the
    // page is a side panel (kTraitSidePanel: the right-side quote panel), which counts only with
    // state bit 2.
public:
    std::uint32_t GetViewState() const { return m_dwViewState; }
    // What sets the page's kind apart for the menus, commands and frames that treat it so: a
    // mask of PageKindTrait; the kinds override it.
    virtual unsigned PageTraits() const { return 0; }
    // ===== what the quote grids ask of a page: linking, panes, side columns, menus =====
public:
    // The linked pages, the single shown pane, the zoom state and the split style the grid reads.
    PageGridLinks& GridLinks() { return m_gridLinks; }
    // The layout the page names for an instrument and a command; empty for none.
    virtual std::string ResolvePageName(const StockUserInfo* stock, std::uint32_t command) { return {}; }
    // Offers the instrument to the page's panes; true when one took it.
    virtual bool OfferCodeToPanes(int key, const StockUserInfo* stock, int flag, int extra) { return false; }
    // The view interface's refresh.
    virtual void RefreshView() {}
    // The page takes an instrument as its current one (flag 1: without a request of its own);
    // the pages that show instruments override it.
    // The last argument is the code list (a std::vector<StockUserInfo*>*) or 0.
    int ShowStock(const StockUserInfo* stock, std::uint32_t flags, std::intptr_t value, std::intptr_t further) override;
    // The composite page's columns: flag 0 hides one (width 0).
    virtual void ShowLeftQuoteList(int flag) { m_columns.SetLeftQuoteListShown(flag != 0); }
    virtual void ShowRightSmallChart(int flag) { m_columns.SetRightSmallChartShown(flag != 0); }
    // The composite page's three columns (not owned; null when gone) and what of them is shown.
    CompositeColumns& Columns() { return m_columns; }
    // Shows the page's context menu at a client point of a child grid (command 0: the default
    // menu); the calls are counted.
    virtual void OnContextMenuCommand(int command, int x, int y, int extra);
    // Whether the page's view interface shows a menu for a grid of its right panel.
    virtual bool AcceptsGridContextMenu() const { return false; }

private:
    PageGridLinks m_gridLinks;
    CompositeColumns m_columns;

    // --- the page: frame registration, links, composite views, timers and data arrival ---
public:
    // The window's creation: the base view, the title bar, then the frame's stock manager and
    // registration with the frame; -1 when the base creation failed.
    int onCreate() override;
    // Clears the links to and from the page, releases what it owns, stops its timers and
    // leaves the frame.
    void onDestroy() override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onTimer(std::uint32_t id) override;
    // "Compile Drag Data" at the page.
    virtual int RouteInnerCommand(int code, void* data);
    // Offers one record to this page; 0 taken as an info record or passed to the composite's
    // views, the hosted table's result, else -2.
    virtual int OnAcceptData(int code, const CommEventRecord* record);
    // One answer of the page's frame from the answer bus: the page's own reading, once. The
    // views beside the page that hear the bus themselves are handed nothing.
    virtual int TakeAnswer(const CommEventRecord& record);
    // The answer types the page reads; empty: every type.
    virtual std::vector<std::uint16_t> AnswerTypes() const { return {}; }
    // The page's subscription to its frame's answers.
    PageAnswers& Answers() { return m_answers; }
    // The page's refresh; a hook counted here.
    int RefreshPage(int code, int arg) override;
    // The refresh after a formula was stored or its parameters changed: the panes get the
    // formula itself, so the figures that use it compute again.
    int RefreshFormula(formula::CExpression* expression);
    // 1 when the next trading day of the page's market has come.
    virtual int IsNewTradingDay() { return m_tradingDay.IsNew(); }
    // The formula pane of the inner view (tab managers give their current page).
    virtual CViewCutPage* GetInnerPage() { return nullptr; }

    // The page's child frame as the page sees it: the page frame it lives in; null without one.
    virtual PageFrame* GetPageFrame();
    // The same frame as the whole child frame, for the callers that still take one.
    CKtChildFrame* GetChildFrame();
    // The frame's page array, null without a frame.
    std::vector<CViewCutPage*>* GetFramePages();
    virtual bool IsChartKind();
    virtual bool IsPlainPage() { return !HasHostedTable() && !GetCurrentPane(); }

    // The partner page, the pages that follow this one and the page its charts work with.
    LinkedPages& Links() { return m_links; }
    CTableBaseWnd* GetHostedTable() override { return HasHostedTable() ? m_pHostedTable : nullptr; }
    void SetHostedTable(CTableBaseWnd* table);

    // The page's view interface beside data arrival: price refresh, paths, titles, drawing.
    // With a live hosted table the table's price refresh with the factor; else 0.
    virtual int ApplyExchangeRate(double factor);
    // From the child frame up, the first main frame window; null when none.
    plat::Window* GetMainFrame();
    std::string GetTitleText() override;
    void RedrawContent() override;
    void RefreshLinkedPanes() override;
    // Only 0 and 1 move the cross cursor; 0 also hides it.
    void MoveCrossCursor(int value) override;
    // Nothing is drawn over a hosted table, a composite or two split panes without a pane.
    void onDraw(plat::Dc& dc) override;

    // The composite's three views and the links the centre and left views keep.
    CompositeViews& Composite() { return m_composite; }
    // The left list of a composite, made when the composite is built.
    virtual std::unique_ptr<CGridTableTreeDisplay> MakeCompositeList();
    // The page data object of split pages (owned).
    void SetPageData(std::unique_ptr<plat::Window> data) { m_pPageData = std::move(data); }


    // --- the view interface as a page ---
    void ReleaseDrawObjects() override;
    bool HasHostedTable() override;
    bool IsChartRecord(const formula::FormulaParamInfo* record) override { return true; }
    formula::FormulaParamInfo* GetCurrentCode() override;
    bool IsOwnerPageValid() override;
    void RecalcPageLayout(plat::Rect rect, int flag) override;
    void RecalcLayout(int flag) override { RecalcPageLayout(plat::Rect{}, -1); }
    void ReleaseHostedWindow(int flag) override;
    void OnInitialUpdateHook() override { onInitialUpdate(); }
    plat::Window* GetPageData() override { return m_pPageData.get(); }
    CKtBaseView* GetActiveSubPage() override;
    // "OST Comm Data" sent to the page itself (answers of the frame come by the answer bus): the
    // page's alone, its linked and sub-pages are not handed it. -2.
    plat::LParam OnCommData(plat::WParam w, plat::LParam l) override;
    // The composite layout of a stock chart page inside a split analysis page.
    void onInitialUpdate() override;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

public:
    // The instruments selected when their one-shot timers fire.
    PendingSelections& Pending() { return m_pendingSelections; }

private:
    PendingSelections m_pendingSelections{*this};
    int AcceptData(int code, const CommEventRecord* record);
    // The refresh of RefreshPage and RefreshFormula: the pane hears the expression slot's value.
    int RefreshPane(formula::CExpression* expression, int arg);

    PageSplitter m_split{*this};
    // After the splitter: its views go before it.
    CompositeViews m_composite{*this};
    LinkedPages m_links{*this};
    CTableBaseWnd* m_pHostedTable = nullptr;
    plat::WindowId m_hostedTableId = 0;
    std::unique_ptr<plat::Window> m_pPageData;
    PageTradingDay m_tradingDay{*this};
    PageAnswers m_answers{*this};
    // What the main menu's commands ask of a page; the page kinds override what they do.
public:
    // The page's own answer to a command state first; 0 leaves it to the frame.
    virtual int OnUpdateCommand(plat::CmdUi& ui) { return m_chartCommands.Update(ui); }
    // Intraday view type (0: the intraday chart) and the page built again for it.
    virtual void SetIntradayViewType(int type) {}
    virtual void RebuildPage() {}
    // The right information bar shown or hidden.
    // The menu's switch of the frame's right information panel.
    virtual void ShowRightPanel(bool show, int, int, int) { m_sidePanels.ShowRight(show, 0); }
    // The split commands of the page design.
    virtual int OnSplitCommand(int arg);

    // The export command: the file chosen in "导出文件", after a confirmation, written by the
    // hosted table or by the current pane (a picture of the page as bitmap).
    virtual void ExportData();
    // The table's grid (null without one).
    CKtGridTable* GetGridTable() override;

    // ===== requests, code list, back action, pane view, opening by code, side panes =====
public:
    // The right-hand panel's, the left list's (both onto the arrays), then the own pane's
    // request returned; the hosted table's without a pane. Serial 0xFF (-1) asks no panel.
    std::uint8_t* BuildRequest(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
        int reserved, std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths) override;
    // The requests of the right-hand panel view linked to this page (the frame's panel bar)
    // onto the arrays, so they go out in the page's batch; 0.
    int CollectLinkedRequests(std::uint8_t serial, std::vector<std::uint8_t*>* buffers,
        std::vector<std::uint16_t>* lengths) override;
    // One request per sub-page onto the arrays; 0.
    int BuildSubPageRequests(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
        int reserved, std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths) override;
    // The hosted table refills the list with the instruments of its grid.
    std::vector<StockUserInfo*>* GetCodeList() override;
    // Without a usable list the market neighbour comes from the child frame.
    StockUserInfo* StepCode(StockUserInfo* current, int next) override;
    // The right-hand panel reports the view kind of its frame's active page.
    int GetViewKind(const formula::FormulaParamInfo* record = nullptr) const override;
    StockUserInfo* GetHostedGridStock() override;
    CKtView* GetLinkedView() override;
    CKtView* GetPeerView() override;
    CKtDrawObj* RouteRightPaneCommand(std::uint32_t id) override;
    // The back action (Escape gives 1, -1 runs only the base step).
    bool RefreshData(int how) override;
    bool SetTabTextFor(const std::string& text, plat::Window* window) override;

    // The panels that follow the page: the right-hand manager, the composite's right view, the
    // right-hand tool bar and the docked-bar pages. 1 when the manager was switched or given
    // the instrument.
    virtual int CreatePaneView(int viewKind, StockUserInfo* stock, int flag, plat::Window* focus);
    // The page this panel follows shows the instrument on a page of the view kind (the
    // right-hand panel's strip follows it); nothing in the base.
    virtual void OnPanelFollows(StockUserInfo* stock, int viewKind) {}
    // The right-hand panel beside the chart (its own, the linked page's, the composite's or the
    // frame's) takes the chart's instrument.
    void SetLinkedStock(const StockUserInfo* stock) override;
    // The panels that follow the page's instrument.
    PageSidePanels& SidePanels() { return m_sidePanels; }

    // Opening pages by code: K-line, intraday and its variants; the page's commands.
    void OpenCodePage(StockUserInfo* stock, bool refreshFrame) override;
    void OpenKindPage(StockUserInfo* stock, std::uint32_t command, plat::Window* frame) override;
    // The way between the page's intraday and K-line charts; a page kind that opens them its
    // own way gives its own.
    virtual PageChartSwitch& ChartSwitch() { return m_chartSwitch; }
    CKtView* GetOwnerView() override;
    bool IsPageActive() override;

    // The frame's split views: more than one in a page of state 2 or embedded.
    bool IsInMultiViewFrame() override;

    // The chart commands that reach the page window (the frame does its part first and then
    // sends them on): K-line, intraday, star field, the intraday variant and Gann analysis.
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    // A menu the page owns (its charts' pop-ups) takes the page's command states too.
    bool onUpdateCommand(plat::CmdUi& ui) override { return OnUpdateCommand(ui) != 0; }
    // The chart commands the window runs count as handled there: a pop-up the page owns (the
    // value axis's) keeps them enabled.
    bool hasCommandHandler(std::uint32_t id) override;

private:
    PageChartSwitch m_chartSwitch{*this};

    // Empties the rows of the page's ranking grid (the ranking views).
public:
    virtual void ResetGrid() {}

    // Split panes: two units in a page splitter, the unit commands, the frame's page array.
public:
    // Inserts a unit above (contentBelow) or below the current one.
    virtual int InsertUnit(bool contentBelow);
    // Deletes the unit that holds the page; the unit and this page go once the loop runs.
    virtual void DeleteUnit();
    // The page's splitter and the units of its split.
    PageSplitter& Split() { return m_split; }
    // What the frame's tool commands and their states ask of a page (menus filled as they open).
public:
    // The common indicators as (name, description); the chart pages fill them.
    virtual std::vector<std::pair<std::string, std::string>> GetCommonIndicators() { return {}; }
    // Whether the page's K-line chart shows the formula in its main pane (the moving-average
    // groups' marks).
    virtual bool IsFormulaShown(const std::string& name);
    // The view that draws the page: its linked view, else the page itself.
    CKtView* GetDrawingView() override { return GetLinkedView() ? GetLinkedView() : this; }
    // Lays the page's composite panes out again: the left quote list and the right small chart
    // shown ("左侧报价" and "右小图" of [综合界面] become "1"); counted.
    virtual void ResetPanes();
    // Whether codes typed or chosen elsewhere may reach the page (the design-mode unit menu).
    virtual bool AllowsCodeLinking() const { return true; }
    // A command of the page with one of its objects (18: a new page); 0 when not taken.
    virtual int OnViewCommand(int command, void* object) { return 0; }

private:
    // ===== dispatcher of page messages, the wheel, the space key, the title, input routing =====
public:
    int DispatchPageMessage(int kind, void* record) override;
    // What the page's figures ask of it through the dispatcher.
    FigureRequests& Figures() { return m_figureRequests; }
    // The page's wheel; forwarded wheels carry the marker bits 0xF000 in flags.
    bool RouteMouseWheel(std::uint32_t flags, short delta, plat::Point screenPt);
    void UpdatePageTitle(int unused = 0);
    int NotifyLinkedPages(std::uint32_t code, int* count) override;
    // Mouse routing to the grid, the current pane, the frame and the help-pointer mode.
    void OnLButtonDown(std::uint32_t flags, int x, int y) override;
    void OnLButtonUp(std::uint32_t flags, int x, int y) override;
    void OnLButtonDblClk(std::uint32_t flags, int x, int y) override;
    // WM_USER+100..105 (103 is the split's); true when the message was one of them.
    bool RoutePageMessage(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result);

    // The style word that names a split pane in the related-pages lists: its unit's number.
    int GetPageStyle() override { return m_units.Number(); }
    // The number of the page's unit and the units linked with it.
    LinkedUnits& Units() { return m_units; }
    // The rest of the mouse: moves, the right button and the menu key.
    void OnMouseMove(std::uint32_t flags, int x, int y);
    virtual void OnRButtonDown(std::uint32_t flags, int x, int y);
    void OnRButtonUp(std::uint32_t flags, int x, int y) override;
    void OnContextMenu(plat::Window* window, plat::Point screenPt) override;
    // The finance and ex-rights dialog: modal, or the program's one modeless "高级复权" shown
    // with the instrument (the modal result, else 1; 0 when it could not be made).
    int OpenFinanceDialog(bool modal, StockUserInfo* stock) override;
    // Kinds 112 (Gann square) and 113 (Gann hexagon): their dialog; TRUE when closed with OK.
    int EditGannParams(int key, void* record) override;

protected:
    bool preTranslateMessage(plat::Msg& msg) override;
    bool onMouseWheel(std::uint32_t flags, int delta, plat::Point screenPt) override;
    void onMouseMove(std::uint32_t flags, plat::Point p) override { OnMouseMove(flags, p.x, p.y); }
    void onRButtonDown(std::uint32_t flags, plat::Point p) override { OnRButtonDown(flags, p.x, p.y); }
    void onContextMenu(plat::WindowId window, plat::Point screenPt) override
    {
        OnContextMenu(plat::Window::fromId(window), screenPt);
    }

private:
    LinkedUnits m_units{*this};
    // Enters the page in the list of live pages for the page's lifetime.
    struct LivePageEntry {
        explicit LivePageEntry(CViewCutPage* page);
        ~LivePageEntry();
        LivePageEntry(const LivePageEntry&) = delete;
        LivePageEntry& operator=(const LivePageEntry&) = delete;
        CViewCutPage* page;
    };
    LivePageEntry m_livePageEntry{this};

    // ===== the formula and template tabs of the bottom tab strip =====
public:
    FormulaTabStrip& FormulaTabs() { return m_formulaTabs; }
    COstCoolTab* ShowTabStrip(int flags, COstCoolTab* strip) override;
    int LoadIndicatorGroup(const std::string& key, std::vector<std::unique_ptr<TechUnionItem>>* items,
        const std::string& section, const std::string& file) override;
    // The formula names the drawing tools keep for an instrument ("name-..." texts).
    virtual std::vector<std::string> GetStockFormulaNames(const StockUserInfo* stock) { return {}; }

private:
    FormulaTabStrip m_formulaTabs{*this};
    ChartMenuCommands m_chartCommands{*this};
    FigureRequests m_figureRequests{*this};

    // ===== page keys and key actions, typed codes, information address, trading hours =====
public:
    // 0 without a current pane; the drawing objects first, then the current pane.
    int PassKeyToObjects(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override;
    // The page's cursor by drawing tool and mouse mode; TRUE.
    virtual bool OnSetCursor();
    virtual plat::LParam OnOpenTreeTab(plat::WParam w, plat::LParam l);
    // The command of the typed input (digits or a code); one of the typed-command results.
    virtual int RunTypedCommand();
    // Trading hours: the summer or winter hours of a market for a packed date.
    const void* GetTradingHours(std::uint16_t market, std::uint32_t packedDate) override;
    void RestartPageTimer(int which) override;
    void SetMarketWord(std::uint16_t market) override { m_tradingDay.SetMarket(market); }
    void CheckTradingDayEnd() override { m_tradingDay.CheckDayEnd(); }
    // The page's watch for a new trading day of its market.
    PageTradingDay& TradingDay() { return m_tradingDay; }

private:
    // ===== context menus, market and block commands, chart commands and table panes =====
public:
    // The page's pop-up menus.
    PageMenus& Menus() { return m_menus; }
    // The table and report menu; mode 31906 asks for the tab-page menu.
    virtual void BuildContextMenu(std::uint32_t mode, int x, int y);

    // The market, board, block and ranking reports of the page's menu commands.
    virtual PageMarketCommands& MarketCommands() { return m_marketCommands; }

    // The chart commands of the page's menus and their states.
    ChartMenuCommands& ChartCommands() { return m_chartCommands; }
    virtual void ForwardCommand(std::uint32_t id);
    // The message box of a command (tests replace it).
    virtual void ShowCommandMessage(const std::string& text);

    // The table panes and the report pages of a request; a page kind that opens one of them
    // its own way gives its own openers.
    PageReportOpeners& Openers() override { return m_openers; }
    // The quote table (0 or 26201) and the multi-chart page show the record; other kinds keep it.
    int OpenCodeInPage(const formula::FormulaParamInfo* record, int viewType, int flag) override;
    // The financial chart page (kTraitFinanceChart) keeps the instruments it is given.
    virtual void SetFinanceInstruments(std::vector<StockUserInfo*> stocks) {}
    // Kinds of table pane a page keeps.
    using TablePaneSlot = HostedTablePanes::Slot;

private:
    PageMenus m_menus{*this};
    PageMarketCommands m_marketCommands{*this};
    PageSidePanels m_sidePanels{*this};
    PageReportOpeners m_openers{*this};
    // Printing: the title above a printed page (market class and view kind).
public:
    void GetPrintTitle(std::string* out) override;
    // A page showing a quote table prints (and previews) the table's rows page by page, as
    // the table's own printing does; other pages print their drawing.
    void OnBeginPrinting(plat::Dc* dc, plat::PrintInfo* info) override;
    void OnPrint(plat::Dc* dc, plat::PrintInfo* info) override;

    // The page as a tab page of a container, in the page file's layout form.
public:
    // Storing writes this page's layout (its code and class); loading reads one record and drops
    // it (a container makes the page and its tab titled title). False on a failed or refused
    // record.
    virtual bool SerializeLayout(plat::Archive& ar, const std::string& title = std::string());
};

// Finding pages: the nearest ancestor of a window (the window itself not included) that is a page
// view; among the pages of the current child frame the first shown one of a view kind; the page
// itself when it is complete, else the page inside it (null when that is none).
CViewCutPage* FindParentPage(const plat::Window* window);
CViewCutPage* FindFramePage(int viewKind);
CViewCutPage* FindContentPage(CViewCutPage* page);
// Whether the page shows a report (a report view or an analysis report), which a typed code opens
// a chart beside instead of calculating it again.
inline bool ShowsAReport(CViewCutPage& page) { return page.IsReportView() || (page.PageTraits() & kTraitReportAnalysis); }
// The help tip at the screen point: the help mode on, the data tip of the help id with its
// text from HelpID.cfg, the help mode off again.
void ShowPageHelpTip(int x, int y, const std::string& helpId);
// Removes and gives the first page whose key is `key`; null (array unchanged) when none.
CViewCutPage* TakeItemById(const void* key, std::vector<CViewCutPage*>* pages);
// TRUE when fewer than two split views of the current child frame are visible.
bool CountFramePages();
// Of the split views with an inner page, the first at offset + 2 * index or later.
CViewCutPage* GetFramePage(int index, int offset);
// Every page window alive now (records that name pages are checked against it).
const std::vector<CViewCutPage*>& GetLivePages();

// Side panes of a composite (left 250, right 255, hidden 0) and the composite a view belongs to.
void SetRightPaneShown(CViewCutPage* composite, bool show);
void SetLeftPaneShown(CViewCutPage* composite, bool show);
bool IsRightPaneShown(CViewCutPage* page);
bool IsLeftPaneShown(CViewCutPage* page);
CViewCutPage* FindCompositePage(plat::Window* view);

// What the pages share program-wide: the minute flag of the trading-day timer (initially 1); the
// last-clicked page (a page going clears it when it names that page); the instrument last chosen
// through linked units; the price-sort switch of the market commands; the one modeless finance
// dialog.
int GetMinuteFlag();
void SetMinuteFlag(int value);
CViewCutPage* GetLastClickedPage();
void SetLastClickedPage(CViewCutPage* page);
const CodeInfo& GetLastLinkedCode();
bool IsPriceSortOn();
CDlgFinanceData* GetFinanceDialog();

// Run by every page destructor: the program's finance-data dialog closes and the last-clicked
// page is forgotten when it is this page. The key tables stay: they are the program's.
void ReleaseSharedPageObjects(CViewCutPage* page);

// The instruments' block file of the user data (Setting/StockToBlock.ini).
std::string StockToBlockPath();

// The data-request switch under its page-opening name (host/RequestSwitch.h).
void SetRequestTarget(int value);
int GetRequestTarget();
