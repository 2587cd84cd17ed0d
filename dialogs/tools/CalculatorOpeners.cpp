#include "dialogs/tools/CalculatorOpeners.h"

#include "dialogs/blocks/TorYKCalcDlg.h"
#include "dialogs/tools/DlgFuturesCalc.h"
#include "host/DialogOpeners.h"

void RegisterCalculatorOpeners()
{
    RegisterDialogOpener("CTorYKCalcDlg", [](DialogRequest&) {
        CTorYKCalcDlg dialog(nullptr);
        return dialog.DoModal();
    });
    RegisterDialogOpener("CDlgFuturesCalc", [](DialogRequest&) {
        CDlgFuturesCalc dialog(nullptr);
        return dialog.DoModal();
    });
}
