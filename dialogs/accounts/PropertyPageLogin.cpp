#include "dialogs/accounts/PropertyPageLogin.h"

#include "common/FolderBuilder.h"
#include "common/UiHelpers.h"
#include "common/comm/ExchangeConfig.h"
#include "platform/base/DamagedFiles.h"
#include "controls/ControlBinding.h"
#include "dialogs/accounts/AccountRequests.h"
#include "dialogs/accounts/AccountSkinFiles.h"
#include "dialogs/accounts/AccountWindowPictures.h"
#include "dialogs/accounts/DlgForgetPwd.h"
#include "dialogs/accounts/DlgRegister.h"
#include "info/web/HtmlCtrl.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/paint/Dc.h"
#include "platform/system/Protect.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/ModalHook.h"

#include <memory>

namespace propertypagelogin_detail {

constexpr const char* kSection = "UserLoginPostionSetting";
constexpr const char* kNoNetwork = "网络异常：请检查网络连接";
constexpr const char* kLoginFailed = "账号验证失败：账号密码错误";
constexpr const char* kUserKey = "USER";
constexpr const char* kPassKey = "PASS";
constexpr const char* kSaveKey = "SAVE";
constexpr const char* kAutoKey = "AUTO";
constexpr const char* kPellamKey = "PellamAccount";
constexpr const char* kMobileKey = "Mobile";
constexpr const char* kNickKey = "NickName";

plat::DialogTemplate LoginTemplate()
{
    using D = CPropertyPageLogin;
    plat::DialogTemplate t;
    t.id = D::kDialogId;
    t.caption = "用户登录";
    t.style = plat::WS_POPUP;
    t.rect = {0, 0, 200, 150};
    t.editText(D::kIdcAccount, {60, 50, 100, 12});
    t.editText(D::kIdcPassword, {60, 68, 100, 12}, plat::ES_PASSWORD);
    t.checkBox("启动时自动登录", D::kIdcAutoLogin, {60, 88, 60, 10});
    t.checkBox("保存账号", D::kIdcSaveAccount, {124, 88, 50, 10});
    t.ltext("", D::kIdcHtml, {0, 0, 200, 48});
    return t;
}

const plat::Font* EditFont()
{
    static const std::unique_ptr<plat::Font> font = CreateFontObject("宋体", 18, 0);
    return font.get();
}

std::string SettingPicture(const char* name) { return GetUserDataPath(kFolderSetting) + name; }

std::string UserSettingFile()
{
    const std::string file = GetUserSettingIniPath();
    plat::makeFileDirs(file);
    return file;
}

}  // namespace propertypagelogin_detail

namespace pagelogin = propertypagelogin_detail;

std::string TradingConfigPath() { return ExchangeConfigPathOfMainProgram(plat::programDir()); }

bool WriteTradingLoginKeys(const std::string& mobile, const std::string& nickName, const std::string& password)
{
    // The client's folder comes with the client: without it the writes fail quietly.
    const std::string file = TradingConfigPath();
    const std::string pellam = password.empty() ? std::string() : plat::protectText(password);
    bool ok = plat::profile::writeString(kTradingLoginSection, pagelogin::kPellamKey, pellam, file);
    ok = plat::profile::writeString(kTradingLoginSection, pagelogin::kMobileKey, mobile, file) && ok;
    ok = plat::profile::writeString(kTradingLoginSection, pagelogin::kNickKey, nickName, file) && ok;
    plat::restrictToOwner(file);
    return ok;
}

CPropertyPageLogin::CPropertyPageLogin(int mode, plat::Window* parent)
    : CSkinnedDialog(pagelogin::LoginTemplate(), parent), m_nMode(mode)
{
    DDX_OstControl(*this, kIdcAccount, m_editAccount);
    DDX_OstControl(*this, kIdcPassword, m_editPassword);
}

CPropertyPageLogin::~CPropertyPageLogin()
{
    m_pHtml.reset();
    destroy();
    m_strTradePassword.assign(m_strTradePassword.size(), '\0');
}

const char* CPropertyPageLogin::PosSection() const { return pagelogin::kSection; }

void CPropertyPageLogin::describeModal(plat::ModalRequest& req) const
{
    req.className = "CPropertyPageLogin";
    req.templateId = kDialogId;
    req.caption = "用户登录";
}

bool CPropertyPageLogin::OnInitDialog()
{
    if (const plat::Font* font = pagelogin::EditFont()) {
        m_editAccount.setFont(*font);
        m_editPassword.setFont(*font);
    }
    LoadAccount();
    // The trading client starts from an empty account until a login here is verified; not when a
    // damaged settings file brought this window up, which must not cost the saved account.
    if (m_nMode == kModeFirstLogin && plat::damagedFiles().empty())
        WriteTradingAccount(0);
    m_items.clear();
    m_nHover = 0;
    DrawWaitingSkinFiles();
    if (!LoadBackground(pagelogin::SettingPicture(kLoginImage)))
        return getDlgItemText(kIdcAccount).empty() ? false : true;
    AddItem(kIdcAccount, "User", ControlPosFlag::HideWhenZero);
    AddItem(kIdcPassword, "PWD", ControlPosFlag::HideWhenZero);
    AddItem(kIdcAutoLogin, "AutoLogin", ControlPosFlag::HideWhenZero);
    AddItem(kIdcSaveAccount, "SaveAccount", ControlPosFlag::HideWhenZero);
    AddItem(kIdClose, "CLOSE", ControlPosFlag::HideWhenZero);
    AddItem(kIdRegister, "Register", ControlPosFlag::HideWhenZero);
    AddItem(kIdResetPwd, "ResetPwd", ControlPosFlag::HideWhenZero);
    AddItem(kIdVisitor, "TOUR", ControlPosFlag::HideWhenZero);
    AddItem(kIdLogin, "OK", ControlPosFlag::HideWhenZero);
    AddItem(kIdcHtml, "Pos_HTML", ControlPosFlag::HideWhenZero);
    // The page of "Pos_HTML" takes the place of its static; only a web address is loaded (the
    // file is the user's to edit, and a local page could run anything in the window).
    if (plat::Window* place = item(kIdcHtml)) {
        place->show(plat::SW_HIDE);
        const bool last = !m_items.empty() && m_items.back().id == kIdcHtml;
        if (last && plat::isWebUrl(m_items.back().text) && plat::Browser::engineReady() && !m_pHtml) {
            auto page = std::make_unique<CHtmlCtrl>();
            if (page->Create(*this, m_items.back().rect, kIdcHtml)) {
                page->navigate(m_items.back().text);
                m_pHtml = std::move(page);
            }
        }
    }
    if (m_nMode == kModeFirstLogin && isDlgButtonChecked(kIdcAutoLogin))
        setTimer(kAutoLoginTimer, kAutoLoginDelayMs);
    // With no account remembered the account edit has the focus.
    return getDlgItemText(kIdcAccount).empty() ? false : true;
}

void CPropertyPageLogin::LoadAccount()
{
    const std::string file = GetUserSettingIniPath();
    const int save = plat::profile::readInt(kLoginSettingSection, pagelogin::kSaveKey, 0, file);
    checkDlgButton(kIdcSaveAccount, save != 0 ? 1 : 0);
    if (save != 0)
        m_editPassword.setText(
            ReadStoredPassword(plat::profile::readString(kLoginSettingSection, pagelogin::kPassKey, "", file)));
    const std::string user = plat::profile::readString(kLoginSettingSection, pagelogin::kUserKey, "", file);
    m_editAccount.setText(user);
    if (user.empty())
        gotoDlgCtrl(&m_editAccount);
    const int autoLogin = plat::profile::readInt(kLoginSettingSection, pagelogin::kAutoKey, 0, file);
    checkDlgButton(kIdcAutoLogin, autoLogin != 0 ? 1 : 0);
}

void CPropertyPageLogin::SaveAccount()
{
    const std::string file = pagelogin::UserSettingFile();
    const int save = isDlgButtonChecked(kIdcSaveAccount) ? 1 : 0;
    // A password the user asked not to keep does not stay in the file either.
    if (save)
        plat::profile::writeString(kLoginSettingSection, pagelogin::kPassKey, plat::protectText(m_editPassword.text()),
                                   file);
    else
        plat::profile::deleteKey(kLoginSettingSection, pagelogin::kPassKey, file);
    plat::profile::writeString(kLoginSettingSection, pagelogin::kUserKey, m_editAccount.text(), file);
    plat::profile::writeInt(kLoginSettingSection, pagelogin::kSaveKey, save, file);
    plat::profile::writeInt(kLoginSettingSection, pagelogin::kAutoKey, isDlgButtonChecked(kIdcAutoLogin) ? 1 : 0,
                            file);
    plat::restrictToOwner(file);
}

bool CPropertyPageLogin::VerifyWebAccount()
{
    const std::string account = m_editAccount.text();
    const std::string password = m_editPassword.text();
    CAccountRequests requests(this);
    if (!requests.VerifyWebAccount(account, password))
        return false;
    StoreVerifiedAccount(account, password);
    return true;
}

void CPropertyPageLogin::StoreVerifiedAccount(const std::string& account, const std::string& password)
{
    m_strNickName = account;
    m_strMobile = account;
    m_strTradePassword = password;
}

bool CPropertyPageLogin::WriteTradingAccount(int flag)
{
    if (flag == 0)
        return WriteTradingLoginKeys({}, {}, {});
    return WriteTradingLoginKeys(m_strMobile, m_strNickName, m_strTradePassword);
}

void CPropertyPageLogin::OnOK()
{
    // A login that asks the web service needs it in reach; the stand-in on this host counts.
    const AccountServiceSettings service = ReadAccountServiceSettings();
    if (!plat::isNetworkAvailable(m_nWebLogin == 1 ? service.webService : service.accountServer)) {
        plat::messageBox(this, pagelogin::kNoNetwork, {}, plat::MB_OK);
        return;
    }
    if (m_nWebLogin == 1) {
        if (!VerifyWebAccount()) {
            plat::messageBox(this, pagelogin::kLoginFailed, {}, plat::MB_OK);
            return;
        }
        SaveAccount();
    }
    WriteTradingAccount(m_nWebLogin);
    COstBaseDialog::OnOK();
}

bool CPropertyPageLogin::IsHotItem(const ControlItem& item) const
{
    return item.id >= kHotFirst && item.id <= kHotLast;
}

void CPropertyPageLogin::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    m_bClickTaken = false;
    CSkinnedDialog::onLButtonDown(flags, p);
}

void CPropertyPageLogin::OnItemClick(int id)
{
    // The first area under the press decides; the others are skipped.
    if (m_bClickTaken)
        return;
    switch (id) {
    case kIdLogin:
        m_bClickTaken = true;
        m_nWebLogin = 1;
        OnOK();
        break;
    case kIdClose:
        m_bClickTaken = true;
        if (m_nMode == kModeLoginAgain) {
            OnCancel();
        } else {
            m_nWebLogin = 0;
            OnOK();
        }
        break;
    case kIdVisitor:
        m_bClickTaken = true;
        m_nWebLogin = 0;
        OnOK();
        break;
    case kIdResetPwd:
        m_bClickTaken = true;
        OnResetPassword();
        break;
    case kIdRegister:
        m_bClickTaken = true;
        OnRegister();
        break;
    case kIdInert:
        m_bClickTaken = true;
        break;
    default:
        break;
    }
}

void CPropertyPageLogin::OnResetPassword()
{
    CDlgForgetPwd dialog(this);
    ResetHover();
    if (dialog.DoModal() == plat::IDOK)
        m_editPassword.setText({});
}

void CPropertyPageLogin::OnRegister()
{
    CDlgRegister dialog(this);
    ResetHover();
    if (dialog.DoModal() != plat::IDOK)
        return;
    // Logged in at once with the new account, which is remembered.
    m_editAccount.setText(dialog.GetMobile());
    m_editPassword.setText(dialog.GetPassword());
    m_nWebLogin = 1;
    checkDlgButton(kIdcSaveAccount, 1);
    OnOK();
}

bool CPropertyPageLogin::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (code == plat::BN_CLICKED && id == kIdcAutoLogin && isDlgButtonChecked(kIdcAutoLogin))
        checkDlgButton(kIdcSaveAccount, 1);
    if (code == plat::BN_CLICKED && id == kIdcSaveAccount && !isDlgButtonChecked(kIdcSaveAccount))
        checkDlgButton(kIdcAutoLogin, 0);
    return CSkinnedDialog::onCommand(id, code, from);
}

void CPropertyPageLogin::onTimer(std::uint32_t timerId)
{
    if (timerId != kAutoLoginTimer) {
        CSkinnedDialog::onTimer(timerId);
        return;
    }
    killTimer(kAutoLoginTimer);
    m_nWebLogin = 1;
    OnOK();
}

void CPropertyPageLogin::onPaint(plat::Dc& dc)
{
    PaintSkin(dc, pagelogin::SettingPicture(kLoginHotImage));
}
