// The single information-browser dialog: the process-wide pointer to it (null until first
// opened) that the left dock bar hides it through.
#pragma once

#include "controls/OstBaseDialog.h"

class CDlgKtInfoDataBrowse : public COstBaseDialog {
public:
    CDlgKtInfoDataBrowse();
    ~CDlgKtInfoDataBrowse() override;

    // The one dialog, or null.
    static CDlgKtInfoDataBrowse* GetInstance();
};
