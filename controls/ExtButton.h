// The push button the docking and menu kit offers: a platform button that says whether it opens
// a menu, so the kit can draw it with a drop-down look.
#pragma once

#include "platform/controls/Button.h"

class CExtButton : public plat::Button {
public:
    // A plain button opens no menu.
    virtual bool HasMenuLook() const { return false; }
};
