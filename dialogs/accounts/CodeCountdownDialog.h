// The skinned account windows that send an SMS code: the confirm, cancel and send-code areas,
// and the wait before the next code, counted down on the prompt once a second.
#pragma once

#include "controls/SkinnedDialog.h"

#include <cstdint>

class CCodeCountdownDialog : public CSkinnedDialog {
public:
    static constexpr int kIdConfirm = 8193;
    static constexpr int kIdCancel = 8194;
    static constexpr int kIdSendCode = 8195;
    static constexpr int kHotFirst = 8193;
    static constexpr int kHotLast = 8196;
    static constexpr std::uint32_t kCountdownTimer = 1;
    static constexpr int kCountdownSeconds = 120;

    using CSkinnedDialog::CSkinnedDialog;

    int GetCountdown() const { return m_nCountdown; }

protected:
    // The wait before the next code starts, whatever the last request's reply was.
    void StartCountdown();
    // A second off the wait (the timer stops at zero), then the prompt shows it.
    void onTimer(std::uint32_t timerId) override;
    // Send code, confirm (as Enter) and cancel.
    void OnItemClick(int id) override;

    virtual void OnSendCode() = 0;
    // The prompt's text and colour for the countdown state.
    virtual void ShowPrompt() = 0;

    int m_nCountdown = 0;
};
