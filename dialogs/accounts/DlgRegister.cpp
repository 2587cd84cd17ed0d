#include "dialogs/accounts/DlgRegister.h"

#include "common/FolderBuilder.h"
#include "common/UiHelpers.h"
#include "dialogs/accounts/AccountRequests.h"
#include "dialogs/accounts/AccountSkinFiles.h"
#include "dialogs/accounts/AccountWindowPictures.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Static.h"
#include "platform/paint/Dc.h"
#include "platform/ui/ModalHook.h"

namespace dlgregister_detail {

constexpr const char* kSection = "REGISTERSeting";
constexpr const char* kEnterMobile = "请输入手机号码";
constexpr const char* kBadMobileSend = "手机号码格式不正确!";
constexpr const char* kBadMobile = "您输入的手机号码格式不正确!";
constexpr const char* kBadPassword = "您输入密码格式不正确!";
constexpr const char* kUnknownError = "错误原因未知!";
constexpr const char* kEmptyAccount = "输入的账户密码有误";
constexpr const char* kTradingFailed = "模拟交易账户注册失败";

plat::DialogTemplate RegisterTemplate()
{
    using D = CDlgRegister;
    plat::DialogTemplate t;
    t.id = D::kDialogId;
    t.caption = "注册";
    t.style = plat::WS_POPUP;
    t.rect = {0, 0, 200, 160};
    t.editText(D::kIdcMobile, {60, 20, 100, 12}, plat::ES_NUMBER);
    t.editText(D::kIdcCode, {60, 40, 60, 12});
    t.editText(D::kIdcSpare, {60, 60, 100, 12});
    t.editText(D::kIdcPassword, {60, 80, 100, 12}, plat::ES_PASSWORD);
    t.ltext("", D::kIdcSpareStatic, {10, 100, 40, 10});
    t.checkBox("", D::kIdcSpareCheck, {60, 100, 100, 10});
    t.ltext("", D::kIdcNotice, {10, 115, 180, 10});
    t.ltext("", D::kIdcPrompt, {130, 40, 60, 12});
    return t;
}

std::string SettingPicture(const char* name) { return GetUserDataPath(kFolderSetting) + name; }

}  // namespace dlgregister_detail

namespace dlgregister = dlgregister_detail;


CDlgRegister::CDlgRegister(plat::Window* parent) : CCodeCountdownDialog(dlgregister::RegisterTemplate(), parent) {}

CDlgRegister::~CDlgRegister() { destroy(); }

const char* CDlgRegister::PosSection() const { return dlgregister::kSection; }

void CDlgRegister::describeModal(plat::ModalRequest& req) const
{
    req.className = "CDlgRegister";
    req.templateId = kDialogId;
}

bool CDlgRegister::OnInitDialog()
{
    for (int id : {kIdcMobile, kIdcCode, kIdcSpare, kIdcPassword})
        if (auto* edit = itemAs<plat::Control>(id); edit && EditFont())
            edit->setFont(*EditFont());
    if (auto* prompt = itemAs<plat::Control>(kIdcPrompt); prompt && TextFont())
        prompt->setFont(*TextFont());
    if (auto* notice = itemAs<plat::Static>(kIdcNotice))
        notice->setTextColor(kNoticeColor);
    setDlgItemText(kIdcNotice, {});
    m_nCountdown = 0;
    ShowPrompt();
    m_items.clear();
    m_nHover = 0;
    DrawWaitingSkinFiles();
    if (!LoadBackground(dlgregister::SettingPicture(kRegisterImage)))
        return true;
    AddItem(kIdcMobile, "Phone");
    AddItem(kIdcCode, "PhoneCode");
    AddItem(kIdcPassword, "Pwd");
    AddItem(kIdCancel, "Cancel");
    AddItem(kIdSendCode, "SendCode");
    AddItem(kIdConfirm, "OK");
    AddItem(kIdcNotice, "Notice");
    AddItem(kIdcPrompt, "Timer");
    for (int id : {kIdcSpareStatic, kIdcSpareCheck, kIdcSpare})
        if (plat::Window* w = item(id))
            w->show(plat::SW_HIDE);
    return true;
}

bool CDlgRegister::IsHotItem(const ControlItem& item) const
{
    if (item.id < kHotFirst || item.id > kHotLast)
        return false;
    // No new code may be asked for while the countdown runs, so its area does not light up.
    return !(item.id == kIdSendCode && m_nCountdown > 0);
}

void CDlgRegister::ShowNotice(const std::string& text)
{
    setDlgItemText(kIdcNotice, text);
    if (plat::Window* notice = item(kIdcNotice))
        notice->invalidate();
    updateWindow();
}

const char* CDlgRegister::IdlePrompt() const { return dlgregister::kEnterMobile; }

bool CDlgRegister::SendRegisterCode(std::string* message)
{
    CAccountRequests requests(this);
    const bool sent = requests.SendRegisterCode(getDlgItemText(kIdcMobile));
    // Whatever came back, the next code waits its time.
    StartCountdown();
    if (message)
        *message = requests.LastReplyMessage();
    return sent;
}

void CDlgRegister::OnSendCode()
{
    if (m_nCountdown > 0)
        return;
    ShowNotice({});
    if (!CheckMobileNumber(*this)) {
        ShowNotice(dlgregister::kBadMobileSend);
        return;
    }
    std::string message;
    const bool sent = SendRegisterCode(&message);
    ShowPrompt();
    ResetHover();
    ShowNotice(sent ? std::string() : message);
}

std::string CDlgRegister::RegisterWebAccount()
{
    CAccountRequests requests(this);
    return requests.RegisterWebAccount(getDlgItemText(kIdcMobile), getDlgItemText(kIdcPassword),
                                       getDlgItemText(kIdcCode));
}

bool CDlgRegister::RegisterTradingAccount()
{
    m_strMobile = getDlgItemText(kIdcMobile);
    m_strPassword = getDlgItemText(kIdcPassword);
    m_strSpare = getDlgItemText(kIdcSpare);
    if (m_strMobile.empty() || m_strPassword.empty()) {
        ShowNotice(dlgregister::kEmptyAccount);
        return false;
    }
    CAccountRequests requests(this);
    if (!requests.RegisterTradingAccount(m_strMobile, m_strPassword)) {
        ShowNotice(dlgregister::kTradingFailed);
        return false;
    }
    return true;
}

void CDlgRegister::OnConfirm()
{
    ShowNotice({});
    if (!CheckMobileNumber(*this)) {
        ShowNotice(dlgregister::kBadMobile);
        return;
    }
    // The code is the service's to judge.
    if (!IsValidAccountPassword(getDlgItemText(kIdcPassword))) {
        ShowNotice(dlgregister::kBadPassword);
        return;
    }
    const std::string message = RegisterWebAccount();
    if (message != kReplySuccess) {
        ShowNotice(message.empty() ? std::string(dlgregister::kUnknownError) : message);
        return;
    }
    if (!RegisterTradingAccount())
        return;
    COstBaseDialog::OnOK();
}

void CDlgRegister::OnOK() { OnConfirm(); }

void CDlgRegister::onTimer(std::uint32_t timerId)
{
    CCodeCountdownDialog::onTimer(timerId);
    // Each second's prompt is painted at once.
    if (timerId == kCountdownTimer)
        updateWindow();
}

void CDlgRegister::onPaint(plat::Dc& dc)
{
    PaintSkin(dc, dlgregister::SettingPicture(kRegisterHotImage));
}
