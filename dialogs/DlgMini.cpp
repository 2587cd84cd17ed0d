#include "dialogs/DlgMini.h"

namespace {

constexpr plat::DluRect kMiniDlgRect{0, 0, 160, 90};

CDlgMini* g_pDlgMini = nullptr;

plat::DialogTemplate miniTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CDlgMini::kDialogId;
    tpl.caption = "迷你窗口";
    tpl.rect = kMiniDlgRect;
    return tpl;
}

} // namespace

CDlgMini::CDlgMini() : plat::Dialog(miniTemplate())
{
    if (!g_pDlgMini) g_pDlgMini = this;
}

CDlgMini::~CDlgMini()
{
    if (g_pDlgMini == this) g_pDlgMini = nullptr;
}

CDlgMini* CDlgMini::GetInstance() { return g_pDlgMini; }

bool CDlgMini::Create(plat::Window* parent)
{
    if (exists()) return true;
    if (!createModeless(parent)) return false;
    show(plat::SW_HIDE);
    return true;
}
