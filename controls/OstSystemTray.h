// The notification-area object: restores the main window from its icon's notifications. It adds
// no icon itself (the main frame keeps its own), as the program's object never did.
#pragma once

#include "platform/ui/Window.h"

#include <cstdint>

class COstSystemTray {
public:
    virtual ~COstSystemTray() = default;
    // The icon id and callback message its notifications carry.
    std::uint32_t m_iconId = 0;
    plat::MsgId m_callbackMessage = 0;
    bool m_iconAdded = false;
    plat::WindowId m_target = 0;
    // The window restored from the icon; the program's main window.
    plat::WindowId m_mainWindow = 0;

    // False while no icon was added.
    bool SetIcon() const { return m_iconAdded; }
    // 1 when handled; 0 for another icon's notification.
    virtual std::intptr_t OnTrayNotification(plat::WParam w, plat::LParam l);
    std::intptr_t WindowProc(plat::MsgId msg, plat::WParam w, plat::LParam l);
};

// True once the rich-edit support is there; it always is here.
bool LoadRichEditLibrary();
