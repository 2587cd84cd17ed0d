#include "dialogs/accounts/CodeCountdownDialog.h"

void CCodeCountdownDialog::StartCountdown()
{
    m_nCountdown = kCountdownSeconds;
    setTimer(kCountdownTimer, 1000);
}

void CCodeCountdownDialog::onTimer(std::uint32_t timerId)
{
    if (timerId != kCountdownTimer) {
        CSkinnedDialog::onTimer(timerId);
        return;
    }
    if (m_nCountdown > 0)
        --m_nCountdown;
    if (m_nCountdown <= 0) {
        m_nCountdown = 0;
        killTimer(kCountdownTimer);
    }
    ShowPrompt();
}

void CCodeCountdownDialog::OnItemClick(int id)
{
    switch (id) {
    case kIdSendCode:
        OnSendCode();
        break;
    case kIdConfirm:
        OnOK();
        break;
    case kIdCancel:
        OnCancel();
        break;
    default:
        break;
    }
}
