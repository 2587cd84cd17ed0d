// Puts the shaded look on the plain push buttons of a dialog, sheet or page and takes it off.
#pragma once

#include "controls/xShadeButton.h"
#include "platform/ui/Window.h"

#include <map>
#include <memory>

class COstCtrlManager {
public:
    COstCtrlManager() = default;
    virtual ~COstCtrlManager();
    COstCtrlManager(const COstCtrlManager&) = delete;
    COstCtrlManager& operator=(const COstCtrlManager&) = delete;

    // Every child window of the dialog but nested dialogs ("#32770") goes to AttachWindow.
    void AttachChildren(plat::Window& dialog);
    // Detaches every child window the manager shaded.
    void DetachChildren(plat::Window& dialog);
    // True when a shaded look was put on the window: a plain, default or user push button
    // without BS_FLAT, not bound by the dialog's data exchange, not attached yet.
    bool AttachWindow(plat::Window* window, const char* className = nullptr);
    bool DetachWindow(plat::Window* window);
    int Count() const { return int(m_buttons.size()); }
    CxShadeButton* Find(plat::WindowId window) const;

private:
    std::map<plat::WindowId, std::unique_ptr<CxShadeButton>> m_buttons;
};
