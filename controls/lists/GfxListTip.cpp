#include "controls/lists/GfxListTip.h"

#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"

namespace {

constexpr int kGfxTipTextMargin = 3;

plat::LParam pointParam(plat::Point p)
{
    return plat::LParam((std::uint32_t(std::uint16_t(p.x))) | (std::uint32_t(std::uint16_t(p.y)) << 16));
}

} // namespace

bool CGfxListTip::Create(plat::Window& owner, const plat::Font& font)
{
    m_pOwner = &owner;
    m_font = font;
    plat::CreateParams p;
    p.className = "ZGfxListTip";
    p.style = plat::WS_POPUP | plat::WS_BORDER;
    p.exStyle = plat::WS_EX_TOOLWINDOW | plat::WS_EX_TOPMOST;
    p.rect = plat::Rect{0, 0, 0, 0};
    if (!create(p))
        return false;
    setBackgroundColor(plat::getSysColor(plat::COLOR_INFOBK));
    return true;
}

void CGfxListTip::Show(const plat::Rect& cell, const std::string& text, int offset)
{
    if (!exists() || !m_pOwner || cell.isEmpty() || text.empty() || isVisible() || plat::Window::focus() == 0)
        return;
    m_rcCell = plat::Rect{-offset - 1, -1, cell.width() - offset, cell.height() + 1};
    const plat::Rect screen = m_pOwner->clientToScreen(cell);
    plat::Dc measure;
    measure.selectFont(m_font);
    plat::Rect tip = screen;
    tip.left += offset;
    tip.right = tip.left + measure.getTextExtent(text).cx + kGfxTipTextMargin;
    // A text that fits its cell needs no tip.
    if (tip.right <= screen.right - offset)
        return;
    m_text = text;
    setWindowPos(0, tip.left, tip.top, tip.width(), tip.height(), plat::SWP_NOACTIVATE);
    show(plat::SW_SHOWNOACTIVATE);
    invalidate();
    setCapture();
}

void CGfxListTip::Hide()
{
    if (plat::Window::capture() == id())
        plat::Window::releaseCapture();
    if (exists())
        show(plat::SW_HIDE);
}

void CGfxListTip::onPaint(plat::Dc& dc)
{
    dc.selectFont(m_font);
    dc.setBkMode(plat::TRANSPARENT);
    dc.setTextColor(plat::getSysColor(plat::COLOR_INFOTEXT));
    dc.textOut(0, 0, m_text);
}

void CGfxListTip::HandOn(plat::MsgId clientMsg, plat::MsgId ncMsg, std::uint32_t flags, plat::Point screen)
{
    plat::WindowId under = plat::windowFromPoint(screen);
    if (!under || under == id())
        under = m_pOwner ? m_pOwner->id() : 0;
    plat::Window* target = plat::Window::fromId(under);
    if (!target)
        return;
    if (target->clientToScreen(target->clientRect()).contains(screen)) {
        plat::postMessage(under, clientMsg, flags, pointParam(target->screenToClient(screen)));
        return;
    }
    const int hit = target->windowRect().contains(screen) ? plat::HTBORDER : plat::HTNOWHERE;
    plat::postMessage(under, ncMsg, plat::WParam(hit), pointParam(screen));
}

void CGfxListTip::onMouseMove(std::uint32_t flags, plat::Point p)
{
    if (m_rcCell.contains(p))
        return;
    Hide();
    HandOn(plat::WM_MOUSEMOVE, plat::WM_NCMOUSEMOVE, flags, clientToScreen(p));
}

bool CGfxListTip::preTranslateMessage(plat::Msg& msg)
{
    switch (msg.message) {
    case plat::WM_LBUTTONDOWN:
    case plat::WM_RBUTTONDOWN:
    case plat::WM_MBUTTONDOWN: {
        const plat::MsgId nc = msg.message == plat::WM_LBUTTONDOWN   ? plat::WM_NCLBUTTONDOWN
                               : msg.message == plat::WM_RBUTTONDOWN ? plat::WM_NCRBUTTONDOWN
                                                                     : plat::WM_NCMBUTTONDOWN;
        Hide();
        HandOn(msg.message, nc, std::uint32_t(msg.wParam), msg.pt);
        return true;
    }
    case plat::WM_LBUTTONDBLCLK:
        Hide();
        if (m_pOwner)
            m_pOwner->send(plat::WM_LBUTTONDBLCLK, 0, 0);
        return true;
    case plat::WM_KEYDOWN:
    case plat::WM_SYSKEYDOWN:
        Hide();
        if (m_pOwner)
            plat::postMessage(m_pOwner->id(), msg.message, msg.wParam, msg.lParam);
        return true;
    default:
        // Without a focus window in the program the tip goes and takes the message with it.
        if (plat::Window::focus() == 0) {
            Hide();
            return true;
        }
        return plat::Window::preTranslateMessage(msg);
    }
}
