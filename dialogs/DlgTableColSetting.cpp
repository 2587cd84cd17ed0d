#include "dialogs/DlgTableColSetting.h"

#include "platform/controls/ControlConstants.h"

namespace {
plat::DialogTemplate ColumnSettingTemplate()
{
    plat::DialogTemplate t;
    t.caption = "栏目设置";
    t.rect = {0, 0, 220, 180};
    t.add(plat::DlgItemKind::Button, plat::IDOK, "确定", {110, 160, 50, 14}, plat::BS_DEFPUSHBUTTON);
    t.add(plat::DlgItemKind::Button, plat::IDCANCEL, "取消", {165, 160, 50, 14});
    return t;
}
} // namespace

CDlgTableColSetting::CDlgTableColSetting() : COstBaseDialog(ColumnSettingTemplate()) {}

bool CDlgTableColSetting::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    m_listColumns.create(plat::WS_VISIBLE | plat::WS_VSCROLL | plat::LBS_NOTIFY, plat::Rect{8, 8, 160, 220}, *this,
                         kColumnListId);
    m_listColumns.SetMode(CKtDragListBox::kModeColumns);
    return true;
}

void CDlgTableColSetting::StoreColumnEdits(int row) { m_storedRows.push_back(row); }
