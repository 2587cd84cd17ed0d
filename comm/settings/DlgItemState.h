// Showing and enabling a dialog's control by id (nothing when the dialog has none).
#pragma once

#include "platform/controls/Dialog.h"

inline void ShowDlgItem(plat::Dialog& dlg, int id, bool show)
{
    if (plat::Window* w = dlg.item(id))
        w->show(show ? plat::SW_SHOW : plat::SW_HIDE);
}

inline void EnableDlgItem(plat::Dialog& dlg, int id, bool on)
{
    if (plat::Window* w = dlg.item(id))
        w->enable(on);
}
