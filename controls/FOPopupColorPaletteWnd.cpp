#include "controls/FOPopupColorPaletteWnd.h"

#include "platform/paint/Screen.h"

plat::Rect CFOPopupColorPaletteWnd::PlaceBeside(std::uint32_t style, const plat::Rect& anchor, int width,
                                                int height, const plat::Rect& work)
{
    int x = 0;
    if (style & 1) x = (width + anchor.left >= work.right) ? anchor.right - width : anchor.left;
    else x = (width + anchor.right >= work.right) ? anchor.left - width : anchor.right;
    const int y = (height + anchor.bottom >= work.bottom) ? anchor.top - height : anchor.bottom;
    return plat::Rect{x, y, x + width, y + height};
}

bool CFOPopupColorPaletteWnd::Create(std::uint32_t style, const plat::Rect& anchor, plat::Window* notify,
                                     plat::Color colour, int cx, int cy)
{
    // Pop-ups without a caption have no frame here: the window is the client size.
    const plat::Rect r = PlaceBeside(style, anchor, cx, cy, plat::workArea());
    if (!CFODropColorPaletteWnd::Create(style | plat::WS_POPUP, r, notify, 0, colour, true)) return false;
    setFocus();
    // The pop-up holds the mouse while it shows, as a drop-down does: its first click is its
    // own even when it appeared under a button still being handled for another window.
    setCapture();
    return true;
}

void CFOPopupColorPaletteWnd::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    if (clientRect().contains(p)) {
        CFODropColorPaletteWnd::onLButtonDown(flags, p);
        return;
    }
    // A press elsewhere leaves the pop-up, as losing the activation does.
    if (capture() == id()) releaseCapture();
    if (m_pControl && !m_pControl->HasPosted()) m_pControl->Pick(m_pControl->GetCurrentColor());
}

void CFOPopupColorPaletteWnd::onActivate(std::uint32_t state, plat::WindowId)
{
    // Leaving the pop-up chooses the current colour, but only when nothing was reported yet:
    // a click, Enter, Esc, more colours or line style already ended the choice.
    if (state != plat::WA_INACTIVE || !m_pControl || m_pControl->HasPosted()) return;
    m_pControl->Pick(m_pControl->GetCurrentColor());
}
