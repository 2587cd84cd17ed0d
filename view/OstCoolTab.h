// The skinned tab strip. So far its list mode: an information list shown in place of the
// tabs, filled and emptied through the strip.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/InfoIndexFile.h"
#include "platform/ui/Window.h"

class CKtListBoxIndex;
class COstCoolTab;

// What the tab strip sends its parent with "BCGM_ONCHANGE_ACTIVE_TAB" and
// "BCGM_ONRBUP_ACTIVE_TAB" (lParam): the strip's code (-1) or a special click's, and the strip.
struct TabStripNotification {
    std::int32_t nCode = -1;
    COstCoolTab* pStrip = nullptr;
};
// A button of the strip (wParam with the codes -3 and -5): the tab list or the other button.
struct TabStripButton {
    std::uint16_t wKind = 0;
};
inline constexpr std::uint16_t kTabListButton = 0x1000;
inline constexpr std::uint16_t kTabOtherButton = 0x2000;
inline constexpr const char* kTabChangeMessage = "BCGM_ONCHANGE_ACTIVE_TAB";
inline constexpr const char* kTabRButtonUpMessage = "BCGM_ONRBUP_ACTIVE_TAB";

class COstCoolTab : public plat::Window {
public:
    COstCoolTab();
    ~COstCoolTab() override;

    // On: the list is made (once) as a child with an empty rectangle; off: it is hidden.
    bool SetListMode(bool on);
    bool IsListMode() const { return m_bListMode; }
    CKtListBoxIndex* GetListBox() const { return m_pListBox.get(); }
    // List mode: a line for the record; -1 outside list mode.
    int AddListItem(const InfoIndex& record);
    // Removes every tab, or in list mode every list line.
    void DeleteAllItems();

private:
    std::unique_ptr<CKtListBoxIndex> m_pListBox;
    bool m_bListMode = false;

    // --- the tabs: one per page of the current tab group ---
public:
    struct TabItem {
        plat::WindowId hWnd = 0;  // the page's child frame; 0 while the page is not open
        std::string strPageName;
        std::string strTitle;
        std::uint16_t wKind = 0;
        std::uintptr_t dwData = 0;
    };
    // Inserts before index (at the end when past it); the index used.
    int InsertItem(int index, const TabItem& item);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // The item, null for an invalid index.
    TabItem* GetItemPtr(int index);
    bool DeleteItem(int index);
    int GetCurSel() const { return m_nCurSel; }
    // -1 clears the selection; false for an invalid index.
    bool SetCurSel(int index, bool notify = false);
    // The tabs first..end (-1: all) as "%i、%s" at the cursor, the current one checked; the
    // chosen tab is selected and its index + 1 returned, 0 when none was chosen.
    int TrackTabMenu(int first = -1, int end = -1);

private:
    std::vector<TabItem> m_items;
    int m_nCurSel = -1;
};
