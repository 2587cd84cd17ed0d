// The tabbed page container: a page that holds several inner pages, shows one of them and lists
// them in a tab strip; it forwards instrument changes to them and may swap in a paired one.
#pragma once

#include "host/CommandIds.h"
#include "view/OstCoolTab.h"
#include "view/ViewCutPage.h"
#include "platform/controls/Menu.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {
class View;
}

// View style bits of a container.
inline constexpr int kTabViewStyleTop = 8;         // tabs at the top
inline constexpr int kTabViewStyleStrip = 16;      // the strip is shown (two tabs or more)
inline constexpr int kTabViewStylePairLink = 0x8000;  // the shown page gets the paired instrument
// The container hears that its last tab closed (WM_USER+20).
inline constexpr plat::MsgId kMsgLastTabClosed = plat::WM_USER + 20;
// A tab's document is complete (WM_USER+21, sent by the tab's view).
inline constexpr plat::MsgId kMsgTabDocumentComplete = plat::WM_USER + 21;
// Strip notification codes the container reacts to.
inline constexpr int kTabCodeCloseRequest = -2;
inline constexpr int kTabCodeClick = -3;
inline constexpr int kTabCodeClickAlt = -5;
inline constexpr int kTabCodeHover = -6;
inline constexpr int kTabCodeRButtonUp = -7;
// Where inner views are made before they are shown.
inline constexpr plat::Rect kInnerViewParking{-800, -600, 0, 0};

class CKtTabManagerView : public CViewCutPage {
public:
    CKtTabManagerView();
    ~CKtTabManagerView() override;

    virtual bool CloseActiveTab();
    // The container's strip by style flags; the view interface's UpdateTabStrip () stays as well.
    using CViewCutPage::UpdateTabStrip;
    virtual bool UpdateTabStrip(int flags);
    virtual bool OnTabSelect(COstCoolTab::OstTCItem* item, int index, int code);

    bool ActivateTab(int index);
    bool RemoveTab(int index);
    bool ShowInnerView(plat::View* view);
    bool CreateInnerView(const std::string& viewClass);
    // The container keeps the view (a child of it from here on) and gives it a tab.
    bool AttachView(std::unique_ptr<plat::View> view, const std::string& title);
    bool MoveTabsTo(CKtTabManagerView* target);
    virtual plat::View* AddInnerView(const std::string& viewClass);
    virtual CViewCutPage* AddInnerPage(const std::string& viewClass, const std::string& title, bool activate, int image);
    // Mask 11: text, image and item data. Equal titles are numbered "title:n". 0.
    virtual int AddTabItem(const std::string& text, plat::Window* data, int image, bool activate, int mask,
                           COstCoolTab* strip);
    bool SetTabText(const std::string& text, plat::Window* window);
    bool SetTabTextFor(const std::string& text, plat::Window* window) override { return SetTabText(text, window); }
    COstCoolTab* ShowTabStrip(int flags, COstCoolTab* strip) override;
    virtual int OnChangeActiveTab(plat::WParam w, const TabStripNotification* note);
    // Loading makes the page the record names, with its tab titled title and its code; storing
    // writes the container itself as a page.
    bool SerializeLayout(plat::Archive& ar, const std::string& title = std::string()) override;
    // The page a tab's data names among the pages this container made by name; null for any
    // other value (the value is compared, never followed).
    CViewCutPage* FindTabPage(std::uintptr_t data) const;
    virtual int OnTabRButtonUp(plat::WParam w, const TabStripNotification* note);

    plat::View* GetNewView() const { return m_pNewView; }
    plat::View* GetActiveView() const { return m_pActiveView; }
    const std::vector<plat::View*>& GetInnerViews() const { return m_listViews; }
    int GetActiveIndex() const { return m_nActiveIndex; }
    bool IsActiveNewWnd() const { return m_bActiveNewWnd; }
    void SetActiveNewWnd(bool on) { m_bActiveNewWnd = on; }
    CViewCutPage* GetInnerPage() override;
    // Asked of the shown page, or with a splitter of the first pane, then of the second.
    plat::Window* GetChildView(void* a, void* b) override;
    // Stock kind, an exchange and sub-market 0 or 14.
    static bool IsIndexMarket(std::uint16_t market);

    // The instrument goes to the hidden pages (not an index) and to the shown page (the pair).
    int ShowStock(const StockUserInfo* stock, std::uint32_t flags, std::intptr_t value, std::intptr_t further) override;
    int OnKeyDown(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override;
    bool OnKeyDownDefault(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override;
    int onCreate() override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onDraw(plat::Dc& dc) override {}

    // What a tab's browser view reports: its address, its busy state, a completed document.
    virtual void SetAddressText(const std::string& address) {}
    virtual void SetTabBusy(plat::Window* view, bool busy);
    bool IsTabBusy(const plat::Window* view) const;
    virtual plat::LParam OnTabDocumentComplete(plat::WParam w, plat::LParam l) { return 0; }
    // The tab context menu at a screen point (the strip's right-button menu by default).
    virtual void ShowTabContextMenu(plat::Point screenPt) { OnTabRButtonUp(0, nullptr); }
    // Empties the shown tab (nothing for a plain container).
    virtual void ClearActiveTab() {}

    // The rectangle the shown page fills (client area less the strip).
    virtual plat::Rect GetInnerRect();
    // Places the shown page in the inner rectangle.
    virtual void LayoutInnerView();

    // The containers' tab menu (its first pop-up is what shows); none when it is not registered.
    static std::optional<plat::Menu> TabManagerMenu();
    // The split view the window stands in and that view's tab strip; null without one.
    static plat::Window* SplitViewOf(plat::Window* window);
    static COstCoolTab* SplitViewTabs(plat::Window* window);

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    // A view that the container keeps, taken out of its keeping (null when not kept).
    std::unique_ptr<plat::View> ReleaseInnerView(plat::View* view);

private:
    int IndexOf(const plat::Window* view) const;
    plat::View* m_pNewView = nullptr;
    plat::View* m_pActiveView = nullptr;
    std::vector<plat::View*> m_listViews;
    int m_nActiveIndex = -1;
    bool m_bActiveNewWnd = true;
    std::vector<std::unique_ptr<plat::View>> m_ownedViews;
    std::vector<const plat::Window*> m_busyViews;
};

// Tab texts of one family: the title itself or the title, ":" and a number.
bool IsTabTitleOfFamily(const std::string& text, const std::string& title);

// StockToStock.ini: the paired instrument of a code (the program-wide map, read once when
// found); null when none.
const StockUserInfo* FindPairedStock(const StockUserInfo* stock);
// Forgets the map, so the file is read again (tests).
void ResetStockPairs();
