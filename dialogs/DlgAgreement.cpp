#include "dialogs/DlgAgreement.h"

#include "platform/controls/ControlConstants.h"
#include "platform/controls/DialogTemplate.h"

namespace {

plat::DialogTemplate AgreementTemplate()
{
    plat::DialogTemplate t;
    t.id = CDlgAgreement::kDialogId;
    t.caption = "协议";
    t.rect = {0, 0, 300, 220};
    t.add(plat::DlgItemKind::Edit, CDlgAgreement::kTextId, "", {7, 7, 286, 180},
          plat::ES_MULTILINE | plat::ES_READONLY | plat::ES_AUTOVSCROLL | plat::WS_VSCROLL);
    t.defPushButton("同意", plat::IDOK, {180, 196, 54, 16});
    t.pushButton("不同意", plat::IDCANCEL, {239, 196, 54, 16});
    return t;
}

} // namespace

CDlgAgreement::CDlgAgreement(plat::Window* parent) : COstBaseDialog(AgreementTemplate(), parent) {}

int CDlgAgreement::ShowAgreement(const std::string& caption, const std::string& text, int, int)
{
    m_strCaption = caption;
    m_strText = text;
    return DoModal() == plat::IDOK ? 1 : 0;
}

bool CDlgAgreement::OnInitDialog()
{
    if (!m_strCaption.empty()) setText(m_strCaption);
    setDlgItemText(kTextId, m_strText);
    return true;
}
