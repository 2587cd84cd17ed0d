// The mini window (dialog 10364): the small window the program shows instead of the main one,
// one per process, with the flag that keeps it shown after the main window was minimised.
#pragma once

#include "platform/controls/Dialog.h"

#include <memory>

class CViewCtrl;

class CDlgMini : public plat::Dialog {
public:
    static constexpr std::uint32_t kDialogId = 10364;

    CDlgMini();
    ~CDlgMini() override;
    // The one instance, null when none exists.
    static CDlgMini* GetInstance();
    // Makes the window (hidden) when it does not exist yet.
    bool Create(plat::Window* parent = nullptr);
    // Shows it in the middle of the screen.
    void ShowCentred();

    bool m_bStayShown = false;
    // The mini view in the window's place for it, null when it could not be made.
    CViewCtrl* GetView() const { return m_pView.get(); }

protected:
    bool onInitDialog() override;

private:
    std::unique_ptr<CViewCtrl> m_pView;
};

// The one mini window (null until made).
CDlgMini* GetMiniDialog();
// Makes it when missing, owned by the process; it stays until the program ends.
CDlgMini* EnsureMiniDialog(plat::WindowId owner);
// Destroys the one the process made (shut-down and tests).
void DestroyMiniDialog();
