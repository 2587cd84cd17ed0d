// The MDI child frame that hosts every page: its life, the frame map by page name, its message
// map, and the view, focus and code queries the rest of the program asks of it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/comm/CommDataManager.h"
#include "frame/commands/FrameCommandStates.h"
#include "frame/commands/FrameCommands.h"
#include "frame/download/FrameDownloads.h"
#include "frame/info/FrameInfoLinks.h"
#include "frame/requests/FrameOuterRequests.h"
#include "frame/session/FrameAnswers.h"
#include "frame/session/FrameSession.h"
#include "common/comm/CommLibraryAbi.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "host/KeyLookup.h"
#include "host/CommandIds.h"
#include "host/Messages.h"
#include "platform/frame/MdiChild.h"
#include "platform/frame/View.h"
#include "view/PageFrame.h"
#include "view/pagefile/PageRecord.h"

class CKtSplitterWnd;
class CViewCutPage;
struct CommConnectInfo;
namespace plat {
class ControlBar;
class Menu;
class View;
}
namespace formula {
class CExpression;
struct DragDataInfo;
}

class CKtChildFrame : public plat::MdiChild, public CKtBaseMainFrame, public CCommDataNotify, public PageFrame {
    // The tests read and set what the frame keeps beside its interface through it.
    friend struct ChildFrameProbe;
    // The frame's collaborators work on what it keeps.
    friend class FrameCommands;
    friend class FrameCommandStates;
    friend class FrameDownloads;
    friend class FrameOuterRequests;
    friend class FrameInfoLinks;
    friend class FrameSession;
    friend class FrameAnswers;
public:
    plat::Window* AsWindow() override { return this; }
    StockUserInfo* EnumerateCodes(const FormulaParamInfo* request, int* count, std::vector<StockUserInfo*>* out,
                                  int* position) override
    {
        return CKtBaseMainFrame::EnumerateCodes(request, count, out, position);
    }
    StockUserInfo* GetNextStock(const char* code, int market, int flags) override
    {
        return CKtBaseMainFrame::GetNextStock(code, market, flags);
    }
    StockUserInfo* GetPrevStock(const char* code, int market, int flags) override
    {
        return CKtBaseMainFrame::GetPrevStock(code, market, flags);
    }
    CKtChildFrame();
    ~CKtChildFrame() override;

    // The frame's active view when it is a page view, else null.
    CViewCutPage* GetActivePage() const override;
    // The page (the active one when null) re-creates its pane view of its own kind; 0 when
    // there is no page.
    int ActivatePage(plat::Window* page, int flag) override;
    // The remembered focus view when it still exists, else null.
    plat::Window* GetFocusView() const override;
    // Remembers the view (the one before goes to the history) and makes it the active view;
    // the number of split views of a split-view page, else 0 (-1: the view is gone).
    int SetFocusView(plat::Window* view) override;
    // Moves the focus view to the given view and activates it.
    bool SwitchFocusView(plat::Window* view);
    // A confirmed keyboard lookup: offered to the active page; when the page answers 4096
    // (another market kind) a page of the record's instrument is opened. The page's answer.
    int DispatchLookupResult(int kind, const formula::DragDataInfo* record);

    // --- what the main frame routes to the frame ---
    // The view made when the frame's client was created, null before.
    plat::Window* GetFirstView() const { return plat::Window::fromId(m_firstView); }
    void SetFirstView(plat::Window* view) { m_firstView = view ? view->id() : 0; }
    // "Compile Data": the formula library's requests (bodies in frame/requests/).
    virtual std::intptr_t OnCompileData(std::uintptr_t wParam, std::intptr_t lParam);
    virtual int Login(int kind);
    virtual int Logout(int kind);
    // Opens the saved layout of the name (an empty name asks for one); null when it cannot.
    virtual CKtChildFrame* OpenLayout(const std::string& name, int flag);
    // The frame's title text, and the sub-title the window list shows.
    const std::string& GetFrameTitle() const { return m_strFrameTitle; }
    void SetFrameTitle(const std::string& title) override { m_strFrameTitle = title; }
    void SetSubTitle(const std::string& text) { m_strSubTitle = text; }


protected:
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    plat::WindowId m_firstView = 0;
    std::string m_lastLayout;
    std::string m_strFrameTitle;
    std::string m_strSubTitle;
    plat::WindowId m_focusView = 0;
    std::vector<std::uint32_t> m_receivedCommands;

    // Formulas dropped on the frame ("Compile Drag Data" with 0x1002, in-process pointers).
public:
protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    // The market types' commands (the XP market-type button's menu) are the frame's.
    bool onUpdateCommand(plat::CmdUi& ui) override;
private:
    std::vector<formula::CExpression*> m_droppedFormulas;
    // What the splitters ask of the frame: activation, the page attributes and page focus moves.
public:
    // Makes the view the frame's active view when it is a view of the frame.
    bool ActivateView(plat::Window* view, bool notify) override;
    // The frame's main (parent) frame window.
    plat::Window* GetMainFrame() const override;
    // Moves the focus to the page (null: the active view) when it is a page view; 0 otherwise.
    int SwitchFocusPage(plat::Window* page, bool notify);
    // The page attributes "不允许改变窗口大小" (resizing refused) and "自动缩放" (default 1).
    bool CanResizeWindow() const override { return m_bCanResizeWindow; }
    bool IsAutoScalePage() const { return m_bAutoScalePage; }

private:
    bool m_bCanResizeWindow = true;
    bool m_bAutoScalePage = true;
    std::vector<plat::WindowId> m_switchedPages;
    // The refresh after a colour, font or option change (the settings controls call it).
public:
    // Repaints every child frame with its views; called on one frame for all of them.
    int RefreshAllFrames();
    // The page attributes of the frame's page, and the code lists rebuilt after a page opened
    // or came back.
public:
    PageRecord& GetPageRecord() { return m_pageRecord; }
    // Rebuilds the frame's code lists after a page file was read (counted).
    void RefreshCodeLists() override;

private:
    PageRecord m_pageRecord;
    int m_nCodeListRefreshes = 0;
    // The frame's dialog bars by bar type (the bars' windows own them).
public:
    std::map<std::uint16_t, plat::ControlBar*>& GetBarMap() { return m_mapBars; }
private:
    std::map<std::uint16_t, plat::ControlBar*> m_mapBars;
    // Data answers and communication activity as far as the status window shows them.
public:
    // An answer of the quote server: 0x0A02 fills the index strip while the status window
    // exists. The records used, -1 for an answer it does not take.
    virtual int OnDataAnswer(const std::uint8_t* answer, std::size_t length);
    // Passes the activity value (-1, 0, 1 and others) to the status window.
    void ReportCommActivity(float activity);

    // The page the frame shows (its record, view type and state) and the web-account logout.
public:
    // Copies the page record into the frame before its window exists; with registerName the
    // frame is found by the page name from then on.
    void SetPageRecord(const PageRecord& record, bool registerName = true) override;
    const PageRecord& GetPageRecord() const override { return m_pageRecord; }
    // Whether the frame map holds this frame under its page name.
    bool IsNameRegistered() const;
    // The view type the frame was opened for (the template's).
    void SetViewType(std::uint16_t viewType) { m_wViewType = viewType; }
    bool IsViewType(std::uint16_t viewType) const { return m_wViewType == viewType; }
    // The frame state word; bit 1 marks the frame as switching while another page activates.
    static constexpr std::uint32_t kStateSwitching = 0x2;
    void SetFrameStateBits(std::uint32_t bits, bool on)
    {
        m_dwFrameState = on ? (m_dwFrameState | bits) : (m_dwFrameState & ~bits);
    }
    // The step after the frame's document opened (once per process it starts the session).
    virtual void OnPageOpened();
    // Logs the web account out.
    virtual void EndWebLogin();

private:
    std::uint16_t m_wViewType = 0;
    std::uint32_t m_dwFrameState = 0;
    int m_nPageOpened = 0;

    // The download messages (their work is Downloads(), in frame/download/).
public:
    // "OST_DOWNLOADDATA_MSG": progress notices, data tasks, notices, the upgrade check.
    virtual plat::LParam OnDownloadDataMessage(plat::WParam w, plat::LParam l);
    // "DOWNLOAD_KT_MESSAGE": reloads after downloads, packed downloads, downloaded formulas.
    virtual plat::LParam OnDownloadMessage(plat::WParam w, plat::LParam l);
    // --- the frame's spine: creation, timers, close, the message map, the slots of its own
    // table and of the provider's, and the view, focus and split queries ---
public:
    // The frame's own slots, in table order (bodies of later parts answer their default).
    virtual plat::LParam OnCompileUpdateData(plat::WParam w, plat::LParam l);
    virtual plat::LParam OnCompileDragData(plat::WParam w, plat::LParam l);
    virtual plat::LParam HandleInfoRequest(std::uint32_t kind, void* record);
    virtual plat::LParam OnWindowDataExchange(plat::WParam w, plat::LParam l);
    // "OST_GET_OSTMAIN": wParam is the message's id plus a request number; any other wParam
    // answers the provider.
    virtual plat::LParam OnMainRequest(plat::WParam w, plat::LParam l);
    virtual void OnFilePrintPreview();
    virtual void OnFilePrint();
    // Rows h / r (minimum 100); column 0 the width less 200 (minimum 300), further columns 200.
    virtual void RecalcSplitLayout();
    virtual int InvalidateAllPages();
    virtual int RefreshActivePage();
    virtual void PrepareDestroy() {}
    // Opens a code or a page in the frame's multi-chart page (command 0: the web page).
    virtual bool DoCodeRequest(const int* command, const FormulaParamInfo* code, const std::string& layout,
                               DragDataInfo* drag);
    virtual plat::LParam OnCommData(plat::WParam w, plat::LParam l);
    virtual int PostInfoRequest(void* buffer, int length);
    virtual void ApplyFrameMenus(int flag) {}
    // The active page's current stock (remembered), the last known one without a page.
    const StockUserInfo* GetCurrentCode() override;
    virtual int IsSplitPageFrame() { return 0; }

    // The main menu's commands 29794-30294 and the info menu's items (the other ranges of the
    // message map and their states are Commands() and CommandStates()).
    virtual bool OnMenuCommandRange(std::uint32_t id);
    virtual bool OnInfoMenuCommand(std::uint32_t id);
    FrameCommands& Commands() { return m_commands; }
    FrameCommandStates& CommandStates() { return m_commandStates; }
    // Downloads and data tasks, the requests of other windows and programs, the info links, the
    // session with the quote servers and the answers no view takes.
    FrameDownloads& Downloads() { return m_downloads; }
    FrameOuterRequests& OuterRequests() { return m_outerRequests; }
    FrameInfoLinks& InfoLinks() { return m_infoLinks; }
    FrameSession& Session() { return m_session; }
    FrameAnswers& Answers() { return m_answers; }

    // The provider slots the frame fills.
    std::string GetProviderText() override { return std::string(); }
    int RebuildPageView(plat::Window* view, int kind) override;
    CKtView* GetActiveKtView() override;
    const FormulaParamInfo* GetActiveViewCode() override;
    plat::WindowId GetFrameWnd() override { return id(); }
    CKtChildFrame* GetChildFrame() override { return this; }
    // Nothing reads a count of page changes.
    void AddPageCounter(int n) override {}

    // Page attributes: the record copied in, registered under its page name with the flag.
    void SetPageAttributes(const PageRecord* record, bool registerName);

    // Views, pages and focus.
    plat::Window* GetActiveViewEx() const override;
    CViewCutPage* GetCurrentPage() const override;
    plat::View* GetMainView() const;
    // The view a quote page's frame makes itself (not owned).
    void SetPageView(plat::View* view) { m_pageView = view ? view->id() : 0; }
    void SetMainView(plat::View* view, bool replace);
    void AddSplitView(plat::View* view) override;
    plat::View* FindSplitViewOfActiveView() const;
    CViewCutPage* GetRightBarPage() const;
    plat::Window* GetFirstPane() const;
    bool IsChildWindow(const plat::Window* window) const;
    void RestoreFocus();
    // An MDI child behind the active one.
    bool IsCoveredChild() const;
    // 0 hides, 1 shows and 2 applies again the splitter's second column; the bar's answer or 0.
    int ToggleSplitSide(int side, int argument);
    // The search page's two-pane splitter (the frame owns it).
    void SetSplitter(std::unique_ptr<CKtSplitterWnd> splitter);
    CKtSplitterWnd* GetSplitter() const { return m_pSplitter.get(); }
    int GetViewTypeId() const override { return m_nViewType; }
    // The frame of split-view pages.
    bool IsSplitViewFrame() const override;
    // Detail tables keep several column sets here: the multi-view frame, a frame without a
    // page type, and a split-view frame whose page belongs to a group.
    bool IsWideDetailFrame() const;
    // The history frames answer true.
    virtual bool IsHistoryFrame() const { return false; }
    void SetViewTypeId(int viewType) { m_nViewType = viewType; }
    // The frame's timer ids: its handle (the start timer) and handle + 1 (the close timer).
    std::uint32_t GetFrameTimerId() const { return m_hFrame; }

    // The client view of the page's class, kept as the frame's first view (none for no class).
    plat::View* onCreateClient(const std::string& viewClass, plat::Document* doc) override;

protected:
    int onCreate() override;
    void onDestroy() override;
    void onClose() override;
    void onTimer(std::uint32_t timerId) override;
    void onChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override;
    void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
    bool onEraseBkgnd(plat::Dc& dc) override { return true; }
    bool onSetText(const std::string& text) override { return false; }

private:
    // Runs once per process: the shared tables, the local store, the market connections.
    int InitFirstFrame();
    void CheckPrompt();
    void OnPromptFetched(plat::WParam ok);
    void FocusShownView();
    plat::LParam OnAllMsgData(plat::WParam w, plat::LParam l);
    void OnContextHelp();
    void ApplySplitSide(int side);

    std::uint32_t m_hFrame = 0;
    plat::WindowId m_mainView = 0;
    plat::WindowId m_pageView = 0;
    std::vector<plat::WindowId> m_splitViews;
    std::unique_ptr<CKtSplitterWnd> m_pSplitter;
    int m_nSplitSide = -1;
    int m_nViewType = -1;
    std::vector<plat::WindowId> m_arFocusHistory;
    const StockUserInfo* m_pCurrentCode = nullptr;
    FormulaParamInfo m_activeViewCode;
    bool m_bPromptFetching = false;

    // The session with the quote servers: connection events (the data events and the login are
    // Session(), in frame/session/).
public:
    plat::LParam OnQuoteEvent(plat::WParam w, plat::LParam l) override;
    plat::LParam OnInfoEvent(plat::WParam w, plat::LParam l) override { return 1; }
    // With an event record: whether it came from the local store; without: whether the stock
    // connection exists and has no session.
    int IsLocalData(void* record) override;

    // The frame's pages: the main page and the page array that pages join when they are made.
public:
    // replaceMain forgets the main page first; the page becomes the main page when there is
    // none and joins the array once.
    void AddPage(CViewCutPage* page, bool replaceMain) override;
    // A page that goes leaves the array (and the main page slot).
    void RemovePage(const CViewCutPage* page) override;
    std::vector<CViewCutPage*>* GetSplitViews() override { return &m_arPages; }
    // Forgets the active page (the focus view).
    void ClearActivePage(int value) override;
    bool IsActivePage(const CViewCutPage* page) const override;

private:
    std::vector<CViewCutPage*> m_arPages;
    CViewCutPage* m_pMainPage = nullptr;

    // The main menu's commands 29794-30294, their states and the style templates (bodies in
    // frame/commands/).
public:
    plat::View* GetHtmlView() const;

private:
    // Every command the frame's dispatch takes has a handler, so its items stay enabled by
    // default; other ids go on along the route.
    bool hasCommandHandler(std::uint32_t id) override;
    // Runs the command (run) or only tells whether the frame takes it.
    bool DispatchCommand(std::uint32_t id, bool run);
    plat::WindowId m_htmlView = 0;
    FrameCommands m_commands{*this};
    FrameCommandStates m_commandStates{*this};
    FrameDownloads m_downloads{*this};
    FrameOuterRequests m_outerRequests{*this};
    FrameInfoLinks m_infoLinks{*this};
    FrameSession m_session{*this};
    FrameAnswers m_answers{*this};

    // The pages' code lists, the code subscription and the quick numbers.
public:
    int BuildPageCodes(std::vector<StockUserInfo*>* codes, int kind, PagePacketList* packets,
                       std::vector<std::uint16_t>* lengths) override;
    int RebuildPageCodes(std::vector<StockUserInfo*>* codes, int kind, PagePacketList* packets,
                         std::vector<std::uint16_t>* lengths) override;
    int BuildPageCodeParams(int unused, PagePacketList* packets, std::vector<std::uint16_t>* lengths) override;
    // The split views of a split-view page, in order (those still alive).
    std::vector<CKtView*> GetSplitPageViews() const override;

    // The services of the menu commands around downloads.
public:
    // Before a data download: the intraday figures let go of their multi-day histories.
    virtual void ReleaseTrendFiles();
    // After a data download: the active page takes its current stock again.
    virtual void ReloadAfterDownload();

private:
    int CollectPageCodes(std::vector<StockUserInfo*>* codes, int kind, PagePacketList* packets,
                         std::vector<std::uint16_t>* lengths, bool rebuild);

    // The pane view of the active page and the right-hand panel (bodies in KtChildFramePaneView.cpp).
public:
    // The page (the active view when null) shows its pane view for its own view kind; 0 for no page.
    int UpdatePaneView(plat::Window* view, int notRead) override;
    // Mode 0 hides, 1 shows, 2 keeps: through the right-hand tool bar, else the frame's splitter.
    int ShowRightPanel(int mode, int viewKind) override;
    // Whether the right information panel is shown now; with neither bar nor side pane, the
    // option the user last chose.
    bool IsRightPanelShown();
    // The right-hand tool bar (control bar 4096), null when the frame has none.
    class CDlgToolBarBase* GetRightToolBar();
    bool IsRightToolBarShown() const override;
    bool RightToolBarFollows(int mode, int viewKind, const StockUserInfo* stock, bool setMarket) override;
    // What a page asks of its frame beyond the views (see PageFrame).
    plat::Document* GetFrameDocument() override { return activeDocument(); }
    void SetFrameActiveView(plat::View* view) override { setActiveView(view); }
    void RecalcFrameLayout() override { recalcLayout(); }
    void ActivateFrameWindow() override { activate(); }
    std::string GetPageName() const override { return m_pageRecord.m_strName; }
    std::string GetTabName() const override { return m_pageRecord.m_strTabName; }
    void SaveTabName(const std::string& name) override;
    CKtBaseMainFrame* GetStockProvider() override { return this; }
    CKtChildFrame* AsChildFrame() override { return this; }
    // Layouts, design mode, the frame's tool commands and their states (bodies in frame/commands/).
public:
    // A new layout through the new-page dialog; the new frame, or null.
    CKtChildFrame* SaveLayout(std::string* nameOut, const std::string& initialName) override;
    // A system page or a layout by name for the instrument; this frame when it shows it already
    // (or for an empty name), null when nothing opened.
    CKtChildFrame* LoadLayout(const std::string& name, const CodeInfo* code) override;
    // The formula-editing entry of the charts, title buttons and day-data tools.
    int EditFormula(void* argument, int id) override;

public:
    bool IsFrameViewType(int type) const { return IsViewType(std::uint16_t(type)) || m_nViewType == type; }

    // Tool, block and help commands: the block import.
public:
    void ImportBlockFromText(const std::string& name, int ignored);

    // Linked-unit selection from a quote list: the view that had the focus last (argument unused).
    plat::Window* GetRecentView(int) const override { return GetFocusView(); }

    // A page file's placement (kept by the split-page frames only) and the information bar.
public:
    bool GetPagePlacement(FramePlacement*) const override { return false; }
    bool ApplyPagePlacement(const FramePlacement&, int) override { return false; }
    bool IsInfoBarShown() const override;
    void SetInfoBarStock(const StockUserInfo* stock, const CodeInfo* code) override;
};

// How many refreshes of all frames ran in the process (what the settings tests see).
int GetFrameRefreshCount();
// The download commands a child frame runs (the upgrade check, the version file, the server manager).
bool IsDownloadCommand(std::uint32_t id);
// The period of a period command (29844-29853 1-10, 29907-29910 11-14, 29906, 29911 and
// 29912 themselves); 0 for any other id.
int PeriodOfCommand(std::uint32_t id);
// Fills the menu with the design-mode window menu; 0 when nothing may be offered.
int BuildFrameMenu(plat::Menu* menu, CKtView* page, int force);
// The special-info request (0x0502) of a section and title, posted through the target frame.
void PostInfoSpecialRequest(CKtChildFrame* target, const std::string& section, const std::string& title,
                            const std::string& file);

// Appends the stocks of the mini window's embedded page that the list does not hold yet (code
// text, any case); nothing while no mini window shows a page.
void AddMiniWindowCodes(CKtChildFrame* frame, std::vector<StockUserInfo*>* codes);
// Appends the order-entry bar's instruments the list does not hold yet, while the bar exists
// and is visible.
void AddOrderBarCodes(std::vector<StockUserInfo*>* codes);

// --- the frame map by page name (UI thread) ---
// Registers the frame under the name unless another holds it (that one is answered); a frame
// renamed leaves its old name. Null for a null frame.
CKtChildFrame* RegisterFrameName(const std::string& pageName, CKtChildFrame* frame);
bool UnregisterFrameName(const std::string& pageName);

// The open child frame registered under the page name, or null.
CKtChildFrame* FindChildFrameByName(const std::string& pageName);

// Names of the scrolling-news file and of the welcome page, with the version name inserted.
const std::string& GetDynNewsFileName();
const std::string& GetWelcomePageName();
// "name.ext" with "_" and the version before the extension; the name itself for no version.
std::string InsertVersionName(const std::string& fileName, const std::string& version);


// The main window the program's own "Compile Data" requests go to (0 until the first frame).
plat::WindowId GetCompileDataTarget();
// The main window handle the first frame kept (0 without a main window).
plat::WindowId GetFirstFrameMainWindow();
// The local store's handle from the first frame's connect.
std::uint32_t GetLocalStoreHandle();
// Shut-down: disconnects the local store the first frame connected (its handle becomes 0).
void DisconnectLocalStore();

// What the first frame's start asks of the process: connecting the local store and opening the
// market connections. Tests install their own; null goes back to the real ones.
class FirstFrameServices {
public:
    virtual ~FirstFrameServices() = default;
    virtual int ConnectLocalStore(CommConnectInfo& block);
    virtual void SetAutoTimerFlag(int flag);
    virtual void OpenMarketConnections(plat::WindowId window);
    // Binds the formula library and opens its manager hidden; false when it cannot be bound.
    virtual bool BindFormulaLibrary(plat::WindowId mainWindow);
    // Shows a pop-up prompt.
    virtual void ShowPrompt(const std::string& url, const std::string& description);
};
void SetFirstFrameServicesForTests(FirstFrameServices* services);
// The program's application turns the first-frame start on; other users of the frames (tools,
// tests of other parts) make frames without starting a session. Installed services turn it on.
void EnableFirstFrameStart(bool on);
bool IsFirstFrameStartEnabled();
// Lets the next frame run the first-frame start again (tests).
void ResetFirstFrameForTests();

// Timers of the frame and their periods.
inline constexpr std::uint32_t kUpdateCheckTimer = 8;
inline constexpr std::uint32_t kPromptTimer = 10;
inline constexpr std::uint32_t kFrameStartTimerMs = 2000;
inline constexpr std::uint32_t kFrameCloseTimerMs = 10000;
inline constexpr std::uint32_t kUpdateCheckTimerMs = 30000;
inline constexpr std::uint32_t kPromptFirstMs = 10000;
inline constexpr std::uint32_t kPromptRepeatMs = 60000;
// Request numbers of "OST_GET_OSTMAIN".
inline constexpr int kMainRequestBind = 0;
inline constexpr int kMainRequestSessionReady = 103;
inline constexpr int kStockLoginType = 0x102;

// The "Compile Drag Data" wParam of a compiled formula (in lParam) dragged onto a child frame.
inline constexpr plat::WParam kDragCompiledFormula = 0x1002;

// The frames of the frame map in map order (the main menu's window list).
std::vector<CKtChildFrame*> GetRegisteredFrames();
