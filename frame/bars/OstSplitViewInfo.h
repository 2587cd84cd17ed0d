// The information page of the information bar: tabs of information views about the frame's
// stock, with a tab strip that also lists the tabs and opens the bar's menu.
#pragma once

#include "common/instruments/CodeInfo.h"
#include "view/KtSplitViewBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class COstCoolTab;
class CViewInfo;

// The extra items of the strip: the list of all tabs ("^") and the bar's operations ("操").
inline constexpr std::uint16_t kInfoTabListItem = 0x1000;
inline constexpr std::uint16_t kInfoTabMenuItem = 0x4000;
inline constexpr std::uint32_t kInfoTabStripStyle = 0x20000;
// Codes of a tab notification: a tool tip, an extra item clicked, a selection without activation.
inline constexpr int kTabCodeToolTip = -6;
inline constexpr int kTabCodeExtraItem = -3;
inline constexpr int kTabCodeExtraItemToo = -5;
inline constexpr int kTabCodeNoActivate = -2;
inline constexpr int kInfoPageKind = 80;

// The kind of view a tab shows; a tab without one is not added.
using InfoTabViewClass = std::unique_ptr<CViewInfo> (*)();
std::unique_ptr<CViewInfo> MakeInfoTabView();

// One tab to add.
struct TabPageRecord {
    std::string strTitle;
    std::string strAddress;      // configured tabs: the page's web address
    std::int32_t nKind = kInfoPageKind;
    std::uint16_t wFlags = 0;    // the page kind
    CodeInfo code;               // the stock shown
    int nPageId = -1;
    InfoTabViewClass pViewClass = nullptr;
};

class COstSplitViewInfo : public CKtSplitViewBase {
public:
    COstSplitViewInfo();
    ~COstSplitViewInfo() override;

    // Adds a tab; its view, null without a record, a view class or a window.
    CViewInfo* AddTab(const TabPageRecord* record, bool activate);
    // The strip, made on the first call with its two extra items.
    COstCoolTab* FindTabWindow();
    // A tab notification of the strip: 1 when handled.
    // The strip's messages come here as (item, code), read by onMessage; the container's
    // (wParam, notification) handlers stay for its other callers.
    using CKtSplitViewBase::OnChangeActiveTab;
    using CKtSplitViewBase::OnTabRButtonUp;
    int OnChangeActiveTab(int item, int code);
    int OnTabRButtonUp(int item, int code) { return item != code ? OnChangeActiveTab(item, code) : 0; }
    using CKtSplitViewBase::GetPageStyle;
    int GetPageStyle() const { return 0; }

    int GetTabCount() const { return static_cast<int>(m_tabs.size()); }
    CViewInfo* GetTabView(int index) const;
    const TabPageRecord* GetTabRecord(int index) const;
    int GetActiveTab() const { return m_nActiveTab; }
    // Shows the tab's view and hides the others.
    bool ActivateTab(int index);
    // The page of the current frame the bar was made for (not owned).
    CViewCutPage* m_pLinkedPage = nullptr;
    // The stock the bar shows, from the quote page (not owned).
    const StockUserInfo* m_pInfoStock = nullptr;

protected:
    void onSize(std::uint32_t type, int cx, int cy) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    void LayoutTabs();
    struct Tab {
        TabPageRecord record;
        std::unique_ptr<CViewInfo> view;
    };
    std::vector<Tab> m_tabs;
    std::unique_ptr<COstCoolTab> m_pTabStrip;
    int m_nActiveTab = -1;
};
