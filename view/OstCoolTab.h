// The skinned tab strip: a fixed left group, the tabs and a fixed right group, a selection that
// the owner drives, a list mode that shows an information list in place of the tabs, its skin
// and painting, and its page-file record.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/InfoIndexFile.h"
#include "formula/data/FormulaParamInfo.h"
#include "host/CommandIds.h"
#include "host/Messages.h"
#include "platform/paint/Color.h"
#include "platform/paint/Geometry.h"
#include "platform/paint/Image.h"
#include "platform/ui/Window.h"

class CExtButtonTab;
class CKtListBoxIndex;
class CKtGridTable;
class CKtView;
class COstCoolTab;
struct FontProperty;
struct TabStripNotification;

namespace plat {
class Archive;
class Font;
}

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
inline constexpr const char* kTabChangeHlMessage = "BCGM_CHANGE_HL_TAB";

// Style bits of the strip.
inline constexpr std::uint32_t kTabStyleLeftList = 0x1;
inline constexpr std::uint32_t kTabStyleRightList = 0x2;
inline constexpr std::uint32_t kTabStyleAddButton = 0x4;
inline constexpr std::uint32_t kTabStyleCloseBoxes = 0x8;
inline constexpr std::uint32_t kTabStyleListMode = 0x1000;
inline constexpr std::uint32_t kTabStyleEqualWidth = 0x2000;
inline constexpr std::uint32_t kTabStyleMultiRow = 0x4000;
inline constexpr std::uint32_t kTabStyleSystemColours = 0x8000;
inline constexpr std::uint32_t kTabStyleVertLeft = 0x10000;
inline constexpr std::uint32_t kTabStyleTop = 0x20000;
inline constexpr std::uint32_t kTabStyleVertRight = 0x40000;
inline constexpr std::uint32_t kTabStyleFlat = 0x80000;
// Item state bits.
inline constexpr std::uint32_t kTabStateReselect = 0x2000;
inline constexpr std::uint32_t kTabStateFixed = 0x10000000;
inline constexpr std::uint32_t kTabStateShItem = 0x100000;
// Ids of special fixed items.
inline constexpr std::int32_t kTabIdLeftItem = 0x8000;
inline constexpr std::int32_t kTabIdCommandItem = 0x40000000;
// The strip's layout button (a child window).
inline constexpr std::uint32_t kLayoutButtonId = 1211;

// The colours and image names of a strip's skin, read from the advance settings file.
struct TabSkin {
    int topPlacement = 0;
    int advanced = 0;
    plat::Color backStart = plat::rgb(219, 30, 30);
    plat::Color backEnd = plat::rgb(130, 17, 17);
    int backDirection = 0;
    plat::Color selStart = plat::rgb(252, 222, 127);
    plat::Color selEnd = plat::rgb(228, 176, 17);
    int selDirection = 0;
    plat::Color fixedText = plat::rgb(255, 255, 0);
    plat::Color pressedText = plat::rgb(255, 0, 0);
    plat::Color normalText = plat::rgb(247, 243, 233);
    plat::Color active = plat::rgb(212, 208, 200);
    plat::Color separator = plat::rgb(128, 128, 128);
    plat::Color selectedText = plat::rgb(0, 0, 0);
    std::string backImage;
    std::string topImage;
    std::string bottomImage;
    std::string leftImage;
    std::string rightImage;

    // The keys are prefix + key text in section "Tab设置" of Setting/AdvanceFile.cfg.
    void Load(const std::string& prefix);
};

// "r,g,b" (missing numbers 0); an empty text gives the fallback.
plat::Color ParseTabSkinColour(const std::string& text, plat::Color fallback);

class COstCoolTab : public plat::Window {
public:
    // One tab or fixed item.
    struct OstTCItem {
        std::uint32_t state = 0;
        plat::Rect rect;
        plat::Rect dropRect;
        std::string text;
        std::int32_t id = -1;
        std::uintptr_t data = 0;  // the owner's value; the strip never reads through it
        std::string command;
        std::string extra;
        std::int32_t image = -1;
        std::int16_t width = 0;
        std::int16_t dropWidth = 0;
        plat::Rect closeRect;
        // What the owners keep per tab beyond the strip's own fields.
        plat::WindowId window = 0;  // a page tab: its child frame, 0 while the page is not open
        std::string pageName;       // a page tab: the page it opens
        std::int32_t tabKind = 0;   // a formula or template tab: what a click does
        std::uint32_t tabStyle = 0; // its style flags
        std::int32_t drawFlags = 0; // pass flags of the last paint

        // The fixed item's action by id for the owner, with the cursor at screen; the owner is
        // told with "BCGM_ONCHANGE_ACTIVE_TAB" unless the action says otherwise.
        int DoAction(plat::Window* owner, TabStripNotification* note, plat::Point screen);
        // 0x100 (a menu of the node's children), 0x400 (block.def entries) or 0.
        int HasDropDown() const;
        // A click (client point) on the drop-down part: the menu; 1 when it took the click.
        int OnDropDownClick(plat::Point p, COstCoolTab* strip);
    };
    // A node of a table's tab set (and of a drop-down menu); deleting it deletes its children.
    struct TabItemData {
        std::uint32_t flags = 0;
        std::string name;  // at most 32 bytes
        formula::FormulaParamInfo request;
        std::string layoutName;  // at most 32 bytes
        plat::WindowId owner = 0;
        CKtGridTable* grid = nullptr;  // the grid last made for the node, not owned
        std::vector<std::unique_ptr<TabItemData>> children;
        std::string text;  // the web page of an HTML tab

        // The children as a pop-up at the screen point; the owner host shows the chosen one.
        int ShowMenu(plat::Point screen);
    };
    // The common tab-item description of GetItem and SetItem (mask: plat::TCIF_*).
    struct ItemInfo {
        std::uint32_t mask = 0;
        char* pszText = nullptr;
        int cchTextMax = 0;
        std::int32_t iImage = -1;
        std::uintptr_t lParam = 0;
    };

    explicit COstCoolTab(std::uint32_t style = kTabStyleTop);
    ~COstCoolTab() override;

    virtual bool Create(plat::Window* parent, std::uint32_t windowStyle, std::uint32_t id);
    void SetSkinName(const std::string& name) { m_strSkinName = name; }
    const std::string& GetSkinName() const { return m_strSkinName; }
    void SetFontHolder(FontProperty* entry) { m_pFontEntry = entry; }
    void SetOrderStore(const std::string& file, const std::string& section)
    {
        m_strOrderFile = file;
        m_strOrderSection = section;
    }

    // --- items (index arguments refer to the tabs) ---
    // Fixed state bit: -1 when a fixed item with the id and text exists, else its index in the
    // fixed left group; otherwise the tab is inserted at index (clamped) and index returned.
    int InsertItem(std::uint32_t state, int index, const std::string& text, std::int32_t id = -1,
                   std::uintptr_t data = 0, int width = 0, const std::string& extra = std::string());
    // A tab with the owner's fields filled in; its index.
    int InsertItem(int index, OstTCItem item);
    void AddCommandItem(std::uint32_t state, const std::string& text, const std::string& command);
    // Removes a tab; the selection stays on its tab (none when it was this one).
    bool DeleteItem(int index);
    // Removes every tab, or in list mode every list line.
    bool DeleteAllItems();
    void DeleteFixedItems();
    int GetItemCount() const;
    OstTCItem* GetItemPtr(int index);
    const OstTCItem* GetItemPtr(int index) const;
    OstTCItem* GetFixedItemPtr(int index);
    OstTCItem* GetRightItemPtr(int index);
    OstTCItem* GetCurItemPtr() { return GetItemPtr(m_nCurSel); }
    // The selection the last paint showed (-1 before one).
    int GetPaintedSel() const { return m_nPaintedSel; }
    int GetFixedItemCount() const { return int(m_fixedItems.size()); }
    int GetRightItemCount() const { return int(m_rightItems.size()); }
    // The text always comes back terminated, cut at a character boundary.
    bool GetItem(int index, ItemInfo* info) const;
    bool SetItem(int index, const ItemInfo& info);
    bool SetFixedItemText(std::int32_t id, const std::string& text);
    bool HasFixedItem(std::int32_t id) const;
    bool HasFixedItem(std::int32_t id, const std::string& text) const;
    // which 0 the text, 1 the command string.
    int FindItemByText(const std::string& text, int which = 0) const;
    int FindItemByWnd(std::uintptr_t data) const;
    // The strip's buttons by control id (1201-1211), null when the style made none.
    CExtButtonTab* GetButton(std::uint32_t id) const;
    // The buttons LayoutButtons places, in creation order.
    std::vector<std::uint32_t> GetLaidOutButtonIds() const;
    // The buttons' commands (1200-1211).
    void OnButtonCommand(std::uint32_t id);
    // The layout menus of the buttons 1204, 1210 and 1211, at the point of LayoutMenuPoint.
    void ShowLayoutMenu(std::uint32_t id);
    // The menu's screen point: below the 版面 button, else at the add button's rectangle.
    plat::Point LayoutMenuPoint(std::uint32_t id) const;
    // The strip's commands: 27881 edits the host's tab set or its fixed category.
    virtual void OnTabCommand(std::uint32_t command);
    // After a click selected a tab: the selection handler of the strips that have one.
    virtual void OnTabSelected(int index) {}
    // The index of the tab whose item data is the value; -1 when none.
    virtual int FindTabByData(std::uintptr_t data) { return FindItemByWnd(data); }
    // Records the page that owns the strip; strips with a tab set of their own build it here
    // (none when keep is set).
    virtual void AttachPage(plat::Window* owner, int keep) {}
    // Places the strip in rect; a second rectangle loses the strip's height plus 1 at its bottom.
    virtual void LayoutInRect(const plat::Rect& rect, plat::Rect* second);
    // Strips with a tab set per page build it here: the owner page and the panel ids (null: the
    // kept or default set).
    virtual void LoadTabs(CKtView* owner, const std::vector<int>* ids) {}
    // The page kind and market the strip's owner now shows (the first word is not read); 1 when
    // the tabs were built again.
    virtual int OnMarketChanged(int ignored, int kind, std::uint16_t market) { return 0; }

    // --- selection ---
    int GetCurSel() const;
    // index, or -1 when force is 0 and index is already selected (or it is out of range).
    int SetCurSel(int index, int force = 0);
    // Selects as a click does: repaints and tells the parent (code -1).
    void SelectAndNotify(int index);
    int GetFixedSel() const { return m_nFixedSel; }
    int SetFixedSel(int index)
    {
        m_nFixedSel = std::int16_t(index);
        return 0;
    }
    int EnsureVisible(int index);
    int GetFirstVisible() const { return m_nFirstVisible; }

    // --- list mode ---
    bool SetListMode(bool on);
    bool IsListMode() const;
    CKtListBoxIndex* GetListBox() const { return m_pListBox.get(); }
    // List mode: a line for the record; -1 outside list mode.
    int AddListItem(const InfoIndex& record);

    // --- measurements ---
    plat::Size GetIdealSize();
    // False and an empty rectangle when all three groups are empty.
    bool GetIdealRect(plat::Rect* rect);
    int GetRightGroupWidth();
    int GetRowCount() const { return m_nRowCount; }
    // The tabs from..to (-1: 0 / the count) as "%i、%s" at the cursor, the current one checked;
    // the chosen tab is selected and its index + 1 returned, 0 when none was chosen.
    int ShowTabListMenu(int from = -1, int to = -1);
    int TrackTabMenu(int from = -1, int to = -1) { return ShowTabListMenu(from, to); }
    bool RefreshFont();
    void LayoutButtons();
    void SetIndent(int indent) { m_nIndent = std::int16_t(indent); }

    void AddStyle(std::uint32_t bits) { m_dwStyle |= bits; }
    void RemoveStyle(std::uint32_t bits) { m_dwStyle &= ~bits; }
    void SetStyleWord(std::uint32_t style) { m_dwStyle = style; }
    std::uint32_t GetStyle() const { return m_dwStyle; }
    // All bits of the mask are set in the strip's style.
    bool HasStyle(std::uint32_t mask) const { return (m_dwStyle & mask) == mask; }
    bool IsHorizontal() const { return (m_dwStyle & (kTabStyleTop | kTabStyleFlat)) != 0; }
    void SetCode(std::uint16_t market, const std::string& code)
    {
        m_codeMarket = market;
        m_strCode = code;
    }
    std::uint16_t GetCodeMarket() const { return m_codeMarket; }
    const std::string& GetCodeText() const { return m_strCode; }

    // The item under a client point: group 0 fixed left, 1 tabs, 2 fixed right; -1 when none.
    int HitTest(plat::Point p, int* group = nullptr) const;
    int HitTestTab(plat::Point p) const;

    // --- skin ---
    void LoadSkin(const std::string& prefix);
    const TabSkin& GetSkin() const { return m_skin; }
    bool HasLabelImage() const { return !m_labelImage.isNull(); }
    bool HasCloseImage() const { return !m_closeMark.image.isNull(); }
    // How many image files the strip has loaded (LoadSkin only).
    int GetImageLoadCount() const { return m_nImageLoads; }
    // The screen width GetIdealSize compares with (0: the real screen).
    static void SetScreenWidthForTests(int width);
    // Paints the strip into dc (the window's paint handler does the same).
    void PaintTo(plat::Dc& dc);
    // Places every item as a paint would, without showing anything (the rectangles hits use).
    void RecalcItemRects();
    // The height the owners without their own measurement give the strip.
    static constexpr int kStripHeight = 22;

    // --- the page-file record: every tab but the selected one ---
    bool Serialize(plat::Archive& ar);

protected:
    void onPaint(plat::Dc& dc) override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onRButtonUp(std::uint32_t flags, plat::Point p) override;
    void onMouseMove(std::uint32_t, plat::Point p) override;
    void onMouseLeave() override;
    void onLButtonDblClk(std::uint32_t flags, plat::Point p) override;
    void onRButtonDown(std::uint32_t flags, plat::Point p) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId control) override;

public:
    // The strip's own elements under a left click: close boxes, the add button, the list marks;
    // true when the click ends there.
    bool OnStripClick(plat::Point p);
    // The list areas at the strip's ends (styles 0x1 and 0x2) under a right click; true on a hit.
    bool OnScrollMarkClick(plat::Point p);

protected:
    void NotifyParent(const char* message, plat::WParam w, int code = -1);

private:
    struct Mark {
        plat::Rect rect;
        int index = -1;
        plat::Image image;
    };
    struct PaintArea;
    const plat::Font* StripFont() const;
    int TextWidth(const std::string& text) const;
    plat::Size MeasureA() const;
    int ItemWidth(const OstTCItem& item, bool fixed, int cell) const;
    void PaintHorizontal(plat::Dc& dc);
    void PaintVertical(plat::Dc& dc);
    void PaintItems(plat::Dc& dc, const plat::Rect& area, bool horizontal);
    void DrawItem(plat::Dc& dc, OstTCItem& item, const plat::Rect& r, int flags, bool horizontal);
    void DrawItemText(plat::Dc& dc, const OstTCItem& item, plat::Rect r, plat::Color colour,
                      bool horizontal);
    void LoadImage(plat::Image& image, const std::string& name, bool whiteKey);
    static int ScreenWidth();

    std::vector<std::unique_ptr<OstTCItem>> m_fixedItems;
    std::vector<std::unique_ptr<OstTCItem>> m_tabs;
    std::vector<std::unique_ptr<OstTCItem>> m_rightItems;
    std::int16_t m_nCurSel = -1;
    int m_nPaintedSel = -1;
    std::int16_t m_nHotItem = -1;
    std::int16_t m_nHotClose = -1;
    std::int16_t m_nFirstVisible = 0;
    std::int16_t m_nPressedFixed = -1;
    std::uint32_t m_dwStyle = 0;
    std::uint16_t m_codeMarket = 0;
    std::string m_strCode;
    std::int16_t m_nFixedSel = -1;
    plat::Image m_backImage;
    plat::Image m_labelImage;
    plat::Image m_itemBack;
    plat::Image m_toolbarBack;
    Mark m_leftMark, m_rightMark, m_addButton, m_closeMark;
    std::string m_strSkinName;
    std::string m_strOrderFile, m_strOrderSection;
    std::int16_t m_nRowCount = 2;
    std::int16_t m_nIndent = 6;
    std::int16_t m_nButtonsWidth = 0;
    FontProperty* m_pFontEntry = nullptr;
    std::unique_ptr<CKtListBoxIndex> m_pListBox;
    struct StripButton {
        std::unique_ptr<CExtButtonTab> button;
        bool laidOut = false;
    };
    std::vector<StripButton> m_buttons;
    void CreateButtons();
    TabSkin m_skin;
    int m_nImageLoads = 0;

    // The companion strip (not owned) and whether the strip shows it.
public:
    void SetCompanion(plat::Window* companion, bool show)
    {
        m_companion = companion ? companion->id() : 0;
        m_bShowCompanion = show;
    }
    bool HasCompanion() const { return m_bShowCompanion; }
    // Shows or hides the companion strip (when one is attached), then lays the page out again.
    void ShowSubStrip(bool show, plat::Window* page);
    // Shows or hides the layout button (child 1211).
    void ShowLayoutButton(bool show);
    plat::Window* GetCompanion() const { return plat::Window::fromId(m_companion); }
    // A window laid out inside the strip (the news ticker), not owned: from x 400 to the right
    // group, 3 pixels below the top to 2 above the bottom. Null takes it away.
    void SetInnerWindow(plat::Window* window);
    plat::Window* GetInnerWindow() const { return plat::Window::fromId(m_inner); }
    // Where the inner window goes in the current client area.
    plat::Rect InnerWindowRect();
    // Adds the fixed market items of the flag bits, each once, in the strip's order.
    void BuildMarketTabs(std::uint32_t flags, const void* bitmap = nullptr);

private:
    plat::WindowId m_companion = 0;
    bool m_bShowCompanion = false;
    plat::WindowId m_inner = 0;
    void PlaceInnerWindow();

    // Formula tab groups: the mode buttons (formula list, templates) and the tab under the mouse.
public:
    struct ModeButton {
        std::uint32_t flags = 0;  // 0x2000000 formula list, 0x4000000 templates
        std::string text;
    };
    int AddModeButton(std::uint32_t flags, const std::string& text);
    int GetModeButtonCount() const { return static_cast<int>(m_modeButtons.size()); }
    ModeButton* GetModeButton(int index);
    ModeButton* GetActiveModeButton() { return GetModeButton(m_nActiveMode); }
    int GetActiveModeIndex() const { return m_nActiveMode; }
    void SetActiveModeIndex(int index) { m_nActiveMode = index; }
    // The tab under the mouse: its index (-1 when none) and item.
    int GetHotIndex() const { return m_nHotItem < GetItemCount() ? m_nHotItem : -1; }
    OstTCItem* GetHotItem() { return GetItemPtr(GetHotIndex()); }
    void SetHotIndex(int index) { m_nHotItem = std::int16_t(index); }

private:
    std::vector<ModeButton> m_modeButtons;
    int m_nActiveMode = -1;
};

// A new strip of the style with the skin name, made as a child of parent, or null.
std::unique_ptr<COstCoolTab> CreateCoolTab(plat::Window* parent, std::uint32_t style,
                                           const std::string& skinName);
