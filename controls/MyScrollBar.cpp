// The quote-table window's scroll bar: the standard scroll-information messages and the bound grid.
#include "controls/MyScrollBar.h"

#include "platform/controls/ControlMessages.h"

bool CMyScrollBar::SetScrollInfo(const plat::ScrollInfo& info, bool redraw)
{
    if (!exists()) return false;
    return send(plat::SBM_SETSCROLLINFO, redraw ? 1 : 0, reinterpret_cast<plat::LParam>(&info)) != 0;
}

bool CMyScrollBar::GetScrollInfo(plat::ScrollInfo* info, std::uint32_t mask)
{
    if (!info || !exists()) return false;
    info->mask = mask;
    return send(plat::SBM_GETSCROLLINFO, 0, reinterpret_cast<plat::LParam>(info)) != 0;
}

plat::Window* CMyScrollBar::NotifyWindow()
{
    if (plat::Window* grid = GetGridWnd()) return grid;
    return parent();
}
