// Menus declared as data: items with command ids, flags and nested pop-ups, built into a Menu.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls/Menu.h"

namespace plat {

struct MenuTemplateItem {
    std::uint32_t id = 0;     // command id; 0 for separators and pop-ups
    std::string text;
    std::uint32_t flags = 0;  // MF_* (MF_SEPARATOR, MF_CHECKED, MF_GRAYED, MFT_RADIOCHECK, ...)
    std::vector<MenuTemplateItem> children;  // a pop-up when not empty or when MF_POPUP is set
};

// Short forms for declaring the items.
inline MenuTemplateItem menuItem(std::uint32_t id, std::string text, std::uint32_t flags = 0)
{
    return {id, std::move(text), flags, {}};
}
inline MenuTemplateItem menuSeparator() { return {0, {}, MF_SEPARATOR, {}}; }
inline MenuTemplateItem menuPopup(std::string text, std::vector<MenuTemplateItem> children,
                                  std::uint32_t flags = 0)
{
    return {0, std::move(text), flags | MF_POPUP, std::move(children)};
}

struct MenuTemplate {
    std::vector<MenuTemplateItem> items;

    // A new menu with the items in order, pop-ups nested as declared.
    Menu build() const;
};

} // namespace plat
