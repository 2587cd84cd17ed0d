#include "dialogs/FloatWindows.h"

#include "platform/ui/Window.h"

std::vector<FloatUserItem>& GetFloatUserItems()
{
    static std::vector<FloatUserItem> items;
    return items;
}

MiniWindowState& GetMiniWindowState()
{
    static MiniWindowState state;
    return state;
}

void ShowKeptFloatingWindows()
{
    for (const FloatUserItem& item : GetFloatUserItems()) {
        if (!item.bShow || !item.bKeepShown) continue;
        if (plat::Window* w = plat::Window::fromId(item.window)) w->show(plat::SW_SHOW);
    }
    const MiniWindowState& mini = GetMiniWindowState();
    if (!mini.bStayShown) return;
    if (plat::Window* w = plat::Window::fromId(mini.window)) w->show(plat::SW_SHOW);
}
