// The shared state of the main menu's commands.
#include "frame/commands/MenuCommandState.h"

#include "host/Messages.h"
#include "common/FolderBuilder.h"
#include "common/settings/CommSettingsRecords.h"
#include "common/settings/KtConfigBase.h"
#include "common/settings/PublicData.h"
#include "data/comm/CommDataManager.h"
#include "data/store/DataFolders.h"
#include "host/CommandIds.h"
#include "platform/base/Path.h"
#include "platform/ui/Window.h"

#include <cstring>
#include <filesystem>

namespace {

constexpr int kFirstExtraPeriodCode = 11;

bool& multiPeriodInputSwitch()
{
    static bool on = true;
    return on;
}

// Deletes a folder of the program folder; a path that leaves it or is a link is refused.
void deleteProgramSubFolder(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path program = fs::weakly_canonical(plat::programDir(), ec);
    std::string plain = path;
    while (plain.size() > 1 && plain.back() == '/') plain.pop_back();  // a trailing "/" would follow a link
    const fs::path target = fs::path(plain).lexically_normal();
    if (fs::is_symlink(fs::symlink_status(target, ec))) return;
    const fs::path resolved = fs::weakly_canonical(target, ec);
    if (ec) return;
    const auto rel = resolved.lexically_relative(program);
    if (rel.empty() || rel == "." || *rel.begin() == "..") return;
    DeleteFolderTree(resolved.string());
}

} // namespace

int PeriodCodeOfCommand(std::uint32_t id)
{
    if (id >= kCmdPeriodFirst && id <= kCmdPeriodLast) return int(id - kCmdPeriodFirst) + 1;
    if (id >= kCmdPeriod2Hours && id <= kCmdPeriodYear)
        return int(id - kCmdPeriod2Hours) + kFirstExtraPeriodCode;
    return 0;
}

bool GetMultiPeriodInputSwitch() { return multiPeriodInputSwitch(); }
void SetMultiPeriodInputSwitch(bool on) { multiPeriodInputSwitch() = on; }

void DeleteQuoteCacheFolders()
{
    // The day's quote data the store keeps, then the intraday files.
    InitDataFolders();
    deleteProgramSubFolder(IntradayDataPath());
    deleteProgramSubFolder(GetUserDataPath(kFolderFenshiDat));
}

std::string GetSiteUserName()
{
    CKtConfigBase config;
    CommSiteInfo& site = CommSiteRecord();
    config.ReadSiteInfo(site, CommIniPath());
    const char* user = reinterpret_cast<const char*>(site.bytes.data() + CommSiteInfo::kUser);
    return std::string(user, strnlen(user, CommSiteInfo::kUserWidth));
}

bool HasMenuOption(std::uint32_t bits)
{
    CPublicData* data = GetPublicData();
    return data && data->HasOptions(bits, 0);
}

void SetMenuOption(std::uint32_t bits, bool on)
{
    CPublicData* data = GetPublicData();
    if (!data) return;
    if (on)
        data->SetOptions(bits, 0);
    else
        data->ClearOptions(bits, 0);
}
