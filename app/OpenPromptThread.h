// Notices of the child frame (server, connection and download messages): one notice window per
// mode, mode 1 replaced by each new notice, mode 0 reused with the newer text.
#pragma once

#include "platform/ui/Window.h"

#include <memory>
#include <string>

class CDlgPrompt;

class COpenPromptThread {
public:
    static constexpr std::uint32_t kDelayMode1Ms = 5000;
    static constexpr std::uint32_t kDelayMode0Ms = 1000;

    COpenPromptThread(std::string text, int mode, plat::Window* owner, COpenPromptThread** ppSlot);
    ~COpenPromptThread();
    COpenPromptThread(const COpenPromptThread&) = delete;
    COpenPromptThread& operator=(const COpenPromptThread&) = delete;

    // Creates the notice with the first text and starts its show timer.
    bool InitInstance();
    // The notice window, null before InitInstance and after the window went.
    CDlgPrompt* GetNotice() const { return m_pNotice; }
    // The notice went: the object may go too.
    bool HasEnded() const { return m_bStarted && !m_pNotice; }

    // Every notice runs on the UI thread here, so the parent of mode 1 is only "none".
    CDlgPrompt* m_pNotice = nullptr;
    std::string m_strText;
    int m_nMode = 0;
    plat::WindowId m_pOwner = 0;
    COpenPromptThread** m_ppSlot = nullptr;

private:
    std::unique_ptr<CDlgPrompt> m_notice;
    bool m_bStarted = false;
};

// Shows a notice (the first argument is not used). Text of blanks only shows nothing.
void ShowNoticePrompt(int reserved, const std::string& text, int mode);
// The notice objects of the two modes (null when none).
COpenPromptThread* GetNoticeThread(int mode);
// Frees every notice (tests, and the end of the UI).
void CloseAllNotices();
