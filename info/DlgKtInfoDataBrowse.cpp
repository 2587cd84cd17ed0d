#include "info/DlgKtInfoDataBrowse.h"

namespace {

CDlgKtInfoDataBrowse* g_infoDataBrowse = nullptr;

} // namespace

CDlgKtInfoDataBrowse::CDlgKtInfoDataBrowse()
{
    if (!g_infoDataBrowse) g_infoDataBrowse = this;
}

CDlgKtInfoDataBrowse::~CDlgKtInfoDataBrowse()
{
    if (g_infoDataBrowse == this) g_infoDataBrowse = nullptr;
    destroy();
}

CDlgKtInfoDataBrowse* CDlgKtInfoDataBrowse::GetInstance() { return g_infoDataBrowse; }
