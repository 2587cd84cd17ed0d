#include "view/MenuItemSearch.h"

#include "platform/base/Text.h"
#include "platform/controls/Menu.h"

int FindMenuItemByText(const plat::Menu* menu, const std::string& text, bool descend)
{
    return FindMenuItemByText(menu, text, false, descend);
}

int FindMenuItemByText(const plat::Menu* menu, const std::string& text, bool exact, bool descend)
{
    if (!menu) return -1;
    for (int i = 0; i < menu->getMenuItemCount(); ++i) {
        const std::string item = menu->getMenuString(std::uint32_t(i), plat::MF_BYPOSITION);
        const std::string_view trimmed = plat::trimWhite(item);
        if (exact ? trimmed == text : trimmed.find(text) != std::string_view::npos) return i;
        if (!descend) continue;
        const int inner = FindMenuItemByText(menu->getSubMenu(i), text, exact, true);
        if (inner >= 0) return inner;
    }
    return -1;
}

plat::Menu* FindSubMenuByText(const plat::Menu* menu, const std::string& text)
{
    if (!menu) return nullptr;
    for (int i = 0; i < menu->getMenuItemCount(); ++i)
        if (plat::trimWhite(menu->getMenuString(std::uint32_t(i), plat::MF_BYPOSITION)) == text)
            return menu->getSubMenu(i);
    return nullptr;
}
