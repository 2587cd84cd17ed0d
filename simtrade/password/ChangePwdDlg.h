// The password change window: the account (editable), the new password twice; a submission that passes
// the rules sends the change and closes the window. The result comes to the trading window.
#pragma once

#include <functional>
#include <string>

#include "platform/controls/Button.h"
#include "platform/controls/Edit.h"
#include "platform/paint/Image.h"
#include "platform/ui/Window.h"

struct ExchangeData;

inline constexpr std::uint32_t kPwdSubmit = 2041;
inline constexpr std::uint32_t kPwdCancel = 2042;
inline constexpr std::uint32_t kPwdAccountEdit = 1002;
inline constexpr std::uint32_t kPwdNewEdit = 1003;
inline constexpr std::uint32_t kPwdConfirmEdit = 1004;

class CChangePwdDlg : public plat::Window {
public:
    explicit CChangePwdDlg(ExchangeData& data);
    ~CChangePwdDlg() override;

    // A window owned by the trading window, centred on it.
    bool Create(plat::Window& owner);
    plat::Edit& Account() { return m_account; }
    plat::Edit& NewPassword() { return m_new; }
    plat::Edit& Confirmation() { return m_confirm; }
    // Checks and sends; true when sent (the window then closes).
    bool Submit();

    std::function<void(const std::string&)> showNotice;

    // The window's own painting over a window of that size: title bar, labels, frame.
    void DrawFrame(plat::Dc& dc, int width, int height);

protected:
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void onPaint(plat::Dc& dc) override;
    bool preTranslateMessage(plat::Msg& msg) override;

private:
    ExchangeData& m_data;
    plat::Edit m_account, m_new, m_confirm;
    plat::Button m_ok, m_cancel;
    plat::Image m_titleImage;
};
