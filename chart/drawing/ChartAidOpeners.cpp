#include "chart/drawing/ChartAidOpeners.h"

#include "chart/drawing/DlgLabelSetting.h"
#include "chart/drawing/DlgTechLabelSetting.h"
#include "chart/drawing/ReplayDlg.h"
#include "host/DialogOpeners.h"
#include "platform/controls/ControlConstants.h"
#include "view/ViewCutPage.h"

void RegisterChartAidOpeners()
{
    // The panel replays the active page's figures, with the page as owner; opened modally
    // also when asked for as a single window.
    RegisterDialogOpener("CReplayDlg", [](DialogRequest& request) {
        auto* page = request.PageAs<CViewCutPage>();
        if (!page) return int(plat::IDCANCEL);
        CReplayDlg dialog(page, page);
        return dialog.DoModal();
    });
    // The two settings dialogs come up without parent.
    RegisterDialogOpener("CDlgLabelSetting", [](DialogRequest& request) {
        CDlgLabelSetting dialog(request.PageAs<CViewCutPage>(), nullptr);
        return dialog.DoModal();
    });
    RegisterDialogOpener("CDlgTechLabelSetting", [](DialogRequest& request) {
        CDlgTechLabelSetting dialog(request.PageAs<CViewCutPage>(), nullptr);
        return dialog.DoModal();
    });
}
