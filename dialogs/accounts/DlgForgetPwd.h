// "找回密码": a user who forgot the password sets a new one with an SMS code; the web account
// and then the simulated-trading account get it.
#pragma once

#include "dialogs/accounts/CodeCountdownDialog.h"

#include <cstdint>
#include <string>

class CDlgForgetPwd : public CCodeCountdownDialog {
public:
    static constexpr std::uint32_t kDialogId = 10371;
    static constexpr int kIdcMobile = 10484;
    static constexpr int kIdcCode = 10535;
    static constexpr int kIdcPassword = 10536;
    static constexpr int kIdcRepeat = 10537;
    static constexpr int kIdcNotice = 10538;

    explicit CDlgForgetPwd(plat::Window* parent = nullptr);
    ~CDlgForgetPwd() override;

    // Sets the control's text and repaints it.
    void SetItemText(const std::string& text, int id);
    // The code request for the mobile edit's number; true on "成功".
    bool SendResetCode();
    // The form's checks and both password changes; true when both went through.
    bool ResetPassword();
    bool UpdateWebPassword(const std::string& mobile, const std::string& password, const std::string& code);
    bool ResetTradingPassword(const std::string& mobile, const std::string& password);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void onPaint(plat::Dc& dc) override;
    void describeModal(plat::ModalRequest& req) const override;
    const char* PosSection() const override;
    bool IsHotItem(const ControlItem& item) const override;

    void OnSendCode() override;
    const char* IdlePrompt() const override;
};
