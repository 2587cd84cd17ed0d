// The skinned login window: the web account's login (or a visitor's entry), registration and
// password reset, the remembered account, the automatic login at start-up, and the verified
// account handed to the simulated-trading client through Config.ini.
#pragma once

#include "controls/OstEdit.h"
#include "controls/SkinnedDialog.h"

#include <cstdint>
#include <memory>
#include <string>

class CHtmlCtrl;

class CPropertyPageLogin : public CSkinnedDialog {
public:
    static constexpr std::uint32_t kDialogId = 11010;
    static constexpr int kModeFirstLogin = 0;
    static constexpr int kModeLoginAgain = 1;
    static constexpr int kIdcAccount = 1007;
    static constexpr int kIdcPassword = 1008;
    static constexpr int kIdcAutoLogin = 11003;
    static constexpr int kIdcSaveAccount = 11005;
    static constexpr int kIdcHtml = 10465;
    static constexpr int kIdClose = 4097;
    static constexpr int kIdRegister = 4098;
    static constexpr int kIdResetPwd = 4099;
    static constexpr int kIdLogin = 4101;
    static constexpr int kIdVisitor = 4102;
    static constexpr int kIdInert = 4103;
    static constexpr int kHotFirst = 4097;
    static constexpr int kHotLast = 4103;
    static constexpr std::uint32_t kAutoLoginTimer = 1;
    static constexpr std::uint32_t kAutoLoginDelayMs = 2000;

    explicit CPropertyPageLogin(int mode, plat::Window* parent = nullptr);
    ~CPropertyPageLogin() override;

    int GetMode() const { return m_nMode; }
    // The page of "Pos_HTML", or null (no web address there, or no browser engine).
    CHtmlCtrl* HtmlPage() const { return m_pHtml.get(); }
    int GetWebLoginFlag() const { return m_nWebLogin; }

    // The edits and boxes from [登录设置] of UserSeting.ini.
    void LoadAccount();
    // Writes the remembered account (the password only while "保存账号" is on).
    void SaveAccount();
    // The web login with the edits' texts; on success the verified account is kept.
    bool VerifyWebAccount();
    // Flag not 0: the verified account into [ServerInfo0] of the client's Config.ini; 0: the
    // three keys emptied.
    bool WriteTradingAccount(int flag);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void onTimer(std::uint32_t timerId) override;
    void onPaint(plat::Dc& dc) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void describeModal(plat::ModalRequest& req) const override;
    const char* PosSection() const override;
    bool IsHotItem(const ControlItem& item) const override;
    void OnItemClick(int id) override;

    void StoreVerifiedAccount(const std::string& account, const std::string& password);
    void OnRegister();
    void OnResetPassword();

private:
    int m_nMode;
    int m_nWebLogin = 1;  // Enter logs in until the visitor entry says otherwise
    bool m_bClickTaken = false;
    std::string m_strNickName;
    std::string m_strMobile;
    std::string m_strTradePassword;
    COstEdit m_editAccount;
    COstEdit m_editPassword;
    std::unique_ptr<CHtmlCtrl> m_pHtml;
};

// [登录设置] of Setting/UserSeting/UserSeting.ini.
inline constexpr const char* kLoginSettingSection = "登录设置";
// [ServerInfo0] of the simulated-trading client's Config.ini, which its login reads.
inline constexpr const char* kTradingLoginSection = "ServerInfo0";

// Config.ini of the simulated-trading client below the program folder.
std::string TradingConfigPath();
// Writes PellamAccount (the password protected for this user), Mobile and NickName, the file
// made owner-only; empty texts empty the keys. False when a write fails.
bool WriteTradingLoginKeys(const std::string& mobile, const std::string& nickName, const std::string& password);
