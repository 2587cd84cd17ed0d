#include "formula/manager/PasswordDialogs.h"

#include "formula/engine/Expression.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Edit.h"
#include "platform/controls/MessageBox.h"

namespace formula {

namespace {

plat::DialogTemplate ImportPromptTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgImportPromptId;
    t.caption = "操作提示：";
    t.rect = {0, 0, 186, 92};
    t.ltext("系统中存在同名公式，您希望怎样做?", plat::IDC_STATIC, {10, 8, 170, 10});
    t.radioButton("覆盖方式引入。", kIdImportOverwrite, {20, 22, 150, 10}, plat::WS_GROUP);
    t.radioButton("自动命名方式引入。", kIdImportRename, {20, 36, 150, 10});
    t.radioButton("返回。", kIdImportBack, {20, 50, 150, 10});
    t.defPushButton("确认", plat::IDOK, {76, 70, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {130, 70, 50, 14});
    return t;
}

plat::DialogTemplate InputTemplate()
{
    plat::DialogTemplate t;
    t.id = kDlgInputPasswordId;
    t.caption = "";
    t.rect = {0, 0, 186, 62};
    t.ltext("", kIdInputPrompt, {10, 8, 166, 10});
    t.editText(kIdInputEntry, {10, 22, 166, 13}, plat::ES_PASSWORD | plat::ES_AUTOHSCROLL);
    t.defPushButton("确认", plat::IDOK, {76, 42, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {130, 42, 50, 14});
    return t;
}

} // namespace

CInportPromptDlg::CInportPromptDlg(plat::Window* parent, uint16_t* flags)
    : COstBaseDialog(ImportPromptTemplate(), parent), m_flags(flags)
{
}

bool CInportPromptDlg::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    checkRadioButton(kIdImportOverwrite, kIdImportBack, kIdImportOverwrite + m_choice);
    return true;
}

bool CInportPromptDlg::StoreChoice(int choice)
{
    if (choice < 0 || choice > 2)
        return false;
    m_choice = choice;
    if (m_flags)
        *m_flags = static_cast<uint16_t>((*m_flags & ~kImportChoiceMask) | (1u << choice));
    return true;
}

void CInportPromptDlg::onOK()
{
    const int checked = getCheckedRadioButton(kIdImportOverwrite, kIdImportBack);
    if (StoreChoice(checked ? checked - kIdImportOverwrite : -1))
        endDialog(plat::IDOK);
}

CInputPassPwD::CInputPassPwD(plat::Window* parent, const std::string& caption, const std::string& prompt,
                             uint8_t mode)
    : COstBaseDialog(InputTemplate(), parent), m_caption(caption), m_prompt(prompt), m_mode(mode)
{
}

bool CInputPassPwD::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    if (auto* edit = itemAs<plat::Edit>(kIdInputEntry)) {
        if (m_mode == kInputName)
            edit->setPasswordChar(0); // a name shows plain
        edit->setText(m_entry);
    }
    setText(m_caption);
    setDlgItemText(kIdInputPrompt, m_prompt);
    return true;
}

std::string CInputPassPwD::Refusal(const std::string& entry) const
{
    if (m_mode == kInputName)
        return entry.empty() ? " 名称不能为空，请重新输入... " : std::string();
    if (!m_confirm.empty())
        return entry == m_confirm ? std::string() : " 确认密码输入错误，请重新输入... ";
    return m_formula && m_formula->CheckPassword(entry) ? std::string() : " 密码输入不对，请重新输入... ";
}

void CInputPassPwD::onOK()
{
    const std::string entry = getDlgItemText(kIdInputEntry);
    const std::string refusal = Refusal(entry);
    if (!refusal.empty()) {
        plat::messageBox(this, refusal, " 提示 ", plat::MB_OK);
        if (plat::Window* edit = item(kIdInputEntry))
            edit->setFocus();
        return;
    }
    m_entry = entry;
    endDialog(plat::IDOK);
}

} // namespace formula
