#include "dialogs/accounts/DlgByebye.h"

#include "common/TextFormat.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DialogTemplate.h"

namespace {

plat::DialogTemplate ByebyeTemplate()
{
    plat::DialogTemplate t;
    t.id = CDlgByebye::kDialogId;
    t.caption = "关闭提示";
    t.rect = {0, 0, 224, 71};
    t.add(plat::DlgItemKind::Picture, CDlgByebye::kIdcIcon, "", {7, 7, 20, 20});
    t.ltext("", CDlgByebye::kIdcMessage, {34, 7, 183, 30});
    t.checkBox("下次不再提示。", CDlgByebye::kIdcNoPrompt, {7, 50, 90, 12});
    t.defPushButton("确定", plat::IDOK, {110, 50, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {167, 50, 50, 14});
    return t;
}

} // namespace

CDlgByebye::CDlgByebye(const std::string& message, int countdownMs, int, plat::Window* parent)
    : COstBaseDialog(ByebyeTemplate(), parent), m_strMessage(message), m_nCountdownMs(countdownMs)
{
}

CDlgByebye::~CDlgByebye() { StopTimer(); }

std::string CDlgByebye::CountdownText() const
{
    return m_strMessage + FormatText("等待时间: %i 秒", m_nRemaining);
}

void CDlgByebye::ShowCountdown()
{
    if (item(kIdcMessage)) setDlgItemText(kIdcMessage, CountdownText());
}

bool CDlgByebye::OnInitDialog()
{
    checkDlgButton(kIdcNoPrompt, m_nNoPrompt ? 1 : 0);
    m_nRemaining = m_nCountdownMs / 1000;
    ShowCountdown();
    if (m_nTimerId < 0) {
        if (!setTimer(kCountdownTimer, 1000)) return false;
        m_nTimerId = int(kCountdownTimer);
    }
    return true;
}

void CDlgByebye::OnOK()
{
    if (item(kIdcNoPrompt)) m_nNoPrompt = isDlgButtonChecked(kIdcNoPrompt) ? 1 : 0;
    COstBaseDialog::OnOK();
}

void CDlgByebye::onTimer(std::uint32_t timerId)
{
    if (m_nTimerId < 0 || timerId != std::uint32_t(m_nTimerId)) {
        COstBaseDialog::onTimer(timerId);
        return;
    }
    --m_nRemaining;
    // Without the message static the countdown never ends the prompt: the user answers.
    if (m_nRemaining < 0 || !item(kIdcMessage)) return;
    ShowCountdown();
    if (m_nRemaining == 0) {
        StopTimer();
        OnOK();
    }
}

bool CDlgByebye::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == std::uint32_t(kIdcNoPrompt) && code == plat::BN_CLICKED) {
        m_nNoPrompt = m_nNoPrompt ? 0 : 1;
        checkDlgButton(kIdcNoPrompt, m_nNoPrompt);
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

void CDlgByebye::StopTimer()
{
    if (m_nTimerId < 0) return;
    if (exists()) killTimer(std::uint32_t(m_nTimerId));
    m_nTimerId = -1;
}

void CDlgByebye::onDestroy()
{
    COstBaseDialog::onDestroy();
    StopTimer();
}
