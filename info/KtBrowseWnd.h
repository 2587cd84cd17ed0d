// The browser window of the program's web views: it hands each navigation to its parent view's
// hook, which may cancel it (only the process's very first blank page reaches no view), and
// tells the view of completed and failed pages.
#pragma once

#include "platform/web/Browser.h"

#include <cstdint>
#include <string>
#include <vector>

class CKtHtmlView;

class CKtBrowseWnd : public plat::Browser {
public:
    static constexpr std::uint32_t kControlId = 0xE900;

    // The navigation event: the parent view's OnBeforeNavigate2 decides whether it is cancelled.
    void BeforeNavigate2(const std::string& url, std::uint32_t flags, const std::string& targetFrame,
                         const std::vector<std::uint8_t>& postData, const std::string& headers, bool* cancel);
    // Whether the process has seen its first navigation (tests start again with false).
    static bool FirstNavigationSeen();
    static void ResetFirstNavigationForTests();

protected:
    void onBeforeNavigate(const std::string& url, bool mainFrame, bool* cancel) override;
    void onDocumentComplete(const std::string& url) override;
    void onNavigateError(const std::string& url, int status, bool* cancel) override;
};
