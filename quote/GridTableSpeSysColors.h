// The system colours of the composite-ranking grid, kept in one global record that other
// controls (the colour palette) read; refreshed when the system colours change.
#pragma once

#include "platform/paint/Color.h"

struct GridTableSpeSysColors {
    plat::Color clrBtnFace = 0;
    plat::Color clrBtnShadow = 0;
    plat::Color clrBtnShadow2 = 0;  // the shadow again, as the grid keeps it twice
    plat::Color clrDkShadow = 0;
    plat::Color clrBtnHilite = 0;
    plat::Color clrLight = 0;
    plat::Color clrUnset = 0;       // never set: black

    // Reads the system colours again (WM_SYSCOLORCHANGE).
    void Refresh();
};

// The record, read from the system colours on first use.
GridTableSpeSysColors& GetGridTableSpeSysColors();
