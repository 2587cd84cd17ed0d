#include "simtrade/password/ChangePwdDlg.h"

#include "platform/controls/ControlConstants.h"
#include "platform/ui/ScreenPlace.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"
#include "simtrade/ExchangeData.h"
#include "simtrade/skin/RenderManager.h"
#include "simtrade/skin/SkinResources.h"
#include "simtrade/ticket/OrderCheck.h"
#include "simtrade/ticket/TicketPaint.h"

CChangePwdDlg::CChangePwdDlg(ExchangeData& data) : CSkinDialog(kPwdTemplate, nullptr), m_data(data) {}

CChangePwdDlg::~CChangePwdDlg() { destroy(); }

bool CChangePwdDlg::Create(plat::Window& owner)
{
    // One row more than the three of the account and the new password: the current password.
    const int w = 300, h = 235;
    // Centred on the owner where it really is (it may show inside the terminal's bar), on the screen.
    const plat::Rect at = plat::centredWithin(plat::screenRectOf(owner), w, h, plat::workArea());
    SetParentWindow(&owner);
    AddClientFonts();
    // The title stays the window's name for the task bar; the window draws its own.
    if (!createPopup(owner.id(), at, plat::WS_POPUP, 0, "修改密码")) return false;
    constexpr std::uint32_t shown = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_TABSTOP;
    const bool made =
        m_account.create(shown, plat::Rect{110, 35, 270, 61}, *this, kPwdAccountEdit) &&
        m_old.create(shown | plat::ES_PASSWORD, plat::Rect{110, 70, 270, 96}, *this, kPwdOldEdit) &&
        m_new.create(shown | plat::ES_PASSWORD, plat::Rect{110, 105, 270, 131}, *this, kPwdNewEdit) &&
        m_confirm.create(shown | plat::ES_PASSWORD, plat::Rect{110, 140, 270, 166}, *this, kPwdConfirmEdit) &&
        m_ok.Create("提   交", shown, plat::Rect{40, h - 40, 126, h - 10}, *this, kPwdSubmit) &&
        m_cancel.Create("取   消", shown, plat::Rect{160, h - 40, 246, h - 10}, *this, kPwdCancel);
    if (!made) return false;
    const plat::Font font = CRenderManager::GetInstance()->GetFont(1);
    for (CSkinEdit* edit : {&m_account, &m_old, &m_new, &m_confirm}) {
        SkinTicketEdit(*edit);
        edit->setFont(font);
    }
    SkinTicketButton(m_ok);
    SkinTicketButton(m_cancel);
    m_account.setText(m_data.account);
    return true;
}

bool CChangePwdDlg::Submit()
{
    const std::string error = CheckNewPassword(m_new.text(), m_confirm.text());
    if (!error.empty()) {
        Notice(error);
        return false;
    }
    if (!SendPasswordChange(m_data, m_account.text(), m_old.text(), m_new.text(),
                            [this](const std::string& q) { return AskYesNo(q); })) return false;
    EndDialog(plat::IDOK);
    return true;
}

void CChangePwdDlg::OnInitModal()
{
    m_account.setText(m_data.account);
    m_old.setText("");
    m_new.setText("");
    m_confirm.setText("");
}

bool CChangePwdDlg::onCommand(std::uint32_t id, std::uint32_t, plat::WindowId)
{
    if (id == kPwdSubmit) {
        Submit();
        return true;
    }
    if (id == kPwdCancel) {
        EndDialog(plat::IDCANCEL);
        return true;
    }
    return false;
}

void CChangePwdDlg::DrawFrame(plat::Dc& dc, int width, int height)
{
    DrawTicketTitle(dc, width, height, "修改密码");
    DrawTicketText(dc, 22, 39, "账号");
    DrawTicketText(dc, 22, 74, "旧密码");
    DrawTicketText(dc, 22, 109, "新密码");
    DrawTicketText(dc, 22, 144, "确认新密码");
    DrawTicketFrame(dc, width, height);
}

bool CChangePwdDlg::preTranslateMessage(plat::Msg& msg)
{
    // Escape cancels as 取消 does. Swallowed before the window sees them: the new password is
    // letters and digits only.
    return EscapeCancels(msg, kPwdCancel) || RefusedFieldKey(msg, {&m_new, &m_confirm}, NewPasswordKeyPasses);
}
