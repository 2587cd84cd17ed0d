#include "info/web/HtmlDlgOpener.h"

#include "controls/ControlHost.h"
#include "host/DialogOpeners.h"
#include "info/web/KtHtmlDlg.h"
#include "platform/controls/ControlConstants.h"
#include "platform/frame/MdiFrame.h"

namespace {
// The open dialog; the dialog clears it when its window goes.
COstBaseDialog* g_pHtmlDlg = nullptr;
} // namespace

COstBaseDialog* ShowHtmlDlg(int showCommand)
{
    if (g_pHtmlDlg) {
        g_pHtmlDlg->ShowWindowEx(showCommand);
        return g_pHtmlDlg;
    }
    // Self-owned once its window exists: it frees itself when that window is destroyed.
    auto dialog = std::make_unique<CKtHtmlDlg>(HostMainFrame(), &g_pHtmlDlg);
    // A dialog without a window would stay registered and never show: drop it, so the next
    // command tries again.
    if (!dialog->exists()) return nullptr;
    g_pHtmlDlg = dialog.release();
    return g_pHtmlDlg;
}

COstBaseDialog* GetHtmlDlg() { return g_pHtmlDlg; }

void RegisterHtmlDlgOpener()
{
    RegisterDialogOpener("CKtHtmlDlg", [](DialogRequest&) {
        return ShowHtmlDlg(plat::SW_SHOWNORMAL) ? plat::IDOK : plat::IDCANCEL;
    });
}
