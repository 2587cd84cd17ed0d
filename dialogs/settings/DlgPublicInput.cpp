#include "dialogs/settings/DlgPublicInput.h"

#include "common/settings/IniFile.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/DataExchange.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/ModalHook.h"

#include <algorithm>

namespace {

constexpr const char* kRefusalCaption = "错误";

plat::DialogTemplate PublicInputTemplate(std::uint32_t editStyle)
{
    plat::DialogTemplate t;
    t.id = CDlgPublicInput::kDialogId;
    t.caption = "输入";
    t.rect = {0, 0, 201, 58};
    t.ltext("请输入", CDlgPublicInput::kPromptId, {7, 7, 187, 10});
    t.editText(CDlgPublicInput::kEditId, {7, 19, 187, 13}, plat::ES_AUTOHSCROLL | editStyle);
    t.defPushButton("确定", plat::IDOK, {89, 38, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {144, 38, 50, 14});
    return t;
}

bool AllDigits(const std::string& text)
{
    // Each byte of a multi-byte character is a non-digit.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

CDlgPublicInput::CDlgPublicInput(plat::Window* owner) : COstBaseDialog(PublicInputTemplate(0), owner) {}

CDlgPublicInput::~CDlgPublicInput() { destroy(); }

int CDlgPublicInput::AskText(const char* caption, const char* prompt, const char* text,
                             const std::vector<std::string>* namesInUse, std::uint32_t options)
{
    if (caption) m_strCaption = caption;
    if (prompt) m_strPrompt = prompt;
    if (text) m_strText = text;
    m_pNamesInUse = namesInUse;
    m_dwOptions = options;
    setTemplate(PublicInputTemplate(options & ~kAnyText));
    return DoModal();
}

bool CDlgPublicInput::onInitDialog()
{
    const bool result = COstBaseDialog::onInitDialog();
    if (!m_strCaption.empty()) setText(m_strCaption);
    if (!m_strPrompt.empty()) setDlgItemText(kPromptId, m_strPrompt);
    if (plat::Window* edit = childById(kEditId)) {
        edit->setFocus();
        edit->send(plat::EM_SETSEL, 0, -1);
        return false;
    }
    return result;
}

void CDlgPublicInput::doDataExchange(plat::DataExchange& dx) { plat::ddxText(dx, kEditId, m_strText); }

void CDlgPublicInput::Refuse(const char* message)
{
    plat::messageBox(this, message, kRefusalCaption, plat::MB_OK | plat::MB_ICONINFORMATION);
    if (plat::Window* edit = childById(kEditId)) {
        edit->setFocus();
        edit->send(plat::EM_SETSEL, 0, -1);
    }
}

void CDlgPublicInput::onOK()
{
    if (!updateData(true)) return;
    if ((m_dwOptions & kDigitsOnly) && !AllDigits(m_strText)) {
        Refuse("请输入数字");
        return;
    }
    if (m_strText.empty()) {
        Refuse("不允许空字符串");
        return;
    }
    // A name that would break the settings file it goes into counts as one already taken.
    const bool taken = m_pNamesInUse && std::find(m_pNamesInUse->begin(), m_pNamesInUse->end(),
                                                  m_strText) != m_pNamesInUse->end();
    if (taken || (!(m_dwOptions & kAnyText) && !IsValidIniName(m_strText))) {
        Refuse("该命名已经存在，请重新输入");
        return;
    }
    COstBaseDialog::OnOK();
}

void CDlgPublicInput::describeModal(plat::ModalRequest& req) const
{
    req.className = "CDlgPublicInput";
    req.templateId = kDialogId;
    req.caption = m_strCaption;
}
