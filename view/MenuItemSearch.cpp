#include "view/MenuItemSearch.h"

#include "platform/base/Text.h"
#include "platform/controls/Menu.h"

int FindMenuItemByText(const plat::Menu* menu, const std::string& text, bool descend)
{
    if (!menu) return -1;
    for (int i = 0; i < menu->getMenuItemCount(); ++i) {
        const std::string item = menu->getMenuString(std::uint32_t(i), plat::MF_BYPOSITION);
        if (plat::trimWhite(item).find(text) != std::string_view::npos) return i;
        if (!descend) continue;
        const int inner = FindMenuItemByText(menu->getSubMenu(i), text, true);
        if (inner >= 0) return inner;
    }
    return -1;
}
