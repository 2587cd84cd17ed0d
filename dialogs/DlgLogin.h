// The connecting window: "正在连接服务器..." with a status line, shown while the program
// connects; one instance for the process, modeless on the UI thread.
#pragma once

#include "platform/ui/Window.h"

#include <atomic>
#include <string>

class CDlgLogin : public plat::Window {
public:
    static constexpr std::uint32_t kDialogId = 10346;

    CDlgLogin() = default;

    // Creates the window (hidden) and ends its initialisation: the ready count becomes 1.
    bool Create();
    // Shows or hides the window (SW_SHOW, SW_HIDE).
    void ShowDialog(int showCommand);
    // Replaces the status line and repaints it.
    void SetStatusText(const std::string& text);
    const std::string& GetStatusText() const { return m_strStatus; }
    // Counts one more readiness and hides the window.
    void CountAndHide();
    int GetReadyCount() const { return m_nReady.load(); }

protected:
    void onPaint(plat::Dc& dc) override;

private:
    std::atomic<int> m_nReady{0};
    std::string m_strStatus;
};

// The one connecting window of the program.
CDlgLogin& GetLoginDialog();
