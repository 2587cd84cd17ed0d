// The report list's owner-drawn context menu: every item carries its text, its kind and an
// image from a tool-bar resource, and is measured and painted by the menu itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/OstMenu.h"
#include "platform/paint/Color.h"
#include "platform/paint/Font.h"
#include "platform/paint/ImageList.h"

namespace plat {
class CmdTarget;
}

// The tool bar whose images the list and editor menus show (cut, copy, paste, undo, then the
// list's column chooser and two sorts).
inline constexpr std::uint32_t kGfxMenuToolBar = 129;
inline constexpr plat::Color kGfxMenuMaskColor = 0xC0C0C0;
// Registers that tool bar with the program's images, once.
void EnsureGfxMenuToolBar();

class CGfxPopupMenu : public COstMenu {
public:
    // Kinds of an item besides command ids.
    static constexpr int kSubMenu = -2;
    static constexpr int kSeparator = -3;
    static constexpr int kTitle = -4;
    static constexpr std::size_t kMaxTextChars = 127;

    struct ItemRecord {
        int image = -1;  // negative: none
        int kind = 0;    // the command id, or one of the kinds above
        std::string text;
    };

    CGfxPopupMenu();
    ~CGfxPopupMenu();
    CGfxPopupMenu(const CGfxPopupMenu&) = delete;
    CGfxPopupMenu& operator=(const CGfxPopupMenu&) = delete;

    bool LoadToolBar(std::uint32_t resourceId);
    // Makes every item of the menu (sub-menus too) owner-drawn with its record.
    void MakeOwnerDraw(plat::Menu& menu);
    void UpdateMenuState(plat::Menu& menu, plat::CmdTarget& window);
    bool CreateBoldFont();

    void MeasureItem(plat::MeasureItemStruct& mis) const;
    void DrawItem(plat::DrawItemStruct& dis) const;

    // The image of a command, -1 for none.
    int ImageOf(std::uint32_t command) const;
    plat::Size CellSize() const { return m_cell; }

private:
    ItemRecord* AddRecord(int kind, const std::string& text);

    bool m_bHasBold = false;
    plat::Font m_boldFont;
    plat::Font m_menuFont;
    plat::Size m_cell{20, 20};
    plat::ImageList m_images;
    plat::ImageList m_checkMark;
    plat::Color m_crText, m_crHighlightText, m_crFace, m_crMenu, m_crHighlight, m_crLight, m_crShadow, m_crGrey;
    std::vector<std::unique_ptr<ItemRecord>> m_items;
    std::vector<std::pair<int, std::uint16_t>> m_imageMap;
};
