#include "chart/drawing/ChartAidOpeners.h"

#include "chart/drawing/DlgLabelSetting.h"
#include "chart/drawing/DlgTechLabelSetting.h"
#include "chart/drawing/ReplayDlg.h"
#include "host/DialogOpeners.h"
#include "host/PageAccess.h"
#include "platform/controls/ControlConstants.h"

void RegisterChartAidOpeners()
{
    // The panel replays the active page's figures, with the page as owner; opened modally
    // also when asked for as a single window.
    RegisterDialogOpener("CReplayDlg", [](DialogRequest& request) {
        PageAccess* page = request.PageAs<PageAccess>();
        if (!page) return int(plat::IDCANCEL);
        CReplayDlg dialog(page->PagePane(), page->PageWindow());
        return dialog.DoModal();
    });
    // The two settings dialogs come up without parent.
    RegisterDialogOpener("CDlgLabelSetting", [](DialogRequest& request) {
        PageAccess* page = request.PageAs<PageAccess>();
        CDlgLabelSetting dialog(page ? page->PagePane() : nullptr, nullptr);
        return dialog.DoModal();
    });
    RegisterDialogOpener("CDlgTechLabelSetting", [](DialogRequest& request) {
        PageAccess* page = request.PageAs<PageAccess>();
        CDlgTechLabelSetting dialog(page ? page->PagePane() : nullptr, nullptr);
        return dialog.DoModal();
    });
}
