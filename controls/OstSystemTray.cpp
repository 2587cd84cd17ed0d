#include "controls/OstSystemTray.h"

std::intptr_t COstSystemTray::WindowProc(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (m_callbackMessage && msg == m_callbackMessage)
        return OnTrayNotification(w, l);
    return 0;
}

std::intptr_t COstSystemTray::OnTrayNotification(plat::WParam w, plat::LParam l)
{
    if (w != m_iconId)
        return 0;
    if (!m_target)
        m_target = m_mainWindow;
    const std::uint32_t event = plat::loWord(std::uintptr_t(l));
    if (event == plat::WM_LBUTTONDOWN || event == plat::WM_LBUTTONDBLCLK || event == plat::WM_RBUTTONUP) {
        if (plat::Window* target = plat::Window::fromId(m_target)) {
            if (!target->isVisible() || (target->style() & plat::WS_MINIMIZE))
                target->show(plat::SW_RESTORE);
            target->bringToTop();
        }
    }
    return 1;
}

bool LoadRichEditLibrary() { return true; }
