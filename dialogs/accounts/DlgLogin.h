// The connecting splash: a top-most skinned picture with one status line ("正在连接服务器..."
// at first) and a close area that ends the program until the splash was hidden once, and
// only hides it afterwards. One object for the process, modeless on the UI thread.
#pragma once

#include "controls/SkinnedDialog.h"
#include "platform/paint/Font.h"

#include <atomic>
#include <memory>
#include <string>

class CDlgLogin : public CSkinnedDialog {
public:
    static constexpr std::uint32_t kDialogId = 10346;
    static constexpr int kIdPosHtml = 10465;  // only takes its place in the item list
    static constexpr int kIdClose = 4098;

    CDlgLogin();
    ~CDlgLogin() override;

    // Creates the window hidden and initialises it; afterwards the show count is at least 1,
    // also when the picture is missing (start-up waits for it).
    bool Create();
    // Replaces the status line and repaints its rectangle.
    void SetStatusText(const std::string& text);
    const std::string& GetStatusText() const { return m_strStatus; }
    // Counts one more hide and hides the window.
    void HideSplash();
    // 0 before initialisation, then 1, plus 1 for every hide.
    int GetShowCount() const { return m_nShowCount.load(); }
    bool IsCloseHovered() const { return m_bHover != 0; }
    const plat::Rect& TextRect() const { return m_rcText; }

protected:
    bool OnInitDialog() override;
    bool preTranslateMessage(plat::Msg& msg) override;
    void onPaint(plat::Dc& dc) override;
    void onMouseMove(std::uint32_t flags, plat::Point p) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onSysKeyDown(std::uint32_t, std::uint32_t, std::uint32_t) override {}
    const char* PosSection() const override;
    // Ends every running copy of the program while the splash was never hidden; else hides it.
    void OnCloseArea();

private:
    std::unique_ptr<plat::Font> m_pFont;
    std::string m_strStatus;
    plat::Rect m_rcText;
    int m_bHover = 0;
    std::atomic<int> m_nShowCount{0};
};

// The one splash of the program.
CDlgLogin& GetLoginDialog();
