// The mini window (dialog 10364): one instance for the process, shown again after the main
// window was minimised while its stay-shown flag is set.
#pragma once

#include "platform/controls/Dialog.h"

class CDlgMini : public plat::Dialog {
public:
    static constexpr std::uint32_t kDialogId = 10364;

    CDlgMini();
    ~CDlgMini() override;
    // The one instance, null when none exists.
    static CDlgMini* GetInstance();
    // Makes the window (hidden) when it does not exist yet.
    bool Create(plat::Window* parent = nullptr);

    bool m_bStayShown = false;
};
