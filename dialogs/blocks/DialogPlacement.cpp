#include "dialogs/blocks/DialogPlacement.h"

#include "platform/paint/Screen.h"
#include "platform/ui/Window.h"

void CenterDialogOnScreen(plat::Window* dialog)
{
    if (!dialog || !dialog->exists()) return;
    const plat::Rect r = dialog->windowRect();
    const int x = plat::getSystemMetrics(plat::SM_CXFULLSCREEN) / 2 - r.width() / 2;
    const int y = plat::getSystemMetrics(plat::SM_CYFULLSCREEN) / 2 - r.height() / 2;
    dialog->moveWindow(x, y, r.width(), r.height());
}

void CenterDialogOnWindow(plat::Window* dialog, const plat::Window* over)
{
    if (!dialog || !dialog->exists() || !over || !over->exists()) return;
    const plat::Rect o = over->windowRect();
    const plat::Rect r = dialog->windowRect();
    dialog->moveWindow(o.left + (o.width() - r.width()) / 2, o.top + (o.height() - r.height()) / 2, r.width(),
                       r.height());
}
