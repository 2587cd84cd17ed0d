#include "dialogs/PropertyPageLogin.h"

#include "platform/controls/ControlConstants.h"
#include "view/views/ViewCtrl.h"


namespace {

constexpr plat::DluRect kLoginPageRect{0, 0, 200, 86};
constexpr plat::DluRect kLoginUserLabelRect{12, 14, 44, 10};
constexpr plat::DluRect kLoginUserEditRect{60, 12, 128, 13};
constexpr plat::DluRect kLoginPasswordLabelRect{12, 34, 44, 10};
constexpr plat::DluRect kLoginPasswordEditRect{60, 32, 128, 13};
constexpr plat::DluRect kLoginOkRect{46, 62, 50, 14};
constexpr plat::DluRect kLoginCancelRect{104, 62, 50, 14};
// The connect block's user and password fields hold 63 characters and a terminating zero.
constexpr std::size_t kLoginFieldChars = 63;

plat::DialogTemplate loginPageTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CPropertyPageLogin::kDialogId;
    tpl.caption = "用户登录";
    tpl.rect = kLoginPageRect;
    tpl.ltext("用户名:", plat::IDC_STATIC, kLoginUserLabelRect);
    tpl.editText(CPropertyPageLogin::kIdcUser, kLoginUserEditRect);
    tpl.ltext("密码:", plat::IDC_STATIC, kLoginPasswordLabelRect);
    tpl.editText(CPropertyPageLogin::kIdcPassword, kLoginPasswordEditRect, plat::ES_PASSWORD);
    tpl.defPushButton("登录", plat::IDOK, kLoginOkRect);
    tpl.pushButton("取消", plat::IDCANCEL, kLoginCancelRect);
    return tpl;
}

std::string loginFieldText(std::string text)
{
    if (text.size() > kLoginFieldChars) text.resize(kLoginFieldChars);
    return text;
}

} // namespace

CPropertyPageLogin::CPropertyPageLogin(int mode, const std::string& user, plat::Window* parent)
    : plat::Dialog(loginPageTemplate(), parent), m_nMode(mode), m_strUser(user)
{
}

CPropertyPageLogin::~CPropertyPageLogin() { m_pView.reset(); }

bool CPropertyPageLogin::onInitDialog()
{
    plat::Dialog::onInitDialog();
    // The embedded view takes the window's place for it when the template has one.
    m_pView = EmbedViewInDialog(this);
    setDlgItemText(kIdcUser, m_strUser);
    setDlgItemText(kIdcPassword, {});
    // With a user name given the password is what is left to type.
    if (!m_strUser.empty()) {
        gotoDlgCtrl(item(kIdcPassword));
        return false;
    }
    return true;
}

void CPropertyPageLogin::onOK()
{
    m_strUser = loginFieldText(getDlgItemText(kIdcUser));
    m_strPassword = loginFieldText(getDlgItemText(kIdcPassword));
    plat::Dialog::onOK();
}
