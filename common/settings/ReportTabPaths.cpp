#include "common/settings/ReportTabPaths.h"

#include "common/FolderBuilder.h"
#include "platform/base/GatheredWrites.h"
#include "platform/base/Profile.h"

#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// The market tabs of the default set, a quote table of a market each (kind 0x82, class 0x100),
// and the user's own block.
const Entries& DefaultTabs()
{
    static const Entries tabs = {
        {"上证A股", "82;100;1101"}, {"深证A股", "82;100;1201"}, {"上证B股", "82;100;1102"},
        {"深证B股", "82;100;1202"}, {"上证指数", "82;100;1100"}, {"深证指数", "82;100;1200"},
        {"香港主板", "82;100;2101"}, {"外汇", "82;100;8101"},  {"自选板块", "82;300;6000"},
    };
    return tabs;
}

// The stock markets have no category name of their own: their titles come from a group.
constexpr const char* kLinkSection = "链表";
constexpr const char* kGroupSection = "沪深港";

}  // namespace

std::string GetReportTabUsrIniPath() { return GetUserDataPath(kFolderSetting) + "ReportTabUsr.ini"; }
std::string GetReportTabIniPath() { return GetUserDataPath(kFolderSetting) + "ReportTab.ini"; }

bool EnsureDefaultReportTabs()
{
    const std::string file = GetReportTabIniPath();
    if (plat::profile::hasSection(kDefaultReportTabSection, file)) return false;
    Entries titles;
    std::string members;
    for (const auto& [title, line] : DefaultTabs()) {
        const std::string market = line.substr(line.rfind(';') + 1);
        if (line.find(";100;") == std::string::npos) continue;
        titles.emplace_back(title, market);
        members += (members.empty() ? "" : ",") + market;
    }
    // The sections land in one write.
    const plat::profile::GatheredWrites gathered({file});
    bool written = plat::profile::replaceSection(kDefaultReportTabSection, DefaultTabs(), file);
    if (!plat::profile::hasSection(kLinkSection, file) && !plat::profile::hasSection(kGroupSection, file)) {
        written = plat::profile::replaceSection(kLinkSection, {{kGroupSection, members}}, file) && written;
        written = plat::profile::replaceSection(kGroupSection, titles, file) && written;
    }
    return written;
}
