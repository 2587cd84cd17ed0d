// The browser page of the notice window and the RSS viewer: one page with an optional bar,
// addresses opened by the program, links the user follows handed to the desktop's browser,
// and title changes told to the parent ("OnTitleChange").
#pragma once

#include "platform/ui/Window.h"

#include <cstdint>
#include <memory>
#include <string>

namespace plat {
class Browser;
}

// Sent to the parent when the page's title changes; lParam a const std::string* title.
inline constexpr const char* kMsgOnTitleChange = "OnTitleChange";
// Asks the page for its browser: wParam 1, the answer a plat::Browser* (0 without one).
inline constexpr plat::MsgId kMsgGetHtmlView = plat::WM_USER + 20;
// The title of a page while its first address loads.
inline constexpr const char* kHtmlManWaitTitle = "请稍候……";

class CKtHtmlManView : public plat::Window {
public:
    static constexpr int kBarHeight = 24;

    CKtHtmlManView();
    ~CKtHtmlManView() override;
    CKtHtmlManView(const CKtHtmlManView&) = delete;
    CKtHtmlManView& operator=(const CKtHtmlManView&) = delete;

    // Server content opens restricted (no script, no local files outside the page's folder);
    // set before Create. On by default.
    void SetRestricted(bool on) { m_bRestricted = on; }
    bool Create(plat::Window& parent, const plat::Rect& rect, std::uint32_t id,
                std::uint32_t style = plat::WS_CHILD | plat::WS_VISIBLE);
    // Makes the browser (once); the page is usable after it.
    void OnInitialUpdate();
    // 1 shows the bar above the page (after construction), 0 removes it and lays out again.
    void SetBarMode(int mode);
    int GetBarMode() const { return m_nBarMode; }
    // Opens the address in the page (an http(s) address, a local file path or "about:blank").
    void Navigate(const std::string& url);
    // As Navigate; the title names the tab until the page gives one. 1 when something opened.
    int OpenUrl(const std::string& url, int options = 0, const std::string& title = {});
    // The page's title, else the tab's title while none came.
    std::string GetLocationName() const;
    // The address opened last by the program.
    const std::string& GetOpenedUrl() const { return m_strOpened; }
    plat::Browser* GetHtmlView() const;

    // Handed the address of each link the user follows (the program's own openings pass);
    // the default gives web addresses to the desktop's browser and drops the rest.
    static bool OpenLinkOutside(const std::string& url);

protected:
    void onSize(std::uint32_t type, int cx, int cy) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    class PageBrowser;
    friend class PageBrowser;
    void Layout();
    void OnTitle(const std::string& title);
    bool TakeNavigation(const std::string& url, bool mainFrame);

    std::unique_ptr<PageBrowser> m_pBrowser;
    std::unique_ptr<plat::Window> m_pBar;
    int m_nBarMode = 1;
    bool m_bRestricted = true;
    int m_nPending = 0;  // openings of the program not yet seen navigating
    std::string m_strOpened;
    std::string m_strTabTitle;
    std::string m_strTitle;
};
