// The password change window, run modally: the account (editable), the current password, the new
// password twice; a submission that passes the rules sends the change and ends the run with IDOK,
// cancel with IDCANCEL. The server changes it only for the right current password; the result of
// the change comes to the trading window.
#pragma once

#include <functional>
#include <string>

#include "simtrade/skin/SkinControls.h"
#include "simtrade/skin/SkinDialog.h"

struct ExchangeData;

inline constexpr std::uint32_t kPwdSubmit = 2041;
inline constexpr std::uint32_t kPwdCancel = 2042;
inline constexpr std::uint32_t kPwdAccountEdit = 1002;
inline constexpr std::uint32_t kPwdNewEdit = 1003;
inline constexpr std::uint32_t kPwdConfirmEdit = 1004;
inline constexpr std::uint32_t kPwdOldEdit = 1005;
inline constexpr std::uint32_t kPwdTemplate = 131;

class CChangePwdDlg : public CSkinDialog {
public:
    explicit CChangePwdDlg(ExchangeData& data);
    ~CChangePwdDlg() override;

    // A window owned by the trading window, centred on it, without a caption of the window
    // system's: it draws its own title and is dragged by its body.
    bool Create(plat::Window& owner);
    CSkinEdit& Account() { return m_account; }
    CSkinEdit& OldPassword() { return m_old; }
    CSkinEdit& NewPassword() { return m_new; }
    CSkinEdit& Confirmation() { return m_confirm; }
    CSkinButton& SubmitButton() { return m_ok; }
    CSkinButton& CancelButton() { return m_cancel; }
    // Checks and sends; true when sent (the window then ends with IDOK).
    bool Submit();

    // The window's own painting over a window of that size (the skinned paint's hook): body and
    // title bar, labels, frame.
    void DrawFrame(plat::Dc& dc, int width, int height) override;

protected:
    // Each run starts from the account of the data and empty password fields.
    void OnInitModal() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    bool preTranslateMessage(plat::Msg& msg) override;

private:
    ExchangeData& m_data;
    CSkinEdit m_account, m_old, m_new, m_confirm;
    CSkinButton m_ok, m_cancel;
};
