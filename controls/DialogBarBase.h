// The dialog bars of the main frame and the information windows: the frame's bar handling of
// presses and double clicks, and no non-client painting.
#pragma once

#include "platform/frame/DialogBar.h"

class CDialogBarBase : public plat::DialogBar {
public:
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

protected:
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onLButtonDblClk(std::uint32_t flags, plat::Point p) override;
};
