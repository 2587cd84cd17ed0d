// The exit dialog (10352): asks whether the program should end; IDCANCEL keeps it running.
#pragma once

#include "platform/controls/Dialog.h"

class CDlgClose : public plat::Dialog {
public:
    static constexpr std::uint32_t kDialogId = 10352;
    explicit CDlgClose(plat::Window* parent = nullptr);
};
