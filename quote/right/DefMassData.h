// The big-order panel's host: its grid and the level editor.
#pragma once

#include "quote/right/DefRightBase.h"

class CGridMassData;

class CDefMassData : public CDefRightBase {
public:
    CKtGridCtrl* CreateGrid() override;
    // Runs the level editor with a copy of the grid's pair; on OK the grid takes and saves it
    // and requests its rows again. True when the levels changed.
    bool EditLevels();
    CGridMassData* GetMassGrid() const;
};
