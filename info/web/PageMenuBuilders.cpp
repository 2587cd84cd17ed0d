#include "info/web/PageMenuBuilders.h"

#include "common/settings/FilterMenuPath.h"
#include "host/CommandIds.h"
#include "common/TextUtils.h"
#include "common/settings/IniFile.h"
#include "formula/data/DragDataInfo.h"
#include "host/WorkspaceFrames.h"
#include "host/WorkspaceOpening.h"
#include "info/web/SelfMenuManager.h"
#include "platform/base/Text.h"
#include "platform/controls/Menu.h"
#include "platform/ui/Messages.h"

#include <cstdlib>
#include <utility>
#include <vector>

using formula::DragDataInfo;

namespace {

constexpr std::uint32_t kMenuShowFlags = 0xE86;
constexpr plat::WParam kPeriodChartSwitch = 0x1014;

using MenuEntryList = std::vector<std::pair<std::string, std::string>>;

// The values of the section's keys that are not empty, with their key names; false when the
// section is missing or has no keys (then no menu is shown, while keys that are all empty still
// show an empty one).
bool MenuEntries(const std::string& section, MenuEntryList& entries)
{
    const std::string file = GetFilterMenuCfgPath();
    std::vector<std::string> keys;
    entries.clear();
    if (!IniGetKeyNames(section.c_str(), keys, file) || keys.empty()) return false;
    for (const std::string& key : keys)
        if (std::string value = IniGetStringDef(section, key, "", file); !value.empty()) entries.emplace_back(key, value);
    return true;
}

} // namespace

int ShowLayoutMenu(CSelfMenuManager* manager, int x, int y, const std::string& section)
{
    MenuEntryList entries;
    if (!MenuEntries(section, entries) || !manager) return 1;
    plat::Menu menu;
    for (std::size_t i = 0; i < entries.size(); ++i) menu.appendMenu(plat::MF_STRING, std::uint32_t(i + 1), entries[i].second);
    menu.appendSeparator();
    menu.appendMenu(plat::MF_STRING, kCmdSaveLayout, "保存");
    const int choice = manager->ShowMenu(section, &menu, x, y, kMenuShowFlags);
    if (choice <= 0) return 1;
    if (!WorkspaceHasFrame()) return 1;
    if (std::uint32_t(choice) == kCmdSaveLayout || std::uint32_t(choice) == kCmdSaveLayoutAs)
        WorkspaceRunCommand(std::uint32_t(choice));
    else if (std::size_t(choice) <= entries.size())
        GetWorkspaceOpening().OpenLayout(entries[std::size_t(choice) - 1].second);
    return 1;
}

int ShowCommandMenu(CSelfMenuManager* manager, int x, int y, const std::string& section)
{
    MenuEntryList entries;
    if (!MenuEntries(section, entries) || !manager) return 1;
    plat::Menu menu;
    for (const auto& [key, value] : entries) menu.appendMenu(plat::MF_STRING, std::uint32_t(std::atoi(key.c_str())), value);
    const int choice = manager->ShowMenu(section, &menu, x, y, kMenuShowFlags);
    if (choice <= 0) return 1;
    if (!WorkspaceHasFrame()) return 0;
    WorkspaceRunCommand(std::uint32_t(choice));
    return 1;
}

int ShowPeriodMenu(CSelfMenuManager* manager, int x, int y, const std::string& section)
{
    std::vector<std::vector<std::string>> items;
    plat::Menu menu;
    MenuEntryList entries;
    if (!MenuEntries(section, entries) || !manager) return 1;
    for (const auto& entry : entries) {
        std::vector<std::string> parts;
        if (SplitStringToArray(entry.second, ",", parts) < 3) continue;
        items.push_back(parts);
        menu.appendMenu(plat::MF_STRING, std::uint32_t(items.size()), parts[0]);
    }
    const int choice = manager->ShowMenu(section, &menu, x, y, kMenuShowFlags);
    if (choice <= 0 || std::size_t(choice) > items.size()) return 1;
    if (!WorkspaceHasFrame()) return 0;
    const std::vector<std::string>& item = items[std::size_t(choice) - 1];
    if (std::atoi(item[1].c_str()) == 1) {
        WorkspaceRunCommand(std::uint32_t(std::atoi(item[2].c_str())));
        return 1;
    }
    DragDataInfo record;
    record.SetText("," + plat::toUpperAscii(item[2]));
    record.request = std::int32_t(kPeriodChartSwitch);
    WorkspaceDropOnFrame(kPeriodChartSwitch, record);
    return 1;
}

