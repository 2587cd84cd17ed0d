// The countdown prompt (dialog 10153 "关闭提示"): a message with the seconds left, confirmed by
// itself when they run out, and a box to ask not to be prompted again.
#pragma once

#include "controls/OstBaseDialog.h"

#include <cstdint>
#include <string>

class CDlgByebye : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10153;
    static constexpr int kIdcNoPrompt = 10316;
    static constexpr int kIdcIcon = 10314;
    static constexpr int kIdcMessage = 10315;
    static constexpr std::uint32_t kCountdownTimer = 1;

    // The unused integer stays in the signature the opener calls.
    CDlgByebye(const std::string& message, int countdownMs, int unused, plat::Window* parent = nullptr);
    ~CDlgByebye() override;

    // Read by the opener after the run: 1 when the user asked not to be prompted again.
    int m_nNoPrompt = 0;
    int RemainingSeconds() const { return m_nRemaining; }
    // The message followed by the seconds left, as the static shows it.
    std::string CountdownText() const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void onTimer(std::uint32_t timerId) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void onDestroy() override;

private:
    void StopTimer();
    void ShowCountdown();

    std::string m_strMessage;
    int m_nCountdownMs = 0;
    int m_nTimerId = -1;
    int m_nRemaining = 0;
};
