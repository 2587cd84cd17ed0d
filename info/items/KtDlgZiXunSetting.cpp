#include "info/items/KtDlgZiXunSetting.h"

#include "common/AppServices.h"
#include "common/FolderBuilder.h"
#include "common/InfoPaths.h"
#include "common/settings/IniFile.h"
#include "host/DialogOpeners.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ListView.h"

#include <algorithm>

namespace {

constexpr int kTickedDefault = 1;

plat::DialogTemplate ProviderTemplate()
{
    using plat::DlgItemKind;
    plat::DialogTemplate t;
    t.id = CKtDlgZiXunSetting::kTemplateId;
    t.caption = "资讯配置";
    t.rect = {0, 0, 190, 178};
    t.add(DlgItemKind::Static, plat::IDC_STATIC, "选择要阅读哪些公司的资讯信息", {7, 7, 176, 10});
    t.add(DlgItemKind::ListView, CKtDlgZiXunSetting::kCheckListId, "", {7, 19, 176, 98},
          plat::LVS_REPORT | plat::LVS_NOCOLUMNHEADER | plat::LVS_SINGLESEL | plat::WS_BORDER | plat::WS_TABSTOP);
    t.add(DlgItemKind::Static, plat::IDC_STATIC, "要阅读哪家公司的资讯信息", {7, 123, 176, 10});
    t.add(DlgItemKind::ComboBox, CKtDlgZiXunSetting::kProviderListId, "", {7, 135, 176, 80},
          plat::CBS_DROPDOWNLIST | plat::CBS_SORT | plat::WS_VSCROLL | plat::WS_TABSTOP);
    t.add(DlgItemKind::Button, plat::IDOK, "确定", {78, 157, 50, 14}, plat::BS_DEFPUSHBUTTON | plat::WS_TABSTOP);
    t.add(DlgItemKind::Button, plat::IDCANCEL, "取消", {133, 157, 50, 14}, plat::WS_TABSTOP);
    return t;
}

int ProviderTicked(const std::string& name)
{
    const AppServices* app = GetAppServices();
    return app ? app->GetProfileInt(kInfoProviderSection, name, kTickedDefault) : kTickedDefault;
}

}  // namespace

CKtDlgZiXunSetting::CKtDlgZiXunSetting(plat::Window* parent)
    : COstBaseDialog(ProviderTemplate(), parent)
{
}

CKtDlgZiXunSetting::~CKtDlgZiXunSetting() = default;

plat::ListView* CKtDlgZiXunSetting::GetCheckList() const { return itemAs<plat::ListView>(kCheckListId); }

plat::ComboBox* CKtDlgZiXunSetting::GetProviderList() const { return itemAs<plat::ComboBox>(kProviderListId); }

bool CKtDlgZiXunSetting::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    plat::ListView* ticks = GetCheckList();
    plat::ComboBox* providers = GetProviderList();
    if (!ticks || !providers) return true;
    ticks->setExtendedStyle(plat::LVS_EX_CHECKBOXES);
    ticks->insertColumn(0, {}, plat::LVCFMT_LEFT, ticks->clientRect().width());
    std::vector<std::string> names;
    IniGetKeyNames(nullptr, names, GetUserDataPath(kFolderSetting) + kInfoPathFile);
    // Both lists are sorted.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const std::string& name : names) {
        const int row = ticks->insertItem(-1, name);
        ticks->setCheck(row, ProviderTicked(name) != 0);
        providers->addString(name);
    }
    const std::string current = ReadServerSettings();
    if (!current.empty()) providers->setCurSel(providers->findStringExact(-1, current));
    return true;
}

void CKtDlgZiXunSetting::onOK()
{
    plat::ListView* ticks = GetCheckList();
    plat::ComboBox* providers = GetProviderList();
    AppServices* app = GetAppServices();
    if (ticks && app)
        for (int i = 0; i < ticks->getItemCount(); ++i)
            app->WriteProfileInt(kInfoProviderSection, ticks->getItemText(i, 0), ticks->getCheck(i) ? 1 : 0);
    if (providers)
        if (const int chosen = providers->getCurSel(); chosen >= 0) SetInfoProvider(providers->getLBText(chosen), true);
    COstBaseDialog::onOK();
}

bool RunInfoProviderSettings(plat::Window* parent)
{
    CKtDlgZiXunSetting dialog(parent);
    return dialog.DoModal() == plat::IDOK;
}

void RegisterInfoProviderOpener()
{
    RegisterDialogOpener("CKtDlgZiXunSetting", [](DialogRequest& request) {
        return RunInfoProviderSettings(request.owner) ? plat::IDOK : plat::IDCANCEL;
    });
}
