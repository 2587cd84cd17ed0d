// The mini window: the small window the program shows instead of the main one, one per
// process, with the flag that keeps it shown.
#pragma once

#include "platform/ui/Window.h"

class CDlgMini : public plat::Window {
public:
    static constexpr std::uint32_t kDialogId = 10364;

    // Creates the window (hidden), owned by owner.
    bool Create(plat::WindowId owner);
    // Shows it in the middle of the screen.
    void ShowCentred();

    int m_bStayShown = 0;

protected:
    void onPaint(plat::Dc& dc) override;
};

// The one mini window (null until made).
CDlgMini* GetMiniDialog();
// Makes it when missing; the window stays until the program ends.
CDlgMini* EnsureMiniDialog(plat::WindowId owner);
// Destroys it (shut-down and tests).
void DestroyMiniDialog();
