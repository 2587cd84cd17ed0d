// The report list's header: the sort state and the per-column masks the list reads and writes,
// and the header image list.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "controls/HeaderCtrlEx.h"
#include "controls/lists/Background.h"

class CGfxListCtrl;

namespace plat {
class Dc;
class Font;
class ImageList;
struct DrawItemStruct;
}

class CGfxHeaderCtrl : public CHeaderCtrlEx, public CBackground {
public:
    CGfxHeaderCtrl();
    ~CGfxHeaderCtrl() override;

    // Paints one header item of the bound list: scheme colours, title or image, sort mark.
    void DrawItem(const plat::DrawItemStruct& dis);

    // Stores the sort column and direction and the column's ascending bit; the previous column.
    int SetSortColumn(int position, int ascending);
    bool IsAscending(int position) const;
    void SetAscending(int position, bool on);

    void OnSchemeChanged() override;
    // Whether a divider drag may start at x (header client coordinates): not within half a
    // cursor width of a locked column's right edge. The answer is kept as m_bResizeAllowed.
    bool CanResizeAt(int x);
    bool m_bResizeAllowed = true;

    std::uint32_t m_dwAscending = 0;    // bit n: the column at position n was sorted ascending
    std::uint32_t m_dwNoSortMark = 0;   // by column id
    std::uint32_t m_dwLockedWidth = 0;  // by column id
    int m_nSortColumn = -1;
    int m_nSortAscending = 1;
    const plat::ImageList* m_pImageList = nullptr;  // not owned
    bool m_bDragEnabled = true;

private:
    std::unique_ptr<plat::Font> m_pFont;  // 宋体, 12 pixels

    // --- item formats of a plain header: the enhanced list's sort flags and mark images ---
public:
    struct HdItem {
        std::uint32_t mask = 0;  // HDI_FORMAT, HDI_IMAGE
        int fmt = 0;             // HDF_*
        int iImage = 0;
    };
    // An item without a format of its own reads HDF_STRING with its column's alignment.
    bool GetItemFormat(int item, HdItem* out) const;
    bool SetItemFormat(int item, const HdItem& in);
    // Items inserted or deleted at a place move the formats after it along.
    void InsertItemFormat(int item);
    void DeleteItemFormat(int item);
    void SetFormatImageList(const plat::ImageList* images) { m_pFormatImages = images; }
    const plat::ImageList* GetFormatImageList() const { return m_pFormatImages; }
    // Paints one item in the plain look: face, edge, title and its sort arrow or right image.
    void DrawFormattedItem(const plat::DrawItemStruct& dis);

private:
    std::vector<HdItem> m_aItemFormats;
    const plat::ImageList* m_pFormatImages = nullptr;  // not owned
    // The header's own column drag, with the red drop marker.
public:
    // The owner list's operation that moves a column (dragged position, drop position).
    using DragHandler = std::function<int(int& dragged, int& drop)>;
    void SetDragHandler(DragHandler handler, CGfxListCtrl* ownerList);
    // Takes the bound list's header mouse and draws the drop marker over the header.
    void InstallHeaderHooks();
    // The header's mouse (header client coordinates); true when the default handling is skipped.
    bool OnHeaderMouse(plat::MsgId msg, std::uint32_t flags, plat::Point pt);
    // A column moved from one position to another (where it now is): the sort column follows.
    void FollowMovedColumn(int from, int landed);
    bool IsDragging() const { return m_bDragging != 0; }
    int GetDropPosition() const { return m_nDropPos; }
    const plat::Rect& GetDropMarker() const { return m_rcMarker; }
    const plat::Rect& GetLastDragFrame() const { return m_rcLastDragFrame; }

private:
    void DrawDropMarker(plat::Dc& dc) const;
    int DropPositionAt(int x) const;
    void EndDrag();
    int m_bDragPending = 0;
    int m_bDragging = 0;
    std::vector<int> m_widths;
    int m_nDragColumn = -1;
    int m_nDropPos = -1;
    plat::Rect m_rcMarker;
    DragHandler m_moveHandler;
    CGfxListCtrl* m_pOwnerList = nullptr;
    plat::Rect m_rcDragFrameSize;
    plat::Rect m_rcLastDragFrame;
};

inline constexpr std::uint32_t HDI_FORMAT = 0x0004;
inline constexpr std::uint32_t HDI_IMAGE = 0x0020;
inline constexpr int HDF_JUSTIFYMASK = 0x0003;
inline constexpr int HDF_SORTDOWN = 0x0200;
inline constexpr int HDF_SORTUP = 0x0400;
inline constexpr int HDF_IMAGE = 0x0800;
inline constexpr int HDF_BITMAP_ON_RIGHT = 0x1000;
inline constexpr int HDF_STRING = 0x4000;

// Bit 1 << n for a column id or position, none for one outside the 32 bits of a mask.
inline std::uint32_t GfxColumnBit(int n) { return n >= 0 && n < 32 ? (1u << n) : 0u; }
