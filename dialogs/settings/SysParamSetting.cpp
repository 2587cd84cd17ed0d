#include "dialogs/settings/SysParamSetting.h"

#include "common/settings/PublicData.h"
#include "controls/OkCancelTemplate.h"
#include "platform/controls/ControlConstants.h"

CSysParamSetting::CSysParamSetting(OstSettingProperty* entry)
    : COstBaseDialog(OkCancelTemplate(entry ? entry->strName : std::string(), 180, 60)), m_pEntry(entry)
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
