// The skinned account windows that send an SMS code: the confirm, cancel and send-code areas,
// and the wait before the next code, counted down on the prompt once a second.
#pragma once

#include "controls/SkinnedDialog.h"
#include "platform/paint/Color.h"

#include <cstdint>

namespace plat {
class Font;
}

class CCodeCountdownDialog : public CSkinnedDialog {
public:
    static constexpr int kIdConfirm = 8193;
    static constexpr int kIdCancel = 8194;
    static constexpr int kIdSendCode = 8195;
    static constexpr int kHotFirst = 8193;
    static constexpr int kHotLast = 8196;
    // The prompt: the idle text, or the seconds left before the next code.
    static constexpr int kIdcPrompt = 10491;
    static constexpr std::uint32_t kCountdownTimer = 1;
    static constexpr int kCountdownSeconds = 120;
    // The notice's text, and the prompt's while the countdown runs; the idle prompt's.
    static constexpr plat::Color kNoticeColor = plat::rgb(255, 0, 0);
    static constexpr plat::Color kPromptIdleColor = plat::rgb(153, 153, 153);

    using CSkinnedDialog::CSkinnedDialog;

    int GetCountdown() const { return m_nCountdown; }

protected:
    // The edits' and the texts' fonts, made once for the process and living as long as it.
    static const plat::Font* EditFont();
    static const plat::Font* TextFont();

    // The wait before the next code starts, whatever the last request's reply was.
    void StartCountdown();
    // A second off the wait (the timer stops at zero), then the prompt shows it.
    void onTimer(std::uint32_t timerId) override;
    // Send code, confirm (as Enter) and cancel.
    void OnItemClick(int id) override;
    // The prompt's text and colour for the countdown state, repainted.
    void ShowPrompt();

    virtual void OnSendCode() = 0;
    // What the prompt says while no countdown runs.
    virtual const char* IdlePrompt() const = 0;

    int m_nCountdown = 0;
};
