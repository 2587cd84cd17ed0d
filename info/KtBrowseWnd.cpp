#include "info/KtBrowseWnd.h"

#include "info/web/KtHtmlView.h"

namespace {

// UI thread only, as the browser's events are.
bool g_firstNavigationSeen = false;

}  // namespace

bool CKtBrowseWnd::FirstNavigationSeen() { return g_firstNavigationSeen; }
void CKtBrowseWnd::ResetFirstNavigationForTests() { g_firstNavigationSeen = false; }

void CKtBrowseWnd::BeforeNavigate2(const std::string& url, std::uint32_t flags, const std::string& targetFrame,
                                   const std::vector<std::uint8_t>& postData, const std::string& headers, bool* cancel)
{
    // The initial blank page of the first browser is the one navigation no view hears; any
    // real first address is heard.
    const bool initialBlank = !g_firstNavigationSeen && (url.empty() || url == "about:blank");
    g_firstNavigationSeen = true;
    if (initialBlank) return;
    auto* view = dynamic_cast<CKtHtmlView*>(parent());
    if (!view) return;
    bool stop = false;
    view->OnBeforeNavigate2(url, flags, targetFrame, postData, headers, &stop);
    if (cancel) *cancel = stop;
}

void CKtBrowseWnd::onBeforeNavigate(const std::string& url, bool mainFrame, bool* cancel)
{
    BeforeNavigate2(url, mainFrame ? 0 : 1, std::string(), {}, std::string(), cancel);
}

void CKtBrowseWnd::onDocumentComplete(const std::string& url)
{
    plat::Browser::onDocumentComplete(url);
    if (auto* view = dynamic_cast<CKtHtmlView*>(parent())) view->OnDocumentComplete(url);
}

void CKtBrowseWnd::onNavigateError(const std::string& url, int status, bool* cancel)
{
    plat::Browser::onNavigateError(url, status, cancel);
    if (auto* view = dynamic_cast<CKtHtmlView*>(parent())) view->OnNavigateError(url);
}
