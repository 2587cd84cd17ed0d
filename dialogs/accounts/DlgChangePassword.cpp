#include "dialogs/accounts/DlgChangePassword.h"

#include "common/settings/KtConfigBase.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Edit.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/ModalHook.h"

#include <algorithm>
#include <cstring>

namespace dlgchangepassword_detail {

constexpr const char* kCaption = "修改密码";
constexpr const char* kPrompt = "提示";
constexpr const char* kBadUserName = "用户名不能为空或者长度超过最大长度!";
constexpr const char* kBadPassword = "密码不能为空或者长度超过最大长度!";
constexpr const char* kNoMatch = "您输入的新密码不匹配,请重新输入!";

plat::DialogTemplate ChangePasswordTemplate()
{
    using D = CDlgChangePassword;
    plat::DialogTemplate t;
    t.id = D::kDialogId;
    t.caption = kCaption;
    t.style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU;
    t.rect = {0, 0, 186, 110};
    t.fontFace = "宋体";
    t.fontPointSize = 9;
    t.ltext("用户名称(&U)：", plat::IDC_STATIC, {10, 12, 62, 10});
    t.editText(D::kIdcUserName, {76, 10, 100, 13});
    t.ltext("旧密码(&O)：", plat::IDC_STATIC, {10, 30, 62, 10});
    t.editText(D::kIdcOldPassword, {76, 28, 100, 13}, plat::ES_PASSWORD);
    t.ltext("新密码(&N)：", plat::IDC_STATIC, {10, 48, 62, 10});
    t.editText(D::kIdcNewPassword, {76, 46, 100, 13}, plat::ES_PASSWORD);
    t.ltext("确认新密码(&C)：", plat::IDC_STATIC, {10, 66, 66, 10});
    t.editText(D::kIdcRepeatPassword, {76, 64, 100, 13}, plat::ES_PASSWORD);
    t.defPushButton("确定", plat::IDOK, {40, 88, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {100, 88, 50, 14});
    return t;
}

// The bytes up to the field's end or its first zero.
std::string FieldText(const std::uint8_t* field, std::size_t size)
{
    const auto* text = reinterpret_cast<const char*>(field);
    return std::string(text, strnlen(text, size));
}

void PutField(std::uint8_t* field, std::size_t size, const std::string& bytes)
{
    std::memset(field, 0, size);
    std::memcpy(field, bytes.data(), std::min(size, bytes.size()));
}

}  // namespace dlgchangepassword_detail

namespace changepwd = dlgchangepassword_detail;


CDlgChangePassword::CDlgChangePassword(plat::Window* parent)
    : COstBaseDialog(changepwd::ChangePasswordTemplate(), parent)
{
}

CDlgChangePassword::~CDlgChangePassword()
{
    destroy();
    m_record.fill(0);  // the scrambled passwords leave the memory with the dialog
}

void CDlgChangePassword::describeModal(plat::ModalRequest& req) const
{
    req.className = "CDlgChangePassword";
    req.templateId = kDialogId;
    req.caption = changepwd::kCaption;
}

void CDlgChangePassword::SetUserName(const std::string& name)
{
    changepwd::PutField(m_record.data(), kFieldSize, plat::toGbk(name));
}

bool CDlgChangePassword::OnInitDialog()
{
    setDlgItemText(kIdcUserName, plat::fromGbk(changepwd::FieldText(m_record.data(), kFieldSize)));
    if (plat::Window* old = item(kIdcOldPassword))
        gotoDlgCtrl(old);
    return false;
}

void CDlgChangePassword::Refuse(int editId, const char* text)
{
    plat::messageBox(this, text, changepwd::kPrompt, plat::MB_OK | plat::MB_ICONWARNING);
    if (auto* edit = itemAs<plat::Edit>(editId)) {
        edit->setSel(0, -1);
        gotoDlgCtrl(edit);
    }
}

void CDlgChangePassword::OnOK()
{
    const std::string user = plat::toGbk(getDlgItemText(kIdcUserName));
    if (user.empty() || user.size() > kFieldSize) {
        Refuse(kIdcUserName, changepwd::kBadUserName);
        return;
    }
    changepwd::PutField(m_record.data(), kFieldSize, user);
    // A longer password would reach the server cut, as a password nobody can type.
    const std::string fresh = plat::toGbk(getDlgItemText(kIdcNewPassword));
    if (fresh.empty() || fresh.size() > kMaxPasswordBytes) {
        Refuse(kIdcNewPassword, changepwd::kBadPassword);
        return;
    }
    const std::string old = plat::toGbk(getDlgItemText(kIdcOldPassword));
    if (old.size() > kMaxPasswordBytes) {
        Refuse(kIdcOldPassword, changepwd::kBadPassword);
        return;
    }
    if (plat::toGbk(getDlgItemText(kIdcRepeatPassword)) != fresh) {
        Refuse(kIdcNewPassword, changepwd::kNoMatch);
        return;
    }
    changepwd::PutField(m_record.data() + kNewPasswordAt, kFieldSize, EncodeLoginPassword(fresh));
    changepwd::PutField(m_record.data() + kOldPasswordAt, kFieldSize, EncodeLoginPassword(old));
    COstBaseDialog::OnOK();
}
