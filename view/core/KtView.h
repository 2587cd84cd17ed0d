// The interface every analysis view carries beside its window class: its current code record,
// chart period, code list for paging, pane containers and what chart objects ask of their view.
#pragma once

#include "common/instruments/CodeInfo.h"
#include "common/instruments/MarketWord.h"
#include "formula/data/FormulaParamInfo.h"
#include "host/CommandIds.h"
#include "host/PageKinds.h"
#include "host/PaneHost.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Color.h"
#include "platform/paint/Geometry.h"
#include "platform/ui/Messages.h"
#include "view/core/DrawingActions.h"
#include "view/core/KeyManager.h"
#include "view/core/LinkedViewData.h"
#include "view/core/PageOpeners.h"
#include "view/core/PaneMaker.h"
#include "view/core/ViewModes.h"
#include "view/core/ViewObjectRects.h"
#include "view/core/ViewPanes.h"
#include "view/core/ViewToolState.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct StockUserInfo;
struct PageNotification;
class CKtBase;
class CKtDrawObj;
struct ReqCodeParam;
class CKtBaseMainFrame;
class COstCoolTab;
struct TechUnionItem;
namespace plat {
class Archive;
class Dc;
class Menu;
class Window;
} // namespace plat

class CKtView : public PaneHost {
public:
    CKtView();
    ~CKtView() override;
    CKtView(const CKtView&) = delete;
    CKtView& operator=(const CKtView&) = delete;

    // --- lifetime and state ---
    // Frees everything the view owns: created-object records, panes, data block, right-hand
    // manager, code list, object rectangles. Linked members are left alone.
    virtual void ReleaseDrawObjects();

    // --- coordinates, selection ---
    void LPtoDPPoint(plat::Point* pt) override {}
    void LPtoDPRect(plat::Rect* rc) override {}
    void DPtoLPRect(plat::Rect* rc) override {}
    void DPtoLPPoint(plat::Point* pt) override {}
    void OnPaneEvent(int a, int b, int c, int d) override {}
    // The view's right-hand window of the id (made on first use where the view keeps one); a given
    // window is passed on to it. None in views without right-hand windows.
    plat::Window* GetRightWindow(int id, plat::Window* window) override { return nullptr; }
    void SelectObject(CKtDrawObj* object, bool add) override {}
    virtual void SelectObjectsInRect(plat::Rect rect, bool add) {}
    virtual void DeselectObject(CKtDrawObj* object) {}
    bool IsObjectSelected(CKtDrawObj* object) override { return false; }

    // --- code record and period ---
    // The record a view keeps as its current code; a quote table's request record too.
    using CurrentCodeRecord = formula::FormulaParamInfo;
    // The record in its page-file form (the page file's version decides the layout); false on a
    // short or failed archive.
    static bool SerializeCodeRecord(plat::Archive& ar, CurrentCodeRecord& record);
    void SetCurrentCode(const formula::FormulaParamInfo* record) override;
    formula::FormulaParamInfo* GetCurrentCode() override { return &m_currentCode; }
    virtual formula::FormulaParamInfo* GetCurrentCodeInfo();
    // Keeps the mode word's high byte with low byte 3 (exactly 1 in the special state); gives
    // the old period word AND 0xFF00.
    int SetPeriod(int period) override;
    int GetPeriod() const override { return int(std::uint32_t(m_currentCode.second) & 0xFF); }
    // Key 'p' edits a GannSquareParams record, 'q' a GannHexagonParams one, in their dialogs
    // with the view as parent; 1 after OK.
    int EditGannParams(int key, void* record) override { return 0; }

    // --- what the window class supplies ---
    // The drawing rectangle: the client area less the top bar, in logical units.
    void GetViewRect(plat::Rect* rc) override {}
    void SetScrollSizes(int mode, int cx, int cy) override {}
    // Invalidates an object's rectangle (a chart object); null means the current pane.
    void InvalidateObject(void* object) override {}
    void PrepareDC(plat::Dc* dc, int flag) override {}
    // Shows the right-hand view's tab bar for the stock pane types; nothing without a bar.
    void ShowTabBar(bool show) override {}

    // --- drawing objects (not owned) ---
    void AddDrawObject(CKtDrawObj* object) override;
    int RemoveDrawObject(CKtDrawObj* object) override;
    void RemoveAllDrawObjects() override;
    std::vector<CKtDrawObj*>* GetDrawObjectList() override { return &m_drawObjects; }
    std::vector<CKtDrawObj*>* GetSelectedObjectList() { return &m_selectedObjects; }
    virtual bool IsEmbeddedView() { return false; }
    virtual void* GetViewDocument() { return nullptr; }
    plat::WindowId GetViewHwnd() override { return 0; }
    plat::Window* GetViewWnd() override { return nullptr; }
    int TrackPopup(const void* source, int x, int y, plat::Menu* menu, plat::Window* owner,
        int flags = 0, void* extra = nullptr) override
    {
        return 0;
    }
    virtual void* GetDrawRect() { return nullptr; }
    // The rectangles of the owner window that figures reserve for hosted windows, by the
    // figure's object id.
    void SetChildRect(std::int32_t id, const plat::Rect& rect) override { m_rects.SetChild(id, rect); }
    void RemoveChildRect(std::int32_t id) override { m_rects.RemoveChild(id); }
    // The rectangles kept for hosted windows and drawn objects.
    ViewObjectRects& ObjectRects() { return m_rects; }

    // --- code list ---
    std::vector<StockUserInfo*>* GetCodeList() override;
    int SetCodeList(
        const formula::FormulaParamInfo* record, std::vector<StockUserInfo*>* source, int index) override;
    StockUserInfo* StepCode(StockUserInfo* current, int next) override;
    int GetCurrentIndex() const { return m_nCurrentIndex; }

    void EraseRect(plat::Dc* dc, plat::Rect rect) override;
    virtual void RefreshLinkedPanes() {}
    virtual bool IsOwnerPageValid() { return false; }
    virtual void ShowCrossCursor(bool show);
    void MoveCrossCursor(int value) override;
    void OnDataNotify(int a, int b, int c, int d, int e) override {}
    virtual void RecalcLayout(int flag) {}
    virtual bool IsRightView() { return false; }
    virtual bool IsReportView() { return false; }
    bool IsSpecialState() override
    {
        return TestState(kViewStyleSpecial) || TestStateEx(kViewStyleSpecialEx);
    }
    virtual int TestPageFlags(int mask) { return 0; }
    void OnObjectNotify(int value) override {}
    // The object of the view with the id (0: the current pane); null when none.
    CKtDrawObj* FindObjectById(std::int32_t id) override;
    // Whether a page draws its label buttons inside the plot; false unless a view says so.
    bool UseBarLayout() override { return false; }
    CKtDrawObj* RouteRightPaneCommand(std::uint32_t id) override { return nullptr; }
    int TestState(int mask) override { return TestViewStyle(mask); }
    int TestStateEx(int mask) override { return TestViewStyle(mask); }
    virtual int NotifyLinkedPages(std::uint32_t code, int* count) { return 0; }
    // Pages talk to their panes, button bars and panels through this (kind, record by kind).
    int DispatchPageMessage(int kind, void* record) override { return 0; }
    // A notification between linked pages (a PageNotification); 1 when the view took it.
    virtual int OnNotifyData(int mode, const PageNotification* notification) { return 0; }
    void RestartPageTimer(int which) override {}
    // Takes the other view's own panes as linked panes, its created-object records and data block.
    virtual bool AttachDataBlock(CKtView* other);
    virtual bool OnPaneCreated(CKtDrawObj* pane, StockUserInfo* stock, int value)
    {
        return IsViewMode(1);
    }

    // --- created-object records and the data block ---
    // Removes the current pane's record, freeing the pane it owns.
    virtual bool FreeMainFigureInfo(int value);
    LinkedViewData& LinkedData() { return m_linkedData; }

    // --- view kind and mode ---
    // With null the stored kind; else the kind the record's kind code asks for.
    int GetViewKind(const formula::FormulaParamInfo* record = nullptr) const override;
    void SetViewKind(int kind) override { m_nViewKind = kind; }
    bool IsViewKind(int kind) const override { return GetViewKind(nullptr) == kind; }
    bool IsViewMode(int mode) const override { return m_modes.Mode() == mode; }
    // The back action: rebuilds the view for the record before the current pane's.
    virtual bool RefreshData(int flag);
    virtual void OnInitialUpdateHook() {}
    // After the objects of a new kind are built: the page's tab strip of that kind, made,
    // filled and shown or hidden; null when the view has none.
    virtual COstCoolTab* UpdateTabStrip() { return nullptr; }
    // Whether the view follows the frame's active page (the right-hand panel does).
    virtual bool FollowsActivePage() { return false; }
    // Forgets the object lists and the current pane (nothing is deleted).
    virtual void ResetObjects(int flag);
    virtual void ReleaseHostedWindow(int flag) {}

    // --- the current instrument ---
    StockUserInfo* GetCurrentStock(int flag = 0, int ignored = 0) override;
    void SetCurrentStock(const StockUserInfo* stock) override;
    virtual int AddRequestCode(std::vector<StockUserInfo*>* codes, int value);
    virtual StockUserInfo* GetHostedGridStock() { return nullptr; }
    CKtDrawObj* GetMainFigure() override { return m_panes.RightManager(); }
    CKtDrawObj* GetSubFigure() override { return m_pCurrentPane; }
    CKtDrawObj* GetTrendPane(int kind) override;
    void RecalcPageLayout(plat::Rect rect, int flag) override {}
    virtual void RedrawContent() {}

    // --- requests ---
    // The current pane's request; null and *outLength 0 without a pane.
    virtual std::uint8_t* BuildRequest(StockUserInfo** stock, std::uint8_t serial, int* outLength,
        int type, int reserved, std::vector<std::uint8_t*>* buffers,
        std::vector<std::uint16_t>* lengths);
    virtual int BuildSubPageRequests(StockUserInfo** stock, std::uint8_t serial, int* outLength,
        int type, int reserved, std::vector<std::uint8_t*>* buffers,
        std::vector<std::uint16_t>* lengths)
    {
        return 0;
    }
    virtual int CollectRequestCodes(std::vector<StockUserInfo*>* codes);
    // Appends the information-path request of the instrument for the page kind (105, 96, 80, 130).
    virtual void BuildInfoPathRequest(StockUserInfo** stock, int a, int ignored, int pageKind,
        std::vector<std::vector<std::uint8_t>>* requests, std::vector<std::int16_t>* lengths);
    virtual bool HasHostedTable() { return false; }

    // --- split mode and pane tests ---
    // The split mode, mode word and index field.
    ViewModes& Modes() { return m_modes; }
    const ViewModes& Modes() const { return m_modes; }
    virtual bool IsChartRecord(const formula::FormulaParamInfo* record);
    virtual bool IsKindPane(const CKtDrawObj* pane, int unused);
    virtual bool IsMainFigureOf(const CKtDrawObj* a, const CKtDrawObj* b, const CKtDrawObj* c);
    CKtView* GetLinkedView() override { return nullptr; }
    CKtView* GetPeerView() override { return nullptr; }
    bool IsPageActive() override { return false; }
    virtual CKtView* GetOwnerView() { return nullptr; }
    int LoadIndicatorGroup(const std::string& key,
        std::vector<std::unique_ptr<TechUnionItem>>* items, const std::string& section,
        const std::string& file) override
    {
        return 0;
    }

    // --- view style ---
    int TestViewStyle(int mask) const override { return mask & m_dwViewStyle; }
    virtual void AddViewStyle(int bits, bool redraw);
    virtual void RemoveViewStyle(int bits, bool redraw);
    void SetViewStyle(int style) { m_dwViewStyle = style; }
    bool TestFigureStyle(int mask) override;
    void SetObjectsFlag(int bits, bool currentOnly) override;
    void ClearObjectsFlag(int bits, bool currentOnly) override;

    // --- the pane factory: the record's kind normalised for its instrument, the view kind set,
    // the pane of that kind reused or made and made current; always 0 ---
    int CreateViewObjects(const formula::FormulaParamInfo* record, int create,
        int notifyFrame, int extra, int forceIntraday) override;
    virtual bool CreateTechPanes(StockUserInfo* stock, int flag);
    // Makes or takes the pane of a kind for the view.
    PaneMaker& MakePane() { return m_paneMaker; }
    virtual bool SetCurrentStockByIndex(int indexId);

    // --- drawing actions on the current pane ---
    DrawingActions& Drawings() { return m_drawings; }
    // The settings sheets of drawn lines; a trading-window record answers its placement's address.
    std::intptr_t EditDrawLineProperty(
        int* option1, int* option2, std::span<const DrawLineRequest> records) override
    {
        return 0;
    }
    std::intptr_t EditAllDrawLines(std::span<const DrawLineRequest> records) override { return 0; }

    // --- page file, titles and the rest ---
    // A presence byte, then the current pane's own record (read only when the view has a pane).
    virtual void SerializePageData(plat::Archive& ar);
    // The inner-view data of a page file: none for a view that serves as a document page.
    virtual void SerializeSubView(plat::Archive& ar) {}
    std::string GetTitleText() override { return {}; }
    virtual void SetViewRect(plat::Rect rect);
    virtual bool SetTabTextFor(const std::string& text, plat::Window* window) { return false; }
    virtual COstCoolTab* ShowTabStrip(int flags, COstCoolTab* strip) { return nullptr; }
    virtual void LayoutTopBar() {}
    virtual void CreateTitleBar() {}
    bool IsInMultiViewFrame() override { return false; }
    virtual bool IsMultiView() { return false; }
    const void* GetTradingHours(std::uint16_t market, std::uint32_t packedDate) override
    {
        return nullptr;
    }

    // --- non-virtual members ---
    int GetCurrentTool() const override { return m_tools.Tool(); }
    void SetCurrentTool(int tool) override { m_tools.SetTool(tool); }
    bool IsLastMouseMessage(std::uint32_t message) const override { return m_tools.IsLastMouseMessage(message); }
    // The drawing-tool state: tool, tool mode, last mouse message, rubber band, cross cursor.
    ViewToolState& Tools() { return m_tools; }
    void FreeCodeList() override;
    void SetStockManager(CKtBaseMainFrame* manager) { m_pStockManager = manager; }
    CKtBaseMainFrame* GetStockManager() const override { return m_pStockManager; }
    plat::Color GetBackgroundColor() const;
    plat::Bitmap* GetMemBitmap() { return &m_memBitmap; }
    // Repaints the rectangle of the view's window from the memory bitmap.
    void PaintRectFromMemory(plat::Rect rect) override;
    void SetToolMode(int mode) override { m_tools.SetMode(mode); }

    // The pane of a kind: the own one, else the linked one.
    CKtDrawObj* GetPane(ViewPane which) const override;
    CKtDrawObj* GetRightManager() const override { return m_panes.RightManager(); }
    // The panes the view owns by kind, and those of a linked view it shows.
    ViewPanes& Panes() { return m_panes; }
    const ViewPanes& Panes() const { return m_panes; }
    CKtDrawObj* GetCurrentPane() const override { return m_pCurrentPane; }
    void SetCurrentPane(CKtDrawObj* pane) { m_pCurrentPane = pane; }
    plat::Rect GetViewRectStored() const { return m_rcView; }

protected:
    formula::FormulaParamInfo m_currentCode;
    std::vector<CKtDrawObj*> m_drawObjects;
    std::vector<CKtDrawObj*> m_selectedObjects;
    std::unique_ptr<std::vector<StockUserInfo*>> m_pCodeList;
    std::int16_t m_nCurrentIndex = -1;
    ViewObjectRects m_rects;
    LinkedViewData m_linkedData;
    int m_nViewKind = kViewKindNone;
    ViewModes m_modes;
    CKtDrawObj* m_pCurrentPane = nullptr;
    ViewPanes m_panes{[this](const CKtDrawObj* pane) { ForgetPane(pane); }};
    int m_dwViewStyle = kViewStyleInitial;
    plat::Rect m_rcView;
    CKtBaseMainFrame* m_pStockManager = nullptr;
    plat::Bitmap m_memBitmap;
    plat::Rect m_rcMemBitmap;
    ViewToolState m_tools;
    DrawingActions m_drawings{*this};
    PaneMaker m_paneMaker{*this};

private:
    // Takes a pane that is going out of the object lists and the current pane.
    void ForgetPane(const CKtDrawObj* pane);
    void ChangeObjectsFlag(int bits, bool currentOnly, bool set);

    // The view options the chart figures ask for; only the multi-chart view has any.
public:
    bool TestViewOption(std::uint32_t option) const override { return false; }

    // The view record of a page file: view kind, split mode and the current code record; a
    // record that cannot be read whole leaves the view as it was.
    virtual void SerializeView(plat::Archive& ar);
    // The codes the page's main figure asks the server to push (the frame's subscription); the count added.
public:
    virtual int CollectReqCodeParams(std::vector<ReqCodeParam>* params) { return 0; }

    // What the figures' drawing tools and drag tracker ask of their view.
public:
    // A request of a drawing tool (30159 with the figure: the list of its drawing objects); 0
    // when the view has nothing for it.
    int HandleRequest(std::uint32_t command, void* record) override
    {
        // The list of a figure's drawings is the page's dialog.
        return command == kDispatchDrawingList ? DispatchPageMessage(int(command), record) : 0;
    }
    // The strip a rubber band selected on a figure, in logical units.
    void SetSelectionRect(const plat::Rect& rect) override { m_tools.SetSelectionRect(rect); }
    // The style bits of the view's current page (its chart object's style word).
    int TestPageStyle(int mask) override { return TestFigureStyle(mask); }
    void SetPageStyle(int bits) override { SetObjectsFlag(bits, true); }
    // The page's own request, sent through the current child frame (ranking views, tree page).
public:
    void RequestPageData() override {}
    // What the intraday page tells and asks its view; harmless in the base view.
public:
    // The view's containers up to the frame are active.
    bool IsViewActive() override { return IsPageActive(); }
    void OnStockChanged(const StockUserInfo* stock) override {}
    // The market's bourse of the instrument the page loads.
    void SetCurrentBourse(int bourse) override {}
    // The market an intraday chart shows; only a page watches its trading day.
    void SetMarketWord(std::uint16_t market) override {}
    // Passes the instrument to the linked page's main object.
    void SetLinkedStock(const StockUserInfo* stock) override {}
    // The object of the linked container whose replies an embedded view takes; none here.
    const CKtBase* GetLinkedContainerObject() override { return nullptr; }
    // The outer view of a contained view, else the view itself.
    CKtView* GetOuterView() override { return this; }
    // 0 in the page view: the pages ask their own data.
    bool IsDataFromView() override { return false; }
    void RequestViewData() override {}
    // An answer was dated after the market's trading date.
    void CheckTradingDayEnd() override {}
    // Appends the requests of the objects of the linked panes; 0.
    int CollectLinkedRequests(std::uint8_t serial, std::vector<std::uint8_t*>* buffers,
        std::vector<std::uint16_t>* lengths) override { return 0; }
    // The info-index request of the path kind ("%s分时资讯路径" for 96) onto the arrays.
    void GetInfoPath(StockUserInfo* stock, std::uint8_t serial, int pathKind,
        std::vector<std::vector<std::uint8_t>>* requests, std::vector<std::int16_t>* lengths) override
    {
        BuildInfoPathRequest(&stock, serial, 0, pathKind, requests, lengths);
    }
    // What the frame's drag and page requests ask of a view: the multi-chart mode and opening
    // a code record in a page kind.
public:
    // Mask test of the multi-chart mode; false in every view but the multi-chart page.
    virtual bool TestMultiMode(int mask) { return false; }
    // What the view opens for the records that show a table, a report or another page; a view
    // that is no page opens none of them.
    virtual PageOpeners& Openers();
    // Shows the record in the page kind of the view type (0: the report page); 1 when taken.
    virtual int OpenCodeInPage(const formula::FormulaParamInfo* record, int viewType, int flag)
    {
        if (!record) return 0;
        SetCurrentCode(record);
        return 1;
    }
    // What the intraday page's drawing and title ask of its view; false in the base view.
public:
    // The view is one of several views of a split frame.
    bool IsInSplitFrame() override { return false; }
    // The view is a pane of a container view.
    bool IsContainerPane() override { return false; }
    // The view is the current view of its frame.
    bool IsCurrentView() override { return false; }
};

// True while the back action rebuilds a page from its history: a page coming back asks none of
// the questions it asked when it was first opened.
bool IsPageComingBack();
// Marks the rebuild of a page by the back action for its lifetime.
class PageComingBack {
public:
    PageComingBack();
    ~PageComingBack();
    PageComingBack(const PageComingBack&) = delete;
    PageComingBack& operator=(const PageComingBack&) = delete;
};
