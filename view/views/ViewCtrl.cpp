#include "view/views/ViewCtrl.h"


int CViewCtrl::CreateInDialog(std::uint32_t controlId, plat::Window* dialog)
{
    if (!dialog) return 0;
    plat::Window* control = dialog->childById(controlId);
    if (!control) return 0;
    const plat::Rect place = control->rectInParent();
    control->destroy();
    if (!createView(*dialog, place, controlId, nullptr)) return 0;
    show(plat::SW_SHOW);
    return 1;
}

int CViewCtrl::OnAcceptData(int, const CommEventRecord* record)
{
    CViewMini::OnAcceptData(record);
    return 0;
}
