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
class CKtGridTable;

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

    // What the main menu's commands ask of a page; the page kinds override what they do.
public:
    // The page's own answer to a command state first; 0 leaves it to the frame.
    virtual int OnUpdateCommand(plat::CmdUi& ui) { return 0; }
    // Intraday view type (0: the intraday chart) and the page built again for it.
    virtual void SetIntradayViewType(int type) {}
    virtual void RebuildPage() {}
    // The right information bar shown or hidden.
    virtual void ShowRightPanel(bool show, int a, int redraw, int b) {}
    // Splits: 1 one above the other, 2 side by side; the pane made the whole room; the split
    // commands of the page design.
    virtual void SplitPage(int how) {}
    virtual void MaximizePane() {}
    virtual void OnSplitCommand(int argument) {}
    virtual void ActivateSplitPane(bool first) {}
    virtual void UpdateSplitPanes() {}
    virtual void ExportData() {}
    // The message goes on to each sub-page.
    virtual void SendToSubPages(plat::MsgId msg, plat::WParam w, plat::LParam l) {}
    virtual void ReselectTableTab(int flag) {}
    // Whether the page is linked to a quote table, and the table's grid (null without one).
    virtual bool IsLinkedToTable() { return false; }
    virtual CKtGridTable* GetGridTable() { return nullptr; }
};

// The data-request switch under its page-opening name (view/pagefile/RequestSwitch.h).
void SetRequestTarget(int value);
int GetRequestTarget();
