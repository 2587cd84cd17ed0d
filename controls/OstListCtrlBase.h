// The owner-drawn report list of the dialogs: a list type decides its images, styles, check
// rows and what its clicks, keys, selection changes and drags tell the owner.
#pragma once

#include "platform/controls/ListView.h"
#include "platform/paint/ImageList.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {
struct DrawItemStruct;
}
namespace formula {
struct StockArea;
}

// A record an owner attaches to an item (its address is the item's data); the list frees it.
struct ListItemData {
    virtual ~ListItemData() = default;
};

// One checked item as GetCheckedItems hands it out: the first-column text and the item data.
struct CheckedListItem {
    std::string text;
    std::uintptr_t data = 0;
};

// The message to the owner, its wParam codes, and the image strips.
inline constexpr plat::MsgId kListOwnerMessage = plat::WM_USER + 10;
inline constexpr plat::WParam kListPressCode = 24;
inline constexpr std::uint32_t kListStripShared = 28601;
inline constexpr plat::Color kListStripSharedMask = 0x808000;  // RGB(0, 128, 128)
inline constexpr plat::Color kListCheckStripMask = 0xFFFFFF;
inline constexpr plat::Color kListCreateStripMask = 0x0000FF;  // RGB(255, 0, 0)
inline constexpr int kListStripCell = 16;
// "Compile Drag Data" codes of a drag: over the list's surroundings, and the drop.
inline constexpr plat::WParam kListDragOver = 0;
inline constexpr plat::WParam kListDragDrop = 1;
// The longest first-column texts read.
inline constexpr std::size_t kCheckedTextChars = 255;
inline constexpr std::size_t kRowTextChars = 260;
// The frame around a selected row's text.
inline constexpr plat::Color kListSelectionFrame = 0xDADADA;

// The registered message that carries check changes and drags.
plat::MsgId CompileDragDataMessage();

class COstListCtrlBase : public plat::ListView {
public:
    COstListCtrlBase();
    ~COstListCtrlBase() override;

    // Stores the type; with a window the image list and the extended style follow it.
    void SetListType(int type);
    int GetListType() const { return m_nListType; }
    // Appends a record per checked item (image index 1); the array's new count.
    int GetCheckedItems(std::vector<std::unique_ptr<CheckedListItem>>& out) const;
    // Appends a range entry {row text, row data} per ticked row, in row order; the array's size.
    // The caller owns the entries.
    int GetCheckedAreas(std::vector<formula::StockArea*>& out) const;

    // The list keeps the record until its window goes; the address is the item's data.
    std::uintptr_t AttachItemData(std::unique_ptr<ListItemData> record);
    std::size_t GetItemDataCount() const { return m_itemData.size(); }
    void EnableDrag(bool on) { m_bDragEnabled = on; }
    bool IsDragEnabled() const { return m_bDragEnabled; }
    // The bitmap that types 21 and 22 show in place of the shared strip (0: the shared one).
    void SetOwnStripId(std::uint32_t id) { m_nOwnStripId = id; }
    const plat::ImageList& GetImages() const { return m_imageList; }

    // The owner-draw entry: one whole row.
    virtual void DrawItem(plat::DrawItemStruct& dis);
    // The drag loop; FALSE.
    virtual bool TrackItemDrag(std::uint32_t flags, plat::Point point);

    // The text as a column of that width shows it (characters cut, "..." added).
    static std::string ShortenToWidth(const plat::Dc& dc, const std::string& text, int width);

protected:
    int onCreate() override;
    void onDestroy() override;
    void onLButtonDblClk(std::uint32_t flags, plat::Point p) override;
    void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onRButtonDown(std::uint32_t flags, plat::Point p) override;
    void onMouseMove(std::uint32_t flags, plat::Point p) override;
    void onChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override;
    bool onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) override;

private:
    bool IsCheckList() const { return m_nListType == 18 || m_nListType == 19; }
    void LoadImages(std::uint32_t strip, plat::Color mask);
    // Toggles an item's check image and tells the owner.
    void ToggleCheck(int item);
    void SetCheckImage(int item, int image);
    void ReportCheck(int item, plat::WParam code);
    void OnItemChanged(const plat::NmListView& nm);
    std::string FirstColumnText(int item, std::size_t maxChars) const;
    plat::Window* ParentsParent() const;
    void FreeItemData();

    std::vector<std::unique_ptr<ListItemData>> m_itemData;
    std::int8_t m_nListType = 0;
    plat::ImageList m_imageList;
    bool m_bDragEnabled = true;
    std::uint32_t m_nOwnStripId = 0;
    // Kept while a notification that carries its address is being sent.
    plat::LvItem m_notifyItem;
    std::string m_notifyText;
    std::optional<plat::Point> m_ptPress;  // screen point of the last left press
};
