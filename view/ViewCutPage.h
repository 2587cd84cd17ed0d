// The page view: base of the pages that a child frame shows, with the page's view interface.
#pragma once

#include "platform/frame/View.h"
#include "view/core/KtView.h"

#include <cstdint>
#include <string>
#include <vector>

struct StockUserInfo;
class CCutTechAnalysis;
class CCutStockTrend;

class CViewCutPage : public plat::View, public CKtView {
public:
    CViewCutPage() = default;

    void GetViewRect(plat::Rect* rc) override;
    // The container view of the page, null when there is none.
    virtual CKtView* GetContainerWnd() const { return m_pContainer; }
    void SetContainerWnd(CKtView* container) { m_pContainer = container; }

    // The nearest ancestor of a window (the window itself not included) that is a page view.
    static CViewCutPage* FindParentPage(const plat::Window* window);

    // The page takes a selected instrument as if it had been typed (key 13 or 34); the
    // pages that show instruments override it. 0: not taken.
    virtual int OnCodeSelected(int key, const StockUserInfo* record, int flag, int extra) { return 0; }
    // The page's title text.
    virtual std::string GetPageTitle() const { return text(); }
    // A key the view itself does not use (the keyboard lookup and the frame's commands).
    virtual void OnKeyDownDefault(std::uint32_t message, std::uint32_t key, std::uint32_t flags) {}

private:
    CKtView* m_pContainer = nullptr;

public:
    // Zoom button and click activation, as the grids inside a page ask for them.
    // TRUE when the page is active (view state 2 or the frame's active view) and the current
    // child frame holds more than one page.
    virtual bool IsZoomable();
    // Brings the page forward in its frame on a click (view state 0x1000000); counted.
    virtual void ActivateOnClick();
    void SetViewState(std::uint32_t state) { m_dwViewState = state; }
    int GetActivateOnClickCount() const { return m_nActivateClicks; }

private:
    std::uint32_t m_dwViewState = 0;
    int m_nActivateClicks = 0;
    // Finding a page by its view kind (what the splitters ask).
public:
    // Among the pages of the current child frame, the first shown one of that view kind.
    static CViewCutPage* FindFramePage(int viewKind);

    // Auto-paging: the page's paging timer (what the system options switch off and on again).
public:
    virtual void SetAutoPaging(bool on) { m_bAutoPaging = on; ++m_nAutoPagingSwitches; }
    bool IsAutoPaging() const { return m_bAutoPaging; }
    int GetAutoPagingSwitches() const { return m_nAutoPagingSwitches; }

private:
    bool m_bAutoPaging = false;
    int m_nAutoPagingSwitches = 0;

    // What page opening asks of a page: its inner view, linked tab window, the charts it shows.
public:
    // The view inside a split or tab page, null for a complete page.
    plat::View* GetInnerView() const { return plat::Window::fromId(m_innerView) ? m_pInnerView : nullptr; }
    void SetInnerView(plat::View* view);
    // The page's linked tab window, or null.
    plat::Window* GetLinkedObject() const { return plat::Window::fromId(m_linkedObject); }
    void SetLinkedObject(plat::Window* window) { m_linkedObject = window ? window->id() : 0; }
    // The page itself when it is complete, else the page inside it (null when that is none).
    static CViewCutPage* FindContentPage(CViewCutPage* page);
    // The sub-figures the page shows (not owned), null when it shows none of the kind.
    CCutTechAnalysis* GetTechAnalysis() const { return m_pTechAnalysis; }
    CCutStockTrend* GetStockTrend() const { return m_pStockTrend; }
    void SetSubFigures(CCutTechAnalysis* tech, CCutStockTrend* trend)
    {
        m_pTechAnalysis = tech;
        m_pStockTrend = trend;
    }
    // True when the current child frame holds more than one page.
    virtual bool IsInMultiPageFrame() const;
    // The step when the page becomes current again: the page is marked for update.
    virtual void Reactivate();
    int GetReactivations() const { return m_nReactivations; }
    bool IsMarkedForUpdate() const { return m_bMarkedForUpdate; }

private:
    plat::View* m_pInnerView = nullptr;
    plat::WindowId m_innerView = 0;
    plat::WindowId m_linkedObject = 0;
    CCutTechAnalysis* m_pTechAnalysis = nullptr;
    CCutStockTrend* m_pStockTrend = nullptr;
    int m_nReactivations = 0;
    bool m_bMarkedForUpdate = false;
    // The page view is the chart objects' window.
public:
    plat::Window* GetViewWnd() override { return this; }

    // The page's key actions and repaint of an object, as far as the grids use them so far:
    // the trade-detail, price-table and information actions are kept for the callers' checks.
public:
    struct KeyCall {
        int key = 0;  // 1 trade detail, 2 price table, 10 company information
        formula::FormulaParamInfo record;
    };
    int OnKeyTradeDetail(plat::Window* target, const formula::FormulaParamInfo* record) override;
    int OnKeyPriceTable(plat::Window* target, const formula::FormulaParamInfo* record) override;
    int OnKeyStockInfo(plat::Window* target) override;
    const std::vector<KeyCall>& GetKeyCalls() const { return m_keyCalls; }
    // Repaints the page; counted.
    void InvalidateObject(void* object) override;
    int GetInvalidatedObjects() const { return m_nInvalidatedObjects; }

private:
    std::vector<KeyCall> m_keyCalls;
    int m_nInvalidatedObjects = 0;
    // What the child frame asks of a page for its active view: the state word, and whether the
    // page is a side panel (the right-side quote panel), which counts only with state bit 2.
public:
    std::uint32_t GetViewState() const { return m_dwViewState; }
    virtual bool IsSidePanelView() const { return false; }
    // ===== what the quote grids ask of a page: linking, panes, side columns, menus =====
public:
    // The names of the pages linked to this one; a page with one takes part in code linking.
    void SetLinkedPageNames(std::vector<std::string> names) { m_linkedPageNames = std::move(names); }
    virtual int GetLinkedPageNameCount() const { return static_cast<int>(m_linkedPageNames.size()); }
    virtual bool IsCodeLinked() const { return !m_linkedPageNames.empty(); }
    // At most one split view of the current child frame shows a visible pane.
    virtual bool IsSinglePaneShown() const { return m_bSinglePaneShown; }
    void SetSinglePaneShown(bool single) { m_bSinglePaneShown = single; }
    // Leaves a zoomed pane's state; counted.
    virtual void ResetZoomState() { ++m_nZoomResets; }
    int GetZoomResets() const { return m_nZoomResets; }
    // The style word of the nearest enclosing split view (0 outside one).
    virtual std::uint32_t GetSplitViewStyle() const { return m_dwSplitViewStyle; }
    void SetSplitViewStyle(std::uint32_t style) { m_dwSplitViewStyle = style; }
    // The layout the page names for an instrument and a command; empty for none.
    virtual std::string ResolvePageName(const StockUserInfo* stock, std::uint32_t command) { return {}; }
    // Offers the instrument to the page's panes; true when one took it.
    virtual bool OfferCodeToPanes(int key, const StockUserInfo* stock, int flag, int extra) { return false; }
    // The view interface's refresh; counted.
    virtual void RefreshView() { ++m_nViewRefreshes; }
    int GetViewRefreshes() const { return m_nViewRefreshes; }
    // The page takes an instrument as its current one (flag 1: without a request of its own);
    // the pages that show instruments override it.
    virtual int ShowStock(const StockUserInfo* stock, std::uint32_t flags, std::intptr_t value, std::intptr_t further)
    {
        m_pShownStock = stock;
        return 0;
    }
    const StockUserInfo* GetShownStock() const { return m_pShownStock; }
    // The composite page's columns: flag 0 hides one (width 0).
    virtual void ShowLeftQuoteList(int flag) { m_bLeftListShown = flag != 0; }
    virtual void ShowRightSmallChart(int flag) { m_bRightChartShown = flag != 0; }
    bool IsLeftQuoteListShown() const { return m_bLeftListShown; }
    bool IsRightSmallChartShown() const { return m_bRightChartShown; }
    // The composite page's three columns (not owned; null when gone).
    CViewCutPage* GetLinkedCenterPage() const;
    void SetLinkedCenterPage(CViewCutPage* page);
    CViewCutPage* GetRightChartPage() const;
    void SetRightChartPage(CViewCutPage* page);
    CViewCutPage* GetLeftListPage() const;
    void SetLeftListPage(CViewCutPage* page);
    // Shows the page's context menu at a client point of a child grid (command 0: the default
    // menu); the last call is kept for the callers' checks.
    virtual void OnContextMenuCommand(int command, int x, int y, int extra);
    struct ContextMenuCall {
        int command = 0;
        plat::Point at;
    };
    const std::vector<ContextMenuCall>& GetContextMenuCalls() const { return m_contextMenuCalls; }
    // Whether the page's view interface shows a menu for a grid of its right panel.
    virtual bool AcceptsGridContextMenu() const { return false; }

private:
    std::vector<std::string> m_linkedPageNames;
    bool m_bSinglePaneShown = true;
    int m_nZoomResets = 0;
    std::uint32_t m_dwSplitViewStyle = 0;
    int m_nViewRefreshes = 0;
    const StockUserInfo* m_pShownStock = nullptr;
    bool m_bLeftListShown = true;
    bool m_bRightChartShown = true;
    plat::WindowId m_centerPage = 0;
    plat::WindowId m_rightChartPage = 0;
    plat::WindowId m_leftListPage = 0;
    std::vector<ContextMenuCall> m_contextMenuCalls;
};

// The data-request switch under its page-opening name (view/pagefile/RequestSwitch.h).
void SetRequestTarget(int value);
int GetRequestTarget();
