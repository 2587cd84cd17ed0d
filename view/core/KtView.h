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
#include "view/core/KeyManager.h"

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

// A pane the view created for a code record, with that record and its instrument.
struct CreatedDrawObjInfo {
    CKtDrawObj* pane = nullptr;
    formula::FormulaParamInfo record;
    StockUserInfo* stock = nullptr;    // a record of the stock table, not owned
    std::unique_ptr<CKtDrawObj> owned; // set when the record owns its pane

    CreatedDrawObjInfo();
    ~CreatedDrawObjInfo();
    bool IsOwned() const { return owned != nullptr; }
    // The record, its code refreshed from the stock record first unless it is an index.
    formula::FormulaParamInfo* GetCodeRecord();
};
using CreatedObjectArray = std::vector<std::unique_ptr<CreatedDrawObjInfo>>;

class CKtView : public CKeyManager, public PaneHost {
public:
    CKtView();
    ~CKtView() override;
    CKtView(const CKtView&) = delete;
    CKtView& operator=(const CKtView&) = delete;

    // --- lifetime and state ---
    // Frees everything the view owns: created-object records, panes, data block, right-hand
    // manager, code list, saved bitmap, object rectangles. Linked members are left alone.
    virtual void ReleaseDrawObjects();
    virtual void InitViewState();

    // --- coordinates, selection ---
    void LPtoDPPoint(plat::Point* pt) override {}
    void LPtoDPRect(plat::Rect* rc) override {}
    void DPtoLPRect(plat::Rect* rc) override {}
    void DPtoLPPoint(plat::Point* pt) override {}
    void OnPaneEvent(int a, int b, int c, int d) override {}
    virtual void OnPaneNotify(int a, int b) {}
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
    // p = -1: the current period.
    virtual int NextPeriod(int p);
    virtual int NextMinutePeriod(int p);
    virtual int PrevPeriod(int p);
    // Key 'p' edits a GannSquareParams record, 'q' a GannHexagonParams one, in their dialogs
    // with the view as parent; 1 after OK.
    int EditGannParams(int key, void* record) override { return 0; }
    virtual void SetInfoObject(void* object) {}

    // --- what the window class supplies ---
    // The drawing rectangle: the client area less the top bar, in logical units.
    void GetViewRect(plat::Rect* rc) override {}
    virtual void UpdateControls() {}
    void SetScrollSizes(int mode, int cx, int cy) override {}
    // Invalidates an object's rectangle (a chart object); null means the current pane.
    void InvalidateObject(void* object) override {}
    void PrepareDC(plat::Dc* dc, int flag) override {}
    virtual void PaintFromMemDC(plat::Dc* dc) {}
    virtual void RefreshTabBar(int a, int b, int c, int d) {}
    // Shows the right-hand view's tab bar for the stock pane types; nothing without a bar.
    void ShowTabBar(bool show) override {}

    // --- drawing objects (not owned) ---
    void AddDrawObject(CKtDrawObj* object) override;
    int RemoveDrawObject(CKtDrawObj* object) override;
    void RemoveAllDrawObjects() override;
    std::vector<CKtDrawObj*>* GetDrawObjectList() override { return &m_drawObjects; }
    std::vector<CKtDrawObj*>* GetSelectedObjectList() { return &m_selectedObjects; }
    virtual bool IsEmbeddedView() { return false; }
    virtual bool IsInSplitView() { return false; }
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
    void SetChildRect(std::int32_t id, const plat::Rect& rect) override { m_childRects[id] = rect; }
    void RemoveChildRect(std::int32_t id) override { m_childRects.erase(id); }
    // Null when nothing is recorded for the id.
    const plat::Rect* GetChildRect(std::int32_t id) const
    {
        const auto it = m_childRects.find(id);
        return it == m_childRects.end() ? nullptr : &it->second;
    }

    // --- code list ---
    std::vector<StockUserInfo*>* GetCodeList() override;
    int SetCodeList(
        const formula::FormulaParamInfo* record, std::vector<StockUserInfo*>* source, int index) override;
    StockUserInfo* StepCode(StockUserInfo* current, int next) override;
    int GetCurrentIndex() const { return m_nCurrentIndex; }

    void EraseRect(plat::Dc* dc, plat::Rect rect) override;
    virtual void PassToLinkedPage(int value) {}
    virtual void RefreshLinkedPanes() {}
    virtual bool IsOwnerPageValid() { return false; }
    virtual void ShowCrossCursor(bool show);
    void MoveCrossCursor(int value) override;
    virtual void BeforeCreateViewObjects(
        const formula::FormulaParamInfo* record, int create, int notifyFrame, int extra)
    {
    }
    virtual void OnPaneCommand(int a, int b, int c, int d, int e) {}
    virtual int GetPaneState() { return 0; }
    virtual bool DrawLinkedState(void* target) { return false; }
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

    // --- created-object records ---
    virtual CreatedDrawObjInfo* FindCreatedObjectInfo(
        CreatedObjectArray* array, const CKtDrawObj* pane, const formula::FormulaParamInfo* record);
    // how 2: removes the pane's record and gives it; 0: removes it unless it is the last and
    // gives the one after; 1: unless it is the first, gives the one before. The removed record
    // goes to `out` (owning); null when nothing was removed.
    virtual CreatedDrawObjInfo* RemoveCreatedObjectInfo(CreatedObjectArray* array,
        const CKtDrawObj* pane, std::unique_ptr<CreatedDrawObjInfo>* out, int how);
    virtual bool FreeMainFigureInfo(int value);
    CreatedObjectArray* GetCreatedObjects() { return &m_createdObjects; }
    CreatedObjectArray* GetLinkedCreatedObjects() { return m_pLinkedCreated; }

    // --- view kind and mode ---
    // With null the stored kind; else the kind the record's kind code asks for.
    int GetViewKind(const formula::FormulaParamInfo* record = nullptr) const override;
    void SetViewKind(int kind) override { m_nViewKind = kind; }
    bool IsViewKind(int kind) const override { return GetViewKind(nullptr) == kind; }
    virtual void SetViewMode(int mode) { m_nViewMode = mode; }
    bool IsViewMode(int mode) const override { return m_nViewMode == mode; }
    // The back action: rebuilds the view for the record before the current pane's.
    virtual bool RefreshData(int flag);
    virtual void OnCodeChanged(const formula::FormulaParamInfo* record) {}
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
    virtual StockUserInfo* GetCurrentStockInfo() { return GetCurrentStock(0); }
    virtual int AddRequestCode(std::vector<StockUserInfo*>* codes, int value);
    virtual StockUserInfo* GetHostedGridStock() { return nullptr; }
    // The instrument of the user-defined index view's current item.
    virtual const CodeInfo* GetUserIndexSource() { return nullptr; }
    CKtDrawObj* GetMainFigure() override { return m_pRightManager.get(); }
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
    virtual int CollectExtraCode(std::vector<StockUserInfo*>* codes);
    virtual int CollectMainCode(std::vector<StockUserInfo*>* codes);
    // Appends the information-path request of the instrument for the page kind (105, 96, 80, 130).
    virtual void BuildInfoPathRequest(StockUserInfo** stock, int a, int ignored, int pageKind,
        std::vector<std::vector<std::uint8_t>>* requests, std::vector<std::int16_t>* lengths);
    virtual void SyncQuoteTable(int value) {}
    virtual bool HasHostedTable() { return false; }
    virtual bool IsHistoryView() { return false; }

    // --- split mode and pane tests ---
    // The view's index field (the floating quote view stores 21 on a click).
    virtual void SetViewIndex(int index) { m_nViewIndex = index; }
    int GetViewIndex() const { return m_nViewIndex; }
    virtual void SetSplitMode(int mode) { m_nSplitMode = mode; }
    virtual int GetSplitMode() const { return m_nSplitMode; }
    virtual bool IsSplitRows() const { return m_nSplitMode == kSplitRows; }
    virtual bool IsSplitColumns() const { return m_nSplitMode == kSplitColumns; }
    virtual bool IsSingleView() const { return m_nSplitMode == kSplitSingle; }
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
    virtual void SetPaneDisplayMode(int mode) {}

    // --- the pane factory: the record's kind normalised for its instrument, the view kind set,
    // the pane of that kind reused or made and made current; always 0 ---
    int CreateViewObjects(const formula::FormulaParamInfo* record, int create,
        int notifyFrame, int extra, int forceIntraday) override;
    virtual bool CreateTechPanes(StockUserInfo* stock, int flag);
    virtual bool CreateStockTrendPane(StockUserInfo* stock);
    virtual bool CreateIndexTrendPane(StockUserInfo* stock);
    virtual bool CreateIndexAdlPane(StockUserInfo* stock);
    virtual bool CreateMultiIndexPane(std::unique_ptr<CKtDrawObj>* own, StockUserInfo* stock);
    virtual bool CreateShSzIndexPane(StockUserInfo* stock);
    virtual bool CreateRightPaneManager(StockUserInfo* stock, int viewKind);
    virtual bool CreateBasicInfoPane(StockUserInfo* stock);
    virtual bool SetCurrentStockByIndex(int indexId);
    virtual int OpenQuoteReport(void* target) { return 0; }
    virtual int OpenMarketReport(void* target) { return 0; }
    virtual int OpenDetailPage(void* target) { return 0; }
    virtual int OpenReportAnalysisPage(void* target) { return 0; }
    virtual int OpenBoardReport(void* target) { return 0; }
    virtual int OpenMultiChartPage(void* target) { return 0; }
    virtual int OpenSpecialReport(void* target) { return 0; }
    virtual int OpenTrendReport(const formula::FormulaParamInfo* record, int viewType, bool redraw)
    {
        return 0;
    }
    virtual int OpenLinkedMultiChart(void* target) { return 0; }
    virtual int OpenSortReport(void* target) { return 0; }
    virtual int PrepareRightPane() { return 0; }
    virtual int OpenMultiStockPage(void* target) { return 0; }
    virtual int OpenInfoPage(void* target) { return 0; }
    virtual bool CreateStarFieldPane(StockUserInfo* stock);
    virtual bool CreateGannPane(StockUserInfo* stock);
    virtual void* GetPageImages(void* unused) { return nullptr; }
    virtual plat::Window* CreatePaneWindow(std::uint32_t command, plat::Window* parent)
    {
        return nullptr;
    }
    virtual void* QueryPaneObject(int value) { return nullptr; }

    // --- drawing actions on the current pane ---
    virtual void RefreshCurrentDrawing() { RunDrawingAction(0, 0); }
    virtual void CopyCurrentDrawing() { RunDrawingAction(1, 0); }
    virtual void DeleteCurrentDrawing() { RunDrawingAction(2, 0); }
    virtual void DeleteAllDrawings() { RunDrawingAction(3, -1); }
    virtual void ShowDrawingList() { RunDrawingAction(4, 1); }
    virtual void EndDrawingAction() { RunDrawingAction(5, 1); }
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
    virtual void ExchangePaneParams(void* record, int flag);
    // The inner-view data of a page file: none for a view that serves as a document page.
    virtual void SerializeSubView(plat::Archive& ar) {}
    std::string GetTitleText() override { return {}; }
    virtual void OnViewHook182() {}
    virtual int BuildExtraRequest(int a, int b, int c, int d) { return 0; }
    // Called by the base view with the memory DC after erasing it.
    virtual void OnViewHook184(plat::Dc* dc) {}
    virtual void SetViewRect(plat::Rect rect);
    virtual bool PrepareCreatePanes() { return false; }
    virtual int QueryDetailSource(int a, int b, int c, int d, int e, int f) { return 0; }
    virtual bool SetTabTextFor(const std::string& text, plat::Window* window) { return false; }
    virtual COstCoolTab* ShowTabStrip(int flags, COstCoolTab* strip) { return nullptr; }
    virtual void LayoutTopBar() {}
    virtual void CreateTitleBar() {}
    // Passes the value to every drawing object; 1.
    virtual bool NotifyObjects(int value);
    virtual int OnViewHook193(int value) { return 0; }
    bool IsInMultiViewFrame() override { return false; }
    virtual bool IsMultiView() { return false; }
    virtual void AddTradingHours(std::uint16_t market) {}
    const void* GetTradingHours(std::uint16_t market, std::uint32_t packedDate) override
    {
        return nullptr;
    }
    virtual void CheckTradingDayEnd() {}
    virtual void SetMarketWord(std::uint16_t market) {}

    // --- non-virtual members ---
    int GetCurrentTool() const override { return m_nCurrentTool; }
    void SetCurrentTool(int tool) override { m_nCurrentTool = tool; }
    bool IsLastMouseMessage(std::uint32_t message) const override { return m_nLastMouseMessage == message; }
    void SetLastMouseMessage(std::uint32_t message) { m_nLastMouseMessage = message; }
    void FreeCodeList() override;
    void SetStockManager(CKtBaseMainFrame* manager) { m_pStockManager = manager; }
    CKtBaseMainFrame* GetStockManager() const override { return m_pStockManager; }
    plat::Color GetBackgroundColor() const;
    plat::Bitmap* GetMemBitmap() { return &m_memBitmap; }
    plat::Rect* GetMemBitmapRect() { return &m_rcMemBitmap; }
    // Repaints the rectangle of the view's window from the memory bitmap.
    void PaintRectFromMemory(plat::Rect rect) override;
    void SetCrossCursorAllowed(bool allowed);
    bool IsCrossCursorAllowed() const { return m_bCrossAllowed != 0; }
    bool IsCrossCursorShown() const { return m_bCrossShown != 0; }
    void SetObjectRect(const void* object, int l, int t, int r, int b);
    bool RemoveObjectRect(const void* object);
    void FreeObjectRects();
    // The rectangle kept for the object, null when none.
    const plat::Rect* FindObjectRect(const void* object) const;
    int GetToolMode() const { return m_nToolMode; }
    void SetToolMode(int mode) override { m_nToolMode = mode; }

    // The pane of a kind: the own one, else the linked one.
    CKtDrawObj* GetPane(ViewPane which) const override;
    CKtDrawObj* GetOwnPane(ViewPane which) const { return m_panes[int(which)].own.get(); }
    CKtDrawObj* GetLinkedPane(ViewPane which) const { return m_panes[int(which)].linked; }
    void SetOwnPane(ViewPane which, std::unique_ptr<CKtDrawObj> pane);
    void SetRightManager(std::unique_ptr<CKtDrawObj> manager);
    CKtDrawObj* GetRightManager() const override { return m_pRightManager.get(); }
    void SetStarFieldPane(std::unique_ptr<CKtDrawObj> pane);
    CKtDrawObj* GetStarFieldPane() const { return m_pStarField.get(); }
    void SetGannPane(std::unique_ptr<CKtDrawObj> pane);
    CKtDrawObj* GetGannPane() const { return m_pGann.get(); }
    void SetBasicInfoPane(std::unique_ptr<CKtDrawObj> pane);
    CKtDrawObj* GetBasicInfoPane() const { return m_pBasicInfo.get(); }
    CKtDrawObj* GetCurrentPane() const override { return m_pCurrentPane; }
    void SetCurrentPane(CKtDrawObj* pane) { m_pCurrentPane = pane; }
    // Adds a created-object record (owning the pane when `owned` is given).
    CreatedDrawObjInfo* AddCreatedObjectInfo(CKtDrawObj* pane,
        const formula::FormulaParamInfo& record, StockUserInfo* stock,
        std::unique_ptr<CKtDrawObj> owned);
    // The data block shared with linked views: the own one, else the linked one.
    std::vector<std::uint8_t>* GetDataBlock()
    {
        return m_pDataBlock ? m_pDataBlock.get() : m_pLinkedDataBlock;
    }
    std::vector<std::uint8_t>* AllocDataBlock(std::size_t size);
    void SetSavedBitmap(const plat::Bitmap& bitmap, plat::Rect rect);
    const plat::Bitmap* GetSavedBitmap() const { return m_pSavedBitmap.get(); }
    plat::Rect GetSavedBitmapRect() const { return m_rcSavedBitmap; }
    plat::Rect GetViewRectStored() const { return m_rcView; }
    const formula::FormulaParamInfo& GetLastCreatedRecord() const { return m_lastCreated; }
    void SetLastCreatedRecord(const formula::FormulaParamInfo& record) { m_lastCreated = record; }

protected:
    // Runs a drawing-tool action of the current pane; nothing without one.
    void RunDrawingAction(int action, int argument);

    struct PanePair {
        std::unique_ptr<CKtDrawObj> own;
        CKtDrawObj* linked = nullptr; // a pane of a linked view
    };

    int m_nCurrentTool = 0;
    formula::FormulaParamInfo m_currentCode;
    std::vector<CKtDrawObj*> m_drawObjects;
    std::vector<CKtDrawObj*> m_selectedObjects;
    CKtView* m_pOwnerView = nullptr;
    std::uint32_t m_nLastMouseMessage = 0;
    std::unique_ptr<std::vector<StockUserInfo*>> m_pCodeList;
    std::int16_t m_nCurrentIndex = -1;
    std::unique_ptr<std::vector<std::uint8_t>> m_pDataBlock;
    std::vector<std::uint8_t>* m_pLinkedDataBlock = nullptr;
    std::array<PanePair, kViewPaneCount> m_panes;
    std::unique_ptr<CKtDrawObj> m_pRightManager; // CCutRMainManager
    std::unique_ptr<CKtDrawObj> m_pBasicInfo;    // CDrawRBasicInfo
    std::unique_ptr<CKtDrawObj> m_pStarField;    // CCutStarField
    std::unique_ptr<CKtDrawObj> m_pGann;         // CCutGannAnalysis
    std::unique_ptr<std::map<const void*, plat::Rect>> m_pObjectRects;
    std::map<std::int32_t, plat::Rect> m_childRects;
    CreatedObjectArray m_createdObjects;
    CreatedObjectArray* m_pLinkedCreated = nullptr;
    int m_nSplitMode = kSplitSingle;
    int m_nViewIndex = 0;
    int m_nViewKind = kViewKindNone;
    int m_nViewMode = 1;
    CKtDrawObj* m_pCurrentPane = nullptr;
    formula::FormulaParamInfo m_lastCreated;
    std::uint8_t m_bCrossShown = 0;
    int m_dwViewStyle = kViewStyleInitial;
    plat::Rect m_rcView;
    std::uint8_t m_bCrossAllowed = 1;
    std::unique_ptr<plat::Bitmap> m_pSavedBitmap;
    plat::Rect m_rcSavedBitmap;
    CKtBaseMainFrame* m_pStockManager = nullptr;
    plat::Bitmap m_memBitmap;
    plat::Rect m_rcMemBitmap;
    int m_nToolMode = 2;

private:
    // Frees a pane that is going: out of the object lists and the current pane first.
    void DropPane(std::unique_ptr<CKtDrawObj>& pane);
    void ForgetPane(const CKtDrawObj* pane);
    void ChangeObjectsFlag(int bits, bool currentOnly, bool set);
    void ReplacePane(std::unique_ptr<CKtDrawObj>& slot, std::unique_ptr<CKtDrawObj> pane);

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
    void SetSelectionRect(const plat::Rect& rect) override { m_rcSelection = rect; }
    plat::Rect GetSelectionRect() const { return m_rcSelection; }
    // The style bits of the view's current page (its chart object's style word).
    int TestPageStyle(int mask) override { return TestFigureStyle(mask); }
    void SetPageStyle(int bits) override { SetObjectsFlag(bits, true); }

protected:
    plat::Rect m_rcSelection;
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
    void OnTradingDayChanged() override {}
    // Appends the requests of the objects of the linked panes; 0.
    int CollectLinkedRequests(std::uint8_t serial, std::vector<std::uint8_t*>* buffers,
        std::vector<std::uint16_t>* lengths) override { return 0; }
    // The info-index request of the path kind ("%s分时资讯路径" for 96) onto the arrays.
    void GetInfoPath(StockUserInfo* stock, std::uint8_t serial, int pathKind,
        std::vector<std::vector<std::uint8_t>>* requests, std::vector<std::int16_t>* lengths) override
    {
        BuildInfoPathRequest(&stock, serial, 0, pathKind, requests, lengths);
    }
    // What the frame's drag and page requests ask of a view: the multi-chart mode, whether the
    // view is active, its drag handler and opening a code record in a page kind.
public:
    // Mask test of the multi-chart mode; false in every view but the multi-chart page.
    virtual bool TestMultiMode(int mask) { return false; }
    // 0 not taken, 0x1000 pass on, any other value the view's answer.
    virtual int OnDragRequest(int kind, void* record) { return 0; }
    // Shows the record in the page kind of the view type (0: the report page); 1 when taken.
    virtual int OpenCodeInPage(const formula::FormulaParamInfo* record, int viewType, int flag)
    {
        if (!record) return 0;
        SetCurrentCode(record);
        return 1;
    }
    // The multi-chart display of a record (the multi-chart page lays it out).
    virtual void ShowMultiChart(const formula::FormulaParamInfo* record) { OpenCodeInPage(record, 29856, 1); }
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
