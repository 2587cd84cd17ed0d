// "注册": a new user registers by mobile number: an SMS code (then 120 s before the next), a
// password, and the web account and the simulated-trading account registered on confirm.
#pragma once

#include "dialogs/accounts/CodeCountdownDialog.h"

#include <cstdint>
#include <string>

class CDlgRegister : public CCodeCountdownDialog {
public:
    static constexpr std::uint32_t kDialogId = 10355;
    static constexpr int kIdcMobile = 10484;
    static constexpr int kIdcCode = 10485;
    static constexpr int kIdcSpare = 10486;
    static constexpr int kIdcPassword = 10487;
    static constexpr int kIdcSpareStatic = 10488;
    static constexpr int kIdcSpareCheck = 10489;
    static constexpr int kIdcNotice = 10490;

    explicit CDlgRegister(plat::Window* parent = nullptr);
    ~CDlgRegister() override;

    // The registered number and password, valid after IDOK.
    const std::string& GetMobile() const { return m_strMobile; }
    const std::string& GetPassword() const { return m_strPassword; }

    // Sets the notice and repaints it at once.
    void ShowNotice(const std::string& text);
    // The code request for the mobile edit's number; true on "成功".
    bool SendRegisterCode(std::string* message);
    // The web registration with the mobile, code and password edits; the reply message.
    std::string RegisterWebAccount();
    // The edits into the members, then the trading-account registration; true on success.
    bool RegisterTradingAccount();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void onTimer(std::uint32_t timerId) override;
    void onPaint(plat::Dc& dc) override;
    void describeModal(plat::ModalRequest& req) const override;
    const char* PosSection() const override;
    bool IsHotItem(const ControlItem& item) const override;

    void OnSendCode() override;
    // The confirm area and Enter: the checks, both registrations, IDOK.
    void OnConfirm();
    const char* IdlePrompt() const override;

private:
    std::string m_strMobile;
    std::string m_strPassword;
    std::string m_strSpare;
};
