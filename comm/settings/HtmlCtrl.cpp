#include "comm/settings/HtmlCtrl.h"

#include "common/FolderBuilder.h"
#include "platform/base/Text.h"
#include "platform/controls/Dialog.h"

#include <string_view>

namespace {

constexpr std::string_view kAppScheme = "app:";

}  // namespace

CHtmlCtrl::~CHtmlCtrl() = default;

bool CHtmlCtrl::CreateFromStatic(int id, plat::Dialog& parent)
{
    plat::Window* placeholder = parent.item(id);
    if (!placeholder || !placeholder->exists())
        return false;
    const plat::Rect rect = placeholder->rectInParent();
    placeholder->destroy();
    setScrollBars(false);
    return createBrowser(parent, rect, std::uint32_t(id));
}

void CHtmlCtrl::OnAppCmd(const std::string&) {}

void CHtmlCtrl::onBeforeNavigate(const std::string& url, bool mainFrame, bool* cancel)
{
    if (url.size() >= kAppScheme.size() && plat::equalsNoCase(std::string_view(url).substr(0, kAppScheme.size()), kAppScheme)) {
        OnAppCmd(url.substr(kAppScheme.size()));
        *cancel = true;
        return;
    }
    plat::Browser::onBeforeNavigate(url, mainFrame, cancel);
}

void CHtmlCtrl::onNavigateError(const std::string& url, int status, bool* cancel)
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
