#include "dialogs/accounts/CodeCountdownDialog.h"

#include "common/TextFormat.h"
#include "common/UiHelpers.h"
#include "platform/controls/Static.h"
#include "platform/paint/Font.h"

#include <memory>
#include <string>

const plat::Font* CCodeCountdownDialog::EditFont()
{
    static const std::unique_ptr<plat::Font> font = CreateFontObject("宋体", 16, 0);
    return font.get();
}

const plat::Font* CCodeCountdownDialog::TextFont()
{
    static const std::unique_ptr<plat::Font> font = CreateFontObject("微软雅黑", 14, 0);
    return font.get();
}

void CCodeCountdownDialog::StartCountdown()
{
    m_nCountdown = kCountdownSeconds;
    setTimer(kCountdownTimer, 1000);
}

void CCodeCountdownDialog::ShowPrompt()
{
    const std::string text = m_nCountdown > 0 ? FormatText("请(%d)秒后再发送", m_nCountdown) : IdlePrompt();
    if (auto* prompt = itemAs<plat::Static>(kIdcPrompt))
        prompt->setTextColor(m_nCountdown > 0 ? kNoticeColor : kPromptIdleColor);
    setDlgItemText(kIdcPrompt, text);
    if (plat::Window* prompt = item(kIdcPrompt))
        prompt->invalidate();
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
