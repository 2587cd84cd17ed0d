#include "controls/CmdUIEx.h"

#include "platform/controls/Dialog.h"
#include "platform/controls/Menu.h"
#include "platform/ui/Window.h"

CCmdUIEx::CCmdUIEx(plat::Menu* menu, int index, int count) : m_nIndexMax(count)
{
    setMenuItem(menu, index);
}

bool CCmdUIEx::IsMenuItemUsable() const
{
    plat::Menu* m = menu();
    if (!m || index() < 0 || index() >= m_nIndexMax || index() >= m->getMenuItemCount()) return false;
    return m->getSubMenu(index()) == nullptr;
}

void CCmdUIEx::enable(bool on)
{
    if (menu()) {
        if (!IsMenuItemUsable()) return;
        menu()->enableMenuItem(static_cast<std::uint32_t>(index()),
                               plat::MF_BYPOSITION | (on ? plat::MF_ENABLED : plat::MF_GRAYED));
        plat::CmdUi::enable(on);
        return;
    }
    if (!m_pOther || !m_pOther->exists()) return;
    if (!on && plat::Window::focus() == m_pOther->id()) {
        if (auto* dialog = dynamic_cast<plat::Dialog*>(m_pOther->parent())) dialog->nextDlgCtrl();
    }
    m_pOther->enable(on);
    plat::CmdUi::enable(on);
}

void CCmdUIEx::setCheck(int check)
{
    if (menu() && IsMenuItemUsable())
        menu()->checkMenuItem(static_cast<std::uint32_t>(index()),
                              plat::MF_BYPOSITION | (check ? plat::MF_CHECKED : plat::MF_UNCHECKED));
    plat::CmdUi::setCheck(check);
}

void CCmdUIEx::setText(const std::string& text)
{
    if (menu() && IsMenuItemUsable()) {
        const std::uint32_t pos = static_cast<std::uint32_t>(index());
        const std::uint32_t state = menu()->getMenuState(pos, plat::MF_BYPOSITION);
        const int id = menu()->getMenuItemId(index());
        menu()->modifyMenu(pos, plat::MF_BYPOSITION | (state & (plat::MF_GRAYED | plat::MF_CHECKED)),
                           static_cast<std::uint32_t>(id), text);
    }
    plat::CmdUi::setText(text);
}

namespace {

void updateMenuItemAt(plat::Menu& menu, plat::CmdTarget& target, int position, int count)
{
    const int id = menu.getMenuItemId(position);
    // Separators have id 0; pop-up items (-1) are left to their own level.
    if (id == 0 || id == -1) return;
    CCmdUIEx ui(&menu, position, count);
    ui.setId(static_cast<std::uint32_t>(id));
    target.routeUpdate(ui, true);
}

} // namespace

void UpdateMenuItems(plat::Menu* menu, plat::CmdTarget* target, bool allItems)
{
    if (!menu || !target) return;
    const int count = menu->getMenuItemCount();
    if (count == 0) return;
    if (!allItems) {
        updateMenuItemAt(*menu, *target, count - 1, count);
        return;
    }
    for (int position = 0; position < count; ++position)
        updateMenuItemAt(*menu, *target, position, count);
    for (int position = 0; position < count; ++position)
        if (plat::Menu* sub = menu->getSubMenu(position)) UpdateMenuItems(sub, target, true);
}
