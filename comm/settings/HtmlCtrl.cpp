#include "comm/settings/HtmlCtrl.h"

#include "common/FolderBuilder.h"
#include "platform/base/Text.h"
#include "platform/controls/Dialog.h"

#include <string_view>

namespace {

constexpr std::string_view kAppScheme = "app:";

}  // namespace

comm::CHtmlCtrl::~CHtmlCtrl() = default;

bool comm::CHtmlCtrl::CreateFromStatic(int id, plat::Dialog& parent)
{
    plat::Window* placeholder = parent.item(id);
    if (!placeholder || !placeholder->exists())
        return false;
    const plat::Rect rect = placeholder->rectInParent();
    placeholder->destroy();
    std::uint32_t flags = 0;
    OnGetHostInfo(flags);
    // The view draws no border of its own; only the scroll bars need switching off.
    setScrollBars((flags & kHostScrollNo) == 0);
    return createBrowser(parent, rect, std::uint32_t(id));
}

bool comm::CHtmlCtrl::OnGetHostInfo(std::uint32_t& flags)
{
    flags |= kHostNo3dBorder | kHostScrollNo;
    return true;
}

void comm::CHtmlCtrl::OnBeforeNavigate2(const std::string& url, bool* cancel)
{
    if (url.size() < kAppScheme.size() || !plat::equalsNoCase(std::string_view(url).substr(0, kAppScheme.size()), kAppScheme))
        return;
    OnAppCmd(url.substr(kAppScheme.size()));
    *cancel = true;
}

void comm::CHtmlCtrl::OnAppCmd(const std::string&) {}

void comm::CHtmlCtrl::onBeforeNavigate(const std::string& url, bool mainFrame, bool* cancel)
{
    OnBeforeNavigate2(url, cancel);
    if (!*cancel)
        plat::Browser::onBeforeNavigate(url, mainFrame, cancel);
}

void comm::CHtmlCtrl::onNavigateError(const std::string& url, int status, bool* cancel)
{
    *cancel = true;
    plat::Browser::onNavigateError(url, status, cancel);
    // adv.html failing itself stays as it is, so a missing file starts no loop.
    const std::string tail = "/" + std::string(kAdvPageName);
    const bool advFailed = url.size() >= tail.size() &&
                           plat::equalsNoCase(std::string_view(url).substr(url.size() - tail.size()), tail);
    if (!advFailed)
        navigate(GetUserDataPath(kFolderSetting) + kAdvPageName);
}
