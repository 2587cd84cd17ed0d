// The login window (dialog 11010): asks the user name and password of the quote site, run
// modally; the caller acts only on IDOK and stores what was entered.
#pragma once

#include "platform/controls/Dialog.h"

#include <memory>
#include <string>

class CViewCtrl;

class CPropertyPageLogin : public plat::Dialog {
public:
    static constexpr std::uint32_t kDialogId = 11010;
    static constexpr int kIdcUser = 1001;
    static constexpr int kIdcPassword = 1002;

    // Mode 1 is the session's first login; the user name is shown filled in.
    CPropertyPageLogin(int mode, const std::string& user, plat::Window* parent = nullptr);
    ~CPropertyPageLogin() override;

    // What was entered, valid after IDOK.
    const std::string& GetUserName() const { return m_strUser; }
    const std::string& GetPassword() const { return m_strPassword; }
    int GetMode() const { return m_nMode; }
    CViewCtrl* GetView() const { return m_pView.get(); }

protected:
    bool onInitDialog() override;
    void onOK() override;

private:
    int m_nMode;
    std::string m_strUser;
    std::string m_strPassword;
    std::unique_ptr<CViewCtrl> m_pView;
};
