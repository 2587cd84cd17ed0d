// The command-UI update of pop-up menus the framework does not update by itself: the item
// state object without assertions, and the walk over a menu's items and sub-menus.
#pragma once

#include "platform/controls/CmdTarget.h"

namespace plat {
class Menu;
class Window;
}

class CCmdUIEx : public plat::CmdUi {
public:
    explicit CCmdUIEx(plat::Menu* menu = nullptr, int index = -1, int count = 0);

    // A menu item: nothing for a pop-up item or an index past the count, else enabled or
    // grayed by position. A control: the focus moves on first when it is disabled.
    void enable(bool on = true) override;
    void setCheck(int check = 1) override;
    void setText(const std::string& text) override;
    // The control being updated (a tool bar's or a dialog bar's), null for menu items.
    void SetOther(plat::Window* control) { m_pOther = control; }
    void SetIndexMax(int count) { m_nIndexMax = count; }

private:
    bool IsMenuItemUsable() const;
    plat::Window* m_pOther = nullptr;
    int m_nIndexMax = 0;
};

// Updates the menu's items through the target's command route (commands without a handler are
// disabled): all items and then every sub-menu, or only the last item.
void UpdateMenuItems(plat::Menu* menu, plat::CmdTarget* target, bool allItems);
