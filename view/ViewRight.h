// The right-pane view of a page (the least the right panel bar needs of it so far): its content
// object's page-type notice, the pane commands, closing, and the instrument the page shows.
#pragma once

#include "host/CommandIds.h"
#include "view/ViewCutPage.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct StockUserInfo;
struct PanelRequestRecord;
class CCutRMainManager;
class CTabRight;

// The page-type notice the content object was given last.
struct RightPageNotice {
    int flag = 0;             // 1 for a stock-category market with an exchange and kind 0 or 14
    int type = 0;             // the page type
    std::uint16_t market = 0;  // the record's market word (0x1000 without a record)
};

class CViewRight : public CViewCutPage {
public:
    CViewRight();
    ~CViewRight() override;

    // The content object: its owner view and the page-type notice it was given.
    void SetContentOwner(CViewRight* owner) { m_pContentOwner = owner; }
    CViewRight* GetContentOwner() const { return m_pContentOwner; }
    void NotifyPageType(int flag, int type, std::uint16_t market);
    const RightPageNotice& GetLastNotice() const { return m_notice; }
    int GetNoticeCount() const { return m_nNotices; }

    // A pane command: 1 when the pane window exists (hidden when no record is given), else 0.
    // No pane window is made yet, so every id answers 0.
    virtual int OnPaneCommand(std::uint32_t paneId, const StockUserInfo* record);
    // The five-word pane notice of the view interface is another operation.
    const std::vector<std::uint32_t>& GetPaneCommands() const { return m_paneCommands; }
    // A message of the bottom pane (a RightPaneViewRecord or null) for a tab id: the windows of
    // tabs 40029-40048 are shown, hidden or asked for their request here, and every tab notice
    // is kept. True when the message is answered here, with its result in *result.
    bool TakePaneMessage(int kind, void* record, int* result);
    // The tab of the bottom pane's last tab notice, -1 before one.
    int GetNoticedTab() const { return m_nNoticedTab; }
    // The strip is shown for the share panes and hidden while an index's pane, which takes none of
    // its tabs, is shown.
    void ShowTabBar(bool show) override;
    bool IsTabBarShown() const { return m_bTabBar; }
    // Closes the panes and the page.
    virtual void CloseView();
    bool IsClosed() const { return m_bClosed; }

    // The instrument the page shows (null without one); the page sets it.
    const StockUserInfo* GetPageStock() const { return m_pStock; }
    void SetPageStock(const StockUserInfo* stock) { m_pStock = stock; }

public:
    // ===== the right-hand panel: its tab strip, panel windows and panel manager =====
    // The panel window of an id, null when there is none.
    plat::Window* FindPanelWindow(int id) const;
    // Registers a panel window under the id; a second window offered for a registered id is
    // destroyed. 1 when registered.
    int AddPanelWindow(int id, std::unique_ptr<plat::Window> window);
    // The panel window of the window table's ids (but the pie chart), made and registered when
    // missing; null for an id without one or when it can't be made.
    plat::Window* MakePanelWindow(int id);
    // Destroys and forgets every panel window.
    void DestroyPanelWindows();
    // The id becomes current: its tab selected, its window given the stock, the manager told.
    void ShowPanel(int id);
    // The tab strip follows the page kind and market of the view's code (the list kept for
    // them), keeping the panel shown where the new strip has its tab.
    void FollowTabsToCode();
    // The page this panel follows shows the instrument on a page of the kind: the strip follows.
    void OnPanelFollows(StockUserInfo* stock, int viewKind) override;
    int GetCurrentPanel() const { return m_nCurrentPanel; }
    // The window of the id (the pie chart made on first use); a given window is sent
    // "OST Comm Data" through it.
    plat::Window* GetPanelWindow(int id, plat::Window* window);
    // Hands the short-term event list the pane's event object, whose filter it shows.
    void GiveEventListItsOwner(CCutRMainManager* manager);
    // The right-hand window of the id: the pie chart of 40035 is made on first use and kept;
    // other ids answer the window registered under them, or none. The window is not passed on.
    plat::Window* GetRightWindow(int id, plat::Window* window) override;
    // Passes the pane notice to the view's page (the panel manager); its answer, 0 without one.
    int NotifyPage(int first, int second);
    // The panel's part of the data request collection (ids 40030..40048), see the hosts.
    std::intptr_t OnPanelRequest(int id, PanelRequestRecord* record);
    CTabRight* GetRightTab() const;
    // Only the cost tab (40008) is selected from outside: 40008, -1 for another id, 0 without
    // a window.
    int SelectPanelTab(int id);
    CCutRMainManager* GetPanelManager();
    bool FollowsActivePage() override { return true; }
    int OnLookupResult(int kind, const formula::DragDataInfo* record) override;
    bool OnKeyDownDefault(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override;
    int onCreate() override;
    void onDestroy() override;
    // The base's; with the filter option "右边小图只显示ie页面" the manager shows the web pane.
    void onInitialUpdate() override;
    void ForwardCommand(std::uint32_t id) override { ShowPanel(int(id)); }
    int ShowStock(const StockUserInfo* stock, std::uint32_t flags, std::intptr_t value, std::intptr_t further) override;
    // The base's; a record naming a panel (its second word, as the content items give it) and
    // no extra request makes that panel's tab and shows it, the strip hidden: the view stands
    // for that one panel.
    int CreateViewObjects(const formula::FormulaParamInfo* record, int create, int notifyFrame, int extra,
                          int forceIntraday) override;

protected:
    bool onMouseWheel(std::uint32_t flags, int delta, plat::Point screenPt) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    void FollowTabs(const std::function<bool(CTabRight&)>& reload);

    // Tab strip notices: the chosen tab's panel becomes current.
    void OnRightTabChange(plat::LParam l);
    // The instrument a panel host shows: the bottom pane's own, as on the 指 tab the current
    // pane answers the market's index.
    StockUserInfo* PanelStock();
    std::map<std::string, std::unique_ptr<plat::Window>> m_panels;
    int m_nCurrentPanel = kRightTabQuote;
    std::uint8_t m_bCreateManager = 1;
    // The last request a panel built, kept until the next (the pane only links it).
    std::vector<std::unique_ptr<std::uint8_t[]>> m_panelRequests;

    CViewRight* m_pContentOwner = nullptr;
    RightPageNotice m_notice;
    int m_nNotices = 0;
    std::vector<std::uint32_t> m_paneCommands;
    bool m_bClosed = false;
    const StockUserInfo* m_pStock = nullptr;
    int m_nNoticedTab = -1;
    bool m_bTabBar = true;
    // The strip was shown when an index's pane hid it: a share's pane shows it again.
    bool m_bStripHidden = false;
    bool m_bStripStyled = false;
    // The right-hand view answers for itself as one (the pane factory stops at it).
public:
    bool IsRightView() override { return true; }
};

// Registers the right-hand panel view with the class registry.
void RegisterRightViewClass();
