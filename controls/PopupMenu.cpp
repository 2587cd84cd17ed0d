#include "controls/PopupMenu.h"

#include "platform/controls/Menu.h"
#include "platform/controls/CmdTarget.h"
#include "platform/ui/Window.h"

std::uint32_t TrackPopupMenuEx(plat::Window* owner, plat::Menu* menu, int x, int y,
                               std::uint32_t flags, int)
{
    if (!owner || !menu || !owner->exists() || menu->getMenuItemCount() == 0) return 0;
    // The chosen id comes back to the caller; the owner's route updates the items first,
    // unless the caller asked for no notifications (items without a handler stay enabled).
    auto* updater = (flags & plat::TPM_NONOTIFY) ? nullptr : dynamic_cast<plat::CmdTarget*>(owner);
    return menu->trackPopupMenu(flags | plat::TPM_RETURNCMD, x, y, owner, updater);
}
