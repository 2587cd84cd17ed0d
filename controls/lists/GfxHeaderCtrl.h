// The report list's header: the sort state and the per-column masks the list reads and writes,
// and the header image list.
#pragma once

#include <cstdint>
#include <memory>

#include "controls/HeaderCtrlEx.h"
#include "controls/lists/Background.h"

namespace plat {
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
};

// Bit 1 << n for a column id or position, none for one outside the 32 bits of a mask.
inline std::uint32_t GfxColumnBit(int n) { return n >= 0 && n < 32 ? (1u << n) : 0u; }
