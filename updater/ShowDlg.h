// The notice window shown while a file in use waits for the main program to close: a text on
// a picture, closing itself after 3 seconds.
#pragma once

#include "updater/StaticTrans.h"

#include "platform/controls/Dialog.h"
#include "platform/paint/Font.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

inline constexpr std::uint32_t IDD_SHOW_DIALOG = 130;
inline constexpr int IDC_SHOW_TEXT = 1005;
inline constexpr std::uint32_t kShowTimerId = 1;
inline constexpr std::uint32_t kShowTimeMs = 3000;

class CShowDlg : public plat::Dialog {
public:
    CShowDlg();
    ~CShowDlg() override;

    void SetProgramName(const std::string& name) { m_strProgram = name; }
    // The text the notice shows for the program name.
    std::string NoticeText() const;

    // UI thread: shows the notice (modeless, so the caller's loop goes on); false when it
    // could not be made.
    bool Open(plat::Window* owner);
    // Any thread: waits until the notice has closed (or Release was called).
    void WaitClosed();
    // Lets every waiter go (the notice closed, or the updater ends).
    void Release();

protected:
    bool onInitDialog() override;
    void onTimer(std::uint32_t timerId) override;
    void onPaint(plat::Dc& dc) override;
    void onDestroy() override;

private:
    plat::Font m_font;
    std::string m_strProgram;
    CStaticTrans m_text;
    std::mutex m_mutex;
    std::condition_variable m_closed;
    bool m_bOpen = false;
};
