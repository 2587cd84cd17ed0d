#include "dialogs/DlgTableColSetting.h"

#include "controls/OkCancelTemplate.h"
#include "platform/controls/ControlConstants.h"

CDlgTableColSetting::CDlgTableColSetting() : COstBaseDialog(OkCancelTemplate("栏目设置", 220, 180)) {}

bool CDlgTableColSetting::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    m_listColumns.create(plat::WS_VISIBLE | plat::WS_VSCROLL | plat::LBS_NOTIFY, plat::Rect{8, 8, 160, 220}, *this,
                         kColumnListId);
    m_listColumns.SetMode(CKtDragListBox::kModeColumns);
    return true;
}

void CDlgTableColSetting::StoreColumnEdits(int row) { m_storedRows.push_back(row); }
