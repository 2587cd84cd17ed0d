#include "platform/controls/MenuTemplate.h"

namespace plat {

namespace {

void appendItems(Menu& menu, const std::vector<MenuTemplateItem>& items)
{
    for (const MenuTemplateItem& item : items) {
        if ((item.flags & MF_POPUP) || !item.children.empty()) {
            Menu sub;
            appendItems(sub, item.children);
            menu.appendPopup(item.text, sub, item.flags & ~MF_POPUP);
        } else {
            menu.appendMenu(item.flags, item.id, item.text);
        }
    }
}

} // namespace

Menu MenuTemplate::build() const
{
    Menu menu;
    appendItems(menu, items);
    return menu;
}

} // namespace plat
