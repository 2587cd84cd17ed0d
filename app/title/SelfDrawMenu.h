// The more button's pop-up menu: the makers' context menu with a count of inserted items, whose
// items that carry a CSelfMenuItemData are drawn from its two images.
#pragma once

#include "controls/OstMenu.h"

#include <cstdint>
#include <string>

class CSelfDrawMenu : public COstMenu {
public:
    CSelfDrawMenu();
    virtual ~CSelfDrawMenu() = default;
    // The owner-draw handlers point at this object: it is neither copied nor moved.
    CSelfDrawMenu(const CSelfDrawMenu&) = delete;
    CSelfDrawMenu& operator=(const CSelfDrawMenu&) = delete;

    // Counts the item and inserts it (by position or command, as flags say).
    bool InsertItem(std::uint32_t position, std::uint32_t flags, std::uint32_t id, const std::string& text);
    // An item with both images: the normal one when drawn whole or deselected, the hover one
    // while selected; nothing otherwise.
    virtual void DrawItem(plat::DrawItemStruct& item);
    // An item with a normal image is that image's size, less the check-mark width plus 1.
    virtual void MeasureItem(plat::MeasureItemStruct& item);

    std::int32_t m_nBorderWidth = 0;
    std::int32_t m_nInsertedItems = 0;
};
