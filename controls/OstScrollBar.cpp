#include "controls/OstScrollBar.h"

#include "platform/controls/ControlMessages.h"

int COstScrollBar::SetScrollPos(int position, bool redraw)
{
    const int previous = m_si.nPos;
    plat::ScrollInfo si;
    si.mask = plat::SIF_POS;
    si.nPos = position;
    send(plat::SBM_SETSCROLLINFO, redraw ? 1 : 0, reinterpret_cast<plat::LParam>(&si));
    return previous;
}

void COstScrollBar::SetScrollRange(int minimum, int maximum, bool redraw)
{
    plat::ScrollInfo si;
    si.mask = plat::SIF_RANGE;
    si.nMin = minimum;
    si.nMax = maximum;
    send(plat::SBM_SETSCROLLINFO, redraw ? 1 : 0, reinterpret_cast<plat::LParam>(&si));
}

void COstScrollBar::ShowScrollBar(bool visible) { show(visible ? plat::SW_SHOW : plat::SW_HIDE); }

int COstScrollBar::SetScrollInfo(const plat::ScrollInfo& info, bool redraw)
{
    send(plat::SBM_SETSCROLLINFO, redraw ? 1 : 0, reinterpret_cast<plat::LParam>(&info));
    return m_si.nPos;
}

bool COstScrollBar::EnableScrollBar(std::uint32_t arrows)
{
    if (!exists()) return false;
    enable((arrows & ESB_DISABLE_BOTH) != ESB_DISABLE_BOTH);
    return true;
}

bool COstScrollBar::onParentReflect(plat::MsgId msg, plat::WParam w, plat::LParam, plat::LParam* result)
{
    if (msg != plat::WM_HSCROLL && msg != plat::WM_VSCROLL) return false;
    plat::Window* target = plat::Window::fromId(m_hNotifyWnd);
    if (!target) return false;
    // The object's address, not its id: the owners are in this process and cast it back.
    target->send(msg, plat::makeWParam(plat::loWord(w), plat::hiWord(w)), reinterpret_cast<plat::LParam>(this));
    *result = 0;
    return true;
}

void COstScrollBar::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    const plat::WindowId self = id();
    CSkinScrollBar::onLButtonDown(flags, p);
    if (plat::isWindow(self)) OnBarButtonDown(flags, p);
}
