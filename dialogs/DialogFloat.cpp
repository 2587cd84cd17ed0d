#include "dialogs/DialogFloat.h"

#include "dialogs/DlgMini.h"
#include "platform/ui/Window.h"

std::vector<CDialogFloat::UserItem>& CDialogFloat::UserItems()
{
    static std::vector<UserItem> items;
    return items;
}

void ShowKeptFloatingWindows()
{
    for (const CDialogFloat::UserItem& item : CDialogFloat::UserItems()) {
        if (!item.bShow || !item.bKeepShown) continue;
        if (plat::Window* w = plat::Window::fromId(item.window)) w->show(plat::SW_SHOW);
    }
    CDlgMini* mini = CDlgMini::GetInstance();
    if (mini && mini->exists() && mini->m_bStayShown) mini->show(plat::SW_SHOW);
}
