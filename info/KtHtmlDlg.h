// The tabbed HTML dialog of the information services: a modeless dialog with one tab control.
#pragma once

#include "controls/OstBaseDialog.h"

class CKtHtmlDlg : public COstBaseDialog {
public:
    // Creates the modeless window at once from its template; the slot points at the dialog
    // until its window is destroyed (then the dialog frees itself).
    CKtHtmlDlg(plat::Window* parent, COstBaseDialog** ownerSlot);
    ~CKtHtmlDlg() override;

    // Tests: the window creation fails while this is set.
    static void FailCreationForTests(bool fail);
};
