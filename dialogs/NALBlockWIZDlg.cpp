#include "dialogs/NALBlockWIZDlg.h"

#include "platform/controls/ControlConstants.h"

namespace {

constexpr plat::DluRect kWizardRect{0, 0, 220, 70};
constexpr plat::DluRect kWizardLabelRect{10, 12, 200, 12};
constexpr plat::DluRect kWizardOkRect{56, 46, 50, 14};
constexpr plat::DluRect kWizardCancelRect{114, 46, 50, 14};

plat::DialogTemplate WizardTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = NALBlockWIZDlg::kDialogId;
    tpl.caption = "板块向导";
    tpl.rect = kWizardRect;
    tpl.add(plat::DlgItemKind::Static, NALBlockWIZDlg::kBlockNameId, "", kWizardLabelRect);
    tpl.add(plat::DlgItemKind::Button, plat::IDOK, "确定", kWizardOkRect, plat::BS_DEFPUSHBUTTON);
    tpl.add(plat::DlgItemKind::Button, plat::IDCANCEL, "取消", kWizardCancelRect);
    return tpl;
}

} // namespace

NALBlockWIZDlg::NALBlockWIZDlg(plat::Window* parent) : COstBaseDialog(WizardTemplate(), parent) {}

bool NALBlockWIZDlg::OnInitDialog()
{
    setDlgItemText(kBlockNameId, m_strGroupName + " - " + m_strBlockName);
    return true;
}
