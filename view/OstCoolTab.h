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

    // The tabs: items with a caption, a window, item data and a kind word; a click selects one
    // and tells the parent with "BCGM_ONCHANGE_ACTIVE_TAB" (right button: "BCGM_ONRBUP_ACTIVE_TAB").
public:
    struct TabItem {
        std::string text;          // the caption (a page tab: the page's title)
        int image = -1;
        std::uintptr_t data = 0;
        plat::WindowId window = 0;  // a page tab: its child frame, 0 while the page is not open
        std::uint16_t kind = 0;
        std::string pageName;       // a page tab: the page it opens
        std::int32_t tabKind = 0;   // a formula or template tab: what a click does
        std::uint32_t tabStyle = 0; // its style flags
    };
    static constexpr int kStripHeight = 22;
    static constexpr int kTabWidth = 64;

    // Inserts a tab at index (clamped to the end); its index.
    int InsertItem(int index, const std::string& text, int image, std::uintptr_t data,
                   std::uint16_t kind);
    int InsertItem(int index, TabItem item);
    int GetItemCount() const { return static_cast<int>(m_tabs.size()); }
    TabItem* GetItemPtr(int index);
    bool DeleteItem(int index);
    int GetCurSel() const { return m_nCurSel; }
    // Selects a tab (-1: none); with notify the parent hears of it as of a click.
    bool SetCurSel(int index, bool notify = false);
    // The rectangle (0, 0, width, height) that the strip needs; empty without tabs.
    plat::Rect GetStripRect() const;
    void AddStyle(std::uint32_t bits) { m_dwStyle |= bits; }
    std::uint32_t GetStyle() const { return m_dwStyle; }
    // The tab under a client point, -1 when none.
    int HitTestTab(plat::Point p) const;
    // The tabs first..end (-1: all) as "%i、%s" at the cursor, the current one checked; the
    // chosen tab is selected and its index + 1 returned, 0 when none was chosen.
    int TrackTabMenu(int first = -1, int end = -1);

protected:
    void onPaint(plat::Dc& dc) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onRButtonUp(std::uint32_t flags, plat::Point p) override;

private:
    void NotifyParent(const char* message, plat::WParam w);
    std::vector<TabItem> m_tabs;
    int m_nCurSel = -1;
    std::uint32_t m_dwStyle = 0;

    // The market items (fixed items by flag bit and dynamic items) and the companion strip.
public:
    struct MarketItem {
        std::uint32_t id = 0;     // a fixed item's flag bit; dynamic items: their flags
        std::string text;
        std::uint32_t state = 0;
        bool right = false;       // in the right-hand group
        std::string content;      // a dynamic item's content, read when it is clicked
    };
    static constexpr std::uint32_t kDynamicItemFlag = 0x40000000;
    // Adds the fixed items of the flag bits, each once, in the strip's order.
    void BuildMarketTabs(std::uint32_t flags, const void* bitmap = nullptr);
    void AddDynamicItem(std::uint32_t flags, const std::string& text, const std::string& content);
    int GetMarketItemCount() const { return static_cast<int>(m_marketItems.size()); }
    const std::vector<MarketItem>& GetMarketItems() const { return m_marketItems; }
    // The companion strip (not owned) and whether the strip shows it.
    void SetCompanion(plat::Window* companion, bool show)
    {
        m_companion = companion ? companion->id() : 0;
        m_bShowCompanion = show;
    }
    bool HasCompanion() const { return m_bShowCompanion; }
    plat::Window* GetCompanion() const { return plat::Window::fromId(m_companion); }

private:
    std::vector<MarketItem> m_marketItems;
    plat::WindowId m_companion = 0;
    bool m_bShowCompanion = false;

    // The whole style word at once (placement bits among them).
public:
    void SetStyleWord(std::uint32_t style) { m_dwStyle = style; }

    // Formula tab groups: the mode buttons (formula list, templates) and the tab under the mouse.
public:
    struct ModeButton {
        std::uint32_t flags = 0;  // 0x2000000 formula list, 0x4000000 templates
        std::string text;
    };
    int AddModeButton(std::uint32_t flags, const std::string& text);
    int GetModeButtonCount() const { return static_cast<int>(m_modeButtons.size()); }
    ModeButton* GetModeButton(int index);
    // The active mode button (null when none) and its index (-1 when none).
    ModeButton* GetActiveModeButton() { return GetModeButton(m_nActiveMode); }
    int GetActiveModeIndex() const { return m_nActiveMode; }
    void SetActiveModeIndex(int index) { m_nActiveMode = index; }
    // The tab under the mouse: its index (-1 when none) and item.
    int GetHotIndex() const { return m_nHotIndex < GetItemCount() ? m_nHotIndex : -1; }
    TabItem* GetHotItem() { return GetItemPtr(GetHotIndex()); }
    void SetHotIndex(int index) { m_nHotIndex = index; }
    // All bits of the mask are set in the strip's style.
    bool HasStyle(std::uint32_t mask) const { return (m_dwStyle & mask) == mask; }

protected:
    void onMouseMove(std::uint32_t, plat::Point p) override { m_nHotIndex = HitTestTab(p); }

private:
    std::vector<ModeButton> m_modeButtons;
    int m_nActiveMode = -1;
    int m_nHotIndex = -1;
};

// A new strip made as a child of parent with the flags as its style word, or null.
std::unique_ptr<COstCoolTab> CreateCoolTab(plat::Window* parent, std::uint32_t flags,
                                           const std::string& caption);
