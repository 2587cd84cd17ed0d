#include "info/web/HtmlCtrl.h"

#include "common/FolderBuilder.h"
#include "platform/base/Text.h"

#include <string_view>

namespace {

constexpr std::string_view kAppPrefix = "app:";

bool EndsWithNoCase(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && plat::equalsNoCase(text.substr(text.size() - tail.size()), tail);
}

} // namespace

CHtmlCtrl::~CHtmlCtrl() = default;

bool CHtmlCtrl::Create(plat::Window& parent, const plat::Rect& rect, std::uint32_t id)
{
    std::uint32_t flags = 0;
    OnGetHostInfo(flags);
    setScrollBars(!(flags & kHostNoScrollBars));
    setContextMenuEnabled(false);
    return createBrowser(parent, rect, id);
}

bool CHtmlCtrl::OnGetHostInfo(std::uint32_t& flags)
{
    flags |= kHostNoBorder | kHostNoScrollBars;
    return true;
}

void CHtmlCtrl::OnBeforeNavigate2(const std::string& url, bool* cancel)
{
    if (url.size() < kAppPrefix.size() || !plat::equalsNoCase(std::string_view(url).substr(0, kAppPrefix.size()), kAppPrefix))
        return;
    *cancel = true;
    OnAppLink(url.substr(kAppPrefix.size()));
}

void CHtmlCtrl::onBeforeNavigate(const std::string& url, bool mainFrame, bool* cancel)
{
    OnBeforeNavigate2(url, cancel);
    if (!*cancel) plat::Browser::onBeforeNavigate(url, mainFrame, cancel);
}

void CHtmlCtrl::onDocumentComplete(const std::string& url)
{
    plat::Browser::onDocumentComplete(url);
    OnDocumentComplete(url);
}

void CHtmlCtrl::onNavigateError(const std::string& url, int status, bool* cancel)
{
    // The browser's own error page ("无法...") is never shown: adv.html takes its place, unless
    // adv.html itself is what failed.
    *cancel = true;
    plat::Browser::onNavigateError(url, status, cancel);
    if (EndsWithNoCase(url, std::string("/") + kErrorPage)) return;
    navigate(GetUserDataPath(kFolderSetting) + kErrorPage);
}
