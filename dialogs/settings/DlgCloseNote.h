// The close-note dialog (10370): shown before the main window closes when the profile asks
// for it; IDCANCEL keeps the program running.
#pragma once

#include "platform/controls/Dialog.h"

class CDlgCloseNote : public plat::Dialog {
public:
    static constexpr std::uint32_t kDialogId = 10370;
    explicit CDlgCloseNote(plat::Window* parent = nullptr);
};
