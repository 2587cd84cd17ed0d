#include "chart/DlgSetLineStyle.h"

#include "chart/drawing/DrawLinePage.h"
#include "common/settings/PublicData.h"
#include "controls/OkCancelTemplate.h"
#include "platform/controls/ControlConstants.h"

namespace {
plat::DialogTemplate LineStyleTemplate()
{
    plat::DialogTemplate t = OkCancelTemplate("设置线条风格", 160, 90);
    t.id = CDlgSetLineStyle::kTemplateId;
    t.add(plat::DlgItemKind::Static, plat::IDC_STATIC, "风格:", {8, 10, 30, 10});
    t.comboBox(int(CDlgSetLineStyle::kStyleComboId), {40, 8, 80, 100}, kDrawLinePenBoxStyle);
    t.add(plat::DlgItemKind::Static, plat::IDC_STATIC, "宽度:", {8, 34, 30, 10});
    t.comboBox(int(CDlgSetLineStyle::kWidthComboId), {40, 32, 80, 100}, kDrawLinePenBoxStyle);
    return t;
}
} // namespace

CDlgSetLineStyle::CDlgSetLineStyle(ColorProperty* entry) : COstBaseDialog(LineStyleTemplate()), m_pEntry(entry)
{
    bindControl(int(kStyleComboId), m_comboStyle);
    bindControl(int(kWidthComboId), m_comboWidth);
}

bool CDlgSetLineStyle::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    FillPenStyleBox(m_comboStyle);
    FillPenWidthBox(m_comboWidth);
    if (m_pEntry) {
        m_comboStyle.SelectByValue(m_pEntry->nPenStyle);
        m_comboWidth.SelectByValue(m_pEntry->nPenWidth);
    }
    return true;
}

void CDlgSetLineStyle::OnOK()
{
    if (m_pEntry) {
        // A box without a selection leaves its field as it was.
        SelectedPenValue(m_comboStyle, &m_pEntry->nPenStyle);
        SelectedPenValue(m_comboWidth, &m_pEntry->nPenWidth);
    }
    COstBaseDialog::OnOK();
}
