#include "controls/FODropColorPaletteWnd.h"

#include "platform/paint/Dc.h"
#include "platform/ui/Input.h"
#include "controls/FOSysColorCache.h"

CFODropColorPaletteWnd::CFODropColorPaletteWnd() = default;

CFODropColorPaletteWnd::~CFODropColorPaletteWnd() { destroy(); }

bool CFODropColorPaletteWnd::Create(std::uint32_t style, const plat::Rect& rect, plat::Window* notify,
                                    std::uint32_t id, plat::Color colour, bool popup)
{
    if (exists()) destroy();
    plat::CreateParams p;
    p.className = kWindowName;
    p.text = kWindowName;
    p.style = style;
    p.rect = rect;
    p.id = id;
    if (style & plat::WS_CHILD) {
        if (!notify || !notify->exists()) return false;
        p.parent = notify;
    } else if (notify && notify->exists()) {
        p.owner = notify->topLevel()->id();
    }
    m_notify = notify ? notify->id() : 0;
    // The control is there before the window's first size and paint reach it.
    auto control = std::make_unique<CFODropColorPaletteControl>();
    control->Create(this, colour, plat::Rect{0, 0, rect.width(), rect.height()}, popup);
    m_pControl = std::move(control);
    if (!create(p)) {
        m_pControl.reset();
        return false;
    }
    m_pControl->Create(this, colour, clientRect(), popup);
    updateWindow();
    return true;
}

void CFODropColorPaletteWnd::SetLineStyleButton(bool show, bool redraw)
{
    if (m_pControl) m_pControl->SetLineStyleButton(show, redraw);
}

void CFODropColorPaletteWnd::onPaint(plat::Dc& dc)
{
    if (m_pControl) m_pControl->OnDraw(&dc);
}

void CFODropColorPaletteWnd::onSize(std::uint32_t, int cx, int cy)
{
    if (m_pControl) m_pControl->Relayout(plat::Rect{0, 0, cx, cy});
    invalidate(true);
}

void CFODropColorPaletteWnd::onLButtonDown(std::uint32_t, plat::Point p)
{
    if (m_pControl) m_pControl->OnLButtonDown(p);
}

void CFODropColorPaletteWnd::onMouseMove(std::uint32_t, plat::Point p)
{
    if (m_pControl) m_pControl->OnMouseMove(p);
}

void CFODropColorPaletteWnd::onLButtonUp(std::uint32_t, plat::Point p)
{
    if (m_pControl) m_pControl->OnLButtonUp(p);
}

void CFODropColorPaletteWnd::onKeyDown(std::uint32_t vk, std::uint32_t, std::uint32_t)
{
    if (m_pControl) m_pControl->OnKeyDown(vk, plat::getKeyState(plat::VK_SHIFT) < 0);
}

std::uint32_t CFODropColorPaletteWnd::onGetDlgCode() { return kDialogCode; }

plat::LParam CFODropColorPaletteWnd::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    switch (msg) {
    case plat::WM_SYSCOLORCHANGE:
        GetFOSysColorCache().RefreshColors();
        invalidate(true);
        return 0;
    case kPaletteColourChosen:
    case kPaletteCancelled:
    case kPaletteMoreColours:
    case kPaletteLineStyle:
        plat::postMessage(m_notify, msg, w, l);
        if (m_pControl && m_pControl->m_bPopup && exists()) show(plat::SW_HIDE);
        return 0;
    default:
        return 0;
    }
}
