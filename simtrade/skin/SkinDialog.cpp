#include "simtrade/skin/SkinDialog.h"

#include "platform/paint/Dc.h"
#include "platform/ui/Messages.h"

void CSkinDialog::DragByBody(plat::Point p)
{
    const plat::Point screen = clientToScreen(p);
    post(plat::WM_NCLBUTTONDOWN, plat::HTCAPTION, plat::makeLParam(screen.x, screen.y));
}

void CSkinDialog::onPaint(plat::Dc& dc)
{
    const plat::Rect r = clientRect();
    dc.setBkMode(plat::TRANSPARENT);
    DrawFrame(dc, r.width(), r.height());
}
