// The composite-ranking grid (the least the splitters ask of it so far: taking the keyboard row).
#pragma once

#include "controls/grid/KtGridCtrl.h"

class COstGridTableSpe : public CKtGridCtrl {
public:
    using CKtGridCtrl::CKtGridCtrl;

    // Moves the keyboard focus row from the previous grid into this one (key 40 Down, 38 Up, 0
    // only clears the previous grid's row); TRUE when it moved.
    bool TakeKeyFocus(plat::Window* previous, int key);
};
