#include "app/mainframe/ExternalOrderMenu.h"

#include "frame/ChildFrames.h"
#include "common/AppServices.h"
#include "app/mainframe/FrameHelpers.h"
#include "common/settings/IniFile.h"
#include "controls/OstMenu.h"
#include "frame/KtChildFrame.h"

#include <string>
#include <vector>

namespace {

// The tracking flags that return the chosen id instead of sending it.
constexpr std::uint32_t kOrderMenuTrackFlags = 3718;

} // namespace

int ShowExternalOrderMenu(plat::Window* owner, int x, int y)
{
    CKtChildFrame* frame = GetCurrentChildFrame();
    if (!frame) return 0;
    AppServices* app = GetAppServices();
    if (!app) return 1;
    const std::string& profile = app->GetProfileFile();
    std::vector<std::string> keys;
    IniGetKeyNames(kExternalOrderSection, keys, profile);
    COstMenu menu;
    std::vector<std::string> commands;
    for (const std::string& key : keys) {
        std::string value;
        if (!IniGetString(kExternalOrderSection, key, value, profile, "")) continue;
        commands.push_back(value);
        menu.AppendMenu(plat::MF_STRING, static_cast<int>(commands.size()), key);
    }
    if (commands.size() == 1) {
        frame->Commands().RunCommandString(commands[0], kExternalOrderSection, "");
        return 1;
    }
    const std::uint32_t chosen = TrackPopupMenuEx(owner, &menu, x, y, kOrderMenuTrackFlags, 0);
    if (chosen != 0 && chosen <= commands.size())
        frame->Commands().RunCommandString(commands[chosen - 1], kExternalOrderSection, "");
    return 1;
}
