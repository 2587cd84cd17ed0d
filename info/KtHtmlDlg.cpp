#include "info/KtHtmlDlg.h"

#include "info/resources/InfoDialogResources.h"
#include "platform/controls/Resources.h"

namespace {
bool g_failHtmlDlgCreation = false;

plat::DialogTemplate HtmlDlgTemplate()
{
    RegisterInfoDialogResources();
    return plat::resources::dialog(IDD_KT_HTML_DLG).value_or(plat::DialogTemplate{});
}
} // namespace

CKtHtmlDlg::CKtHtmlDlg(plat::Window* parent, COstBaseDialog** ownerSlot) : COstBaseDialog(HtmlDlgTemplate(), parent)
{
    SetOwnerSlot(ownerSlot);
    if (!g_failHtmlDlgCreation) Create(parent);
}

CKtHtmlDlg::~CKtHtmlDlg() = default;

void CKtHtmlDlg::FailCreationForTests(bool fail) { g_failHtmlDlgCreation = fail; }
