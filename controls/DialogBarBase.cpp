#include "controls/DialogBarBase.h"

plat::LParam CDialogBarBase::windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::WM_NCPAINT) return 0;  // the bars draw no border of their own
    return plat::DialogBar::windowProc(msg, w, l);
}

void CDialogBarBase::onLButtonDown(std::uint32_t, plat::Point p)
{
    if (!startBarDrag(p)) defaultProc();
}

void CDialogBarBase::onLButtonDblClk(std::uint32_t, plat::Point)
{
    if (!toggleDocking()) defaultProc();
}
