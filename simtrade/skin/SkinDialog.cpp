#include "simtrade/skin/SkinDialog.h"

#include "platform/paint/Dc.h"

void CSkinDialog::onPaint(plat::Dc& dc)
{
    const plat::Rect r = clientRect();
    dc.setBkMode(plat::TRANSPARENT);
    DrawFrame(dc, r.width(), r.height());
}
