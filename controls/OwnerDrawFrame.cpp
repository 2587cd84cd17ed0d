#include "controls/OwnerDrawFrame.h"

#include "platform/controls/ControlConstants.h"
#include "platform/paint/Dc.h"

void DrawRowSelectionFrame(plat::Dc& dc, const plat::DrawItemStruct& dis, const plat::Rect& frame)
{
    const bool selected = (dis.itemState & plat::ODS_SELECTED) != 0;
    if (selected && (dis.itemAction & (plat::ODA_DRAWENTIRE | plat::ODA_SELECT)))
        dc.frameRect(frame, plat::Brush(kRowSelectionFrame));
    else if (!selected && (dis.itemAction & plat::ODA_SELECT))
        dc.frameRect(frame, plat::Brush(plat::rgb(255, 255, 255)));
}
