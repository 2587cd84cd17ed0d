#include "dialogs/SysParamSetting.h"

#include "common/settings/PublicData.h"
#include "platform/controls/ControlConstants.h"

namespace {
plat::DialogTemplate SysParamTemplate(const OstSettingProperty* entry)
{
    plat::DialogTemplate t;
    t.caption = entry ? entry->strName : std::string();
    t.rect = {0, 0, 180, 60};
    t.add(plat::DlgItemKind::Button, plat::IDOK, "确定", {70, 40, 50, 14}, plat::BS_DEFPUSHBUTTON);
    t.add(plat::DlgItemKind::Button, plat::IDCANCEL, "取消", {125, 40, 50, 14});
    return t;
}
} // namespace

CSysParamSetting::CSysParamSetting(OstSettingProperty* entry)
    : COstBaseDialog(SysParamTemplate(entry)), m_pEntry(entry)
{
}

int CSysParamSetting::DoModal()
{
    const int result = COstBaseDialog::DoModal();
    return result == plat::IDOK ? plat::IDOK : 0;
}

bool CSysParamSetting::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    m_editValue.create(plat::WS_VISIBLE | plat::ES_AUTOHSCROLL, plat::Rect{12, 12, 340, 36}, *this, kValueEditId);
    if (m_pEntry) m_editValue.setText(m_pEntry->strValue);
    return true;
}

void CSysParamSetting::OnOK()
{
    if (m_pEntry) m_pEntry->strValue = m_editValue.text();
    COstBaseDialog::OnOK();
}
