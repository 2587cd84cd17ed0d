#include "dialogs/accounts/DlgForgetPwd.h"

#include "common/TextFormat.h"
#include "common/UiHelpers.h"
#include "controls/SkinBitmaps.h"
#include "dialogs/accounts/AccountRequests.h"
#include "dialogs/accounts/AccountSkinFiles.h"
#include "dialogs/accounts/AccountWindowPictures.h"
#include "platform/base/Time.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Static.h"
#include "platform/paint/Dc.h"
#include "platform/ui/ModalHook.h"


namespace dlgforgetpwd_detail {

constexpr const char* kSection = "ForGetPwd";
constexpr const char* kEnterCode = "请输入验证码";
constexpr const char* kBadMobileSend = "手机号码错误";
constexpr const char* kNoMobile = "请检测输入的手机号码";
constexpr const char* kBadCode = "验证码输入错误";
constexpr const char* kNoPassword = "输入的密码有误";
constexpr const char* kNoMatch = "输入密码不一致";
constexpr const char* kBadPassword = "输入密码不符合要求";
constexpr const char* kRequestFailed = "网络请求失败！";
constexpr const char* kTraceSendStart = "开始发送验证码";
constexpr const char* kTraceTimer = "计时器 %d";
constexpr const char* kTraceSendEnd = "验证码发送完毕 耗时 %ld (ms)";
constexpr const char* kTraceResetStart = "修改密码：*************************************";
constexpr const char* kTraceWebStart = "开始网络HTTp 修改密码";
constexpr const char* kTraceFields = "账户：%s,密码：%s,校验码：%s";
constexpr const char* kTraceWebEnd = "网络密码修改完毕，开始修改模拟交易密码";
constexpr const char* kTraceDone = "模拟交易修改密码完毕，修改密码完成";

plat::DialogTemplate ForgetPwdTemplate()
{
    using D = CDlgForgetPwd;
    plat::DialogTemplate t;
    t.id = D::kDialogId;
    t.caption = "找回密码";
    t.style = plat::WS_POPUP;
    t.rect = {0, 0, 200, 170};
    t.editText(D::kIdcMobile, {60, 20, 100, 12}, plat::ES_NUMBER);
    t.editText(D::kIdcCode, {60, 40, 60, 12});
    t.editText(D::kIdcPassword, {60, 60, 100, 12}, plat::ES_PASSWORD);
    t.editText(D::kIdcRepeat, {60, 80, 100, 12}, plat::ES_PASSWORD);
    t.ltext("", D::kIdcPrompt, {130, 40, 60, 12});
    t.ltext("", D::kIdcNotice, {10, 115, 180, 10});
    return t;
}

}  // namespace dlgforgetpwd_detail

namespace forgetpwd = dlgforgetpwd_detail;


CDlgForgetPwd::CDlgForgetPwd(plat::Window* parent) : CCodeCountdownDialog(forgetpwd::ForgetPwdTemplate(), parent) {}

CDlgForgetPwd::~CDlgForgetPwd() { destroy(); }

const char* CDlgForgetPwd::PosSection() const { return forgetpwd::kSection; }

void CDlgForgetPwd::describeModal(plat::ModalRequest& req) const
{
    req.className = "CDlgForgetPwd";
    req.templateId = kDialogId;
}

bool CDlgForgetPwd::OnInitDialog()
{
    for (int id : {kIdcMobile, kIdcCode, kIdcPassword, kIdcRepeat})
        if (auto* edit = itemAs<plat::Control>(id); edit && EditFont())
            edit->setFont(*EditFont());
    for (int id : {kIdcPrompt, kIdcNotice})
        if (auto* text = itemAs<plat::Control>(id); text && TextFont())
            text->setFont(*TextFont());
    if (auto* notice = itemAs<plat::Static>(kIdcNotice))
        notice->setTextColor(kNoticeColor);
    m_nCountdown = 0;
    m_items.clear();
    m_nHover = 0;
    DrawWaitingSkinFiles();
    if (!LoadBackground(GetSkinImagePath(kForgetPwdImage, kSkinnedWindowFace)))
        return true;
    AddItem(kIdcMobile, "Phone");
    AddItem(kIdcCode, "PhoneCode");
    AddItem(kIdcPassword, "Pwd");
    AddItem(kIdcRepeat, "Pwd1");
    AddItem(kIdcPrompt, "Timer");
    AddItem(kIdcNotice, "Notice");
    AddItem(kIdConfirm, "OK");
    AddItem(kIdCancel, "Cancel");
    AddItem(kIdSendCode, "SendCode");
    ShowPrompt();
    SetItemText({}, kIdcNotice);
    return true;
}

bool CDlgForgetPwd::IsHotItem(const ControlItem& item) const
{
    return item.id >= kHotFirst && item.id <= kHotLast;
}

void CDlgForgetPwd::SetItemText(const std::string& text, int id)
{
    setDlgItemText(id, text);
    if (plat::Window* w = item(id))
        w->invalidate();
}

const char* CDlgForgetPwd::IdlePrompt() const { return forgetpwd::kEnterCode; }

bool CDlgForgetPwd::SendResetCode()
{
    const std::string mobile = getDlgItemText(kIdcMobile);
    if (mobile.empty() || !CheckMobileNumber(*this)) {
        SetItemText(forgetpwd::kBadMobileSend, kIdcNotice);
        return false;
    }
    CAccountRequests requests(this);
    const bool sent = requests.SendResetCode(mobile);
    // Whatever came back, the next code waits its time.
    StartCountdown();
    ShowPrompt();
    if (!sent)
        SetItemText(requests.LastReplyMessage(), kIdcNotice);
    return sent;
}

void CDlgForgetPwd::OnSendCode()
{
    const bool trace = IsLoginTraceOn();
    const std::uint64_t start = plat::tickCount();
    if (trace) {
        WriteLoginTrace(forgetpwd::kTraceSendStart);
        WriteLoginTrace(FormatText(forgetpwd::kTraceTimer, m_nCountdown));
    }
    if (m_nCountdown > 0)
        return;
    SendResetCode();
    if (trace) {
        WriteLoginTrace(FormatText(forgetpwd::kTraceSendEnd, long(plat::tickCount() - start)));
    }
}

bool CDlgForgetPwd::UpdateWebPassword(const std::string& mobile, const std::string& password, const std::string& code)
{
    CAccountRequests requests(this);
    const bool updated = requests.UpdateWebPassword(mobile, password, code);
    const std::string message = requests.LastReplyMessage();
    if (IsLoginTraceOn())
        WriteLoginTrace(message);
    if (!updated)
        SetItemText(message.empty() ? std::string(forgetpwd::kRequestFailed) : message, kIdcNotice);
    return updated;
}

bool CDlgForgetPwd::ResetTradingPassword(const std::string& mobile, const std::string& password)
{
    if (mobile.empty() || password.empty())
        return false;
    CAccountRequests requests(this);
    const bool reset = requests.ResetTradingPassword(mobile, password);
    if (IsLoginTraceOn())
        WriteLoginTrace(requests.LastReplyLine());
    return reset;
}

bool CDlgForgetPwd::ResetPassword()
{
    const bool trace = IsLoginTraceOn();
    if (trace)
        WriteLoginTrace(forgetpwd::kTraceResetStart);
    const std::string mobile = getDlgItemText(kIdcMobile);
    const std::string code = getDlgItemText(kIdcCode);
    const std::string password = getDlgItemText(kIdcPassword);
    const std::string repeat = getDlgItemText(kIdcRepeat);
    if (mobile.empty()) {
        SetItemText(forgetpwd::kNoMobile, kIdcNotice);
        return false;
    }
    if (code.empty()) {
        SetItemText(forgetpwd::kBadCode, kIdcNotice);
        return false;
    }
    if (password.empty() || repeat.empty()) {
        SetItemText(forgetpwd::kNoPassword, kIdcNotice);
        return false;
    }
    if (password != repeat) {
        SetItemText(forgetpwd::kNoMatch, kIdcNotice);
        return false;
    }
    if (!IsValidAccountPassword(password)) {
        SetItemText(forgetpwd::kBadPassword, kIdcNotice);
        return false;
    }
    if (trace) {
        WriteLoginTrace(forgetpwd::kTraceWebStart);
        WriteLoginTrace(FormatText(forgetpwd::kTraceFields, mobile.c_str(), MaskText(password).c_str(),
                                   MaskText(code).c_str()));
    }
    if (!UpdateWebPassword(mobile, password, code))
        return false;
    if (trace)
        WriteLoginTrace(forgetpwd::kTraceWebEnd);
    // The web password is changed already; a failed trading reset leaves the dialog open.
    if (!ResetTradingPassword(mobile, password))
        return false;
    if (trace)
        WriteLoginTrace(forgetpwd::kTraceDone);
    return true;
}

void CDlgForgetPwd::OnOK()
{
    SetItemText({}, kIdcNotice);
    if (ResetPassword())
        COstBaseDialog::OnOK();
}

void CDlgForgetPwd::onPaint(plat::Dc& dc)
{
    PaintSkin(dc, GetSkinImagePath(kForgetPwdHotImage, kSkinnedWindowFace));
}
