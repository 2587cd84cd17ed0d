#include "app/UpdateCheck.h"

#include "app/HaldenApp.h"
#include "common/settings/FilterMenuPath.h"
#include "app/resources/AppResources.h"
#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "platform/base/Path.h"
#include "platform/base/Sync.h"
#include "platform/base/Text.h"
#include "platform/base/TreeRemoval.h"
#include "platform/controls/Resources.h"
#include "platform/system/Http.h"
#include "platform/ui/Desktop.h"

#include <cstdlib>
#include <utility>

namespace {

constexpr const char* kVersionInfoSection = "VersionInfo";
constexpr const char* kVerUrlKey = "VerURL";
constexpr const char* kUpdateLocalListFile = "LocalTable.ini";
constexpr const char* kUpdateServerListFile = "UpdateConfig.ini";
constexpr int kUpdaterArgument = 1;
constexpr const char* kUpdateCacheFolders[] = {"data", "FenshiDat", "InitDat"};

} // namespace

std::string GetLocalUpdateListPath() { return GetUserDataPath(kFolderSetting) + kUpdateLocalListFile; }
std::string GetServerUpdateListPath() { return GetUserDataPath(kFolderSetting) + kUpdateServerListFile; }

std::string BuildUpdateListUrl(const std::string& verUrl, const std::string& version)
{
    std::string url = verUrl;
    const std::string placeholder = kVersionPlaceholder;
    for (std::size_t at = url.find(placeholder); at != std::string::npos;
         at = url.find(placeholder, at + version.size()))
        url.replace(at, placeholder.size(), version);
    if (!plat::isWebUrl(url)) return {};
    return url;
}

void CHaldenApp::CheckForUpdate()
{
    RegisterAppResources();
    const std::string version =
        plat::resources::string(IDS_INSTALLED_VERSION).value_or(kInstalledVersionText);
    const std::string verUrl = ReadUpdateValue(kVersionInfoSection, kVerUrlKey, GetFilterMenuCfgPath());
    if (verUrl.empty()) return;
    // There is no download cache here to clear the address from.
    const std::string url = BuildUpdateListUrl(verUrl, version);
    if (url.empty()) return;

    plat::HttpOptions options;
    options.totalTimeoutMs = kUpdateListTimeoutMs;
    options.maxBodyBytes = kUpdateListMaxBytes;
    const std::string serverList = GetServerUpdateListPath();
    if (!plat::httpGetToFile(url, serverList, options).ok()) return;

    for (LocalUpdateFileInfo& entry : ReadLocalUpdateList(GetLocalUpdateListPath()))
        m_arrLocalFiles.push_back(std::move(entry));
    for (ServerUpdateFileInfo& entry : ReadServerUpdateList(serverList))
        m_arrServerFiles.push_back(std::move(entry));
    if (!IsUpdateDue(m_arrLocalFiles, m_arrServerFiles)) return;

    std::vector<std::string> keys;
    IniGetKeyNames(kUpdateListSection, keys, serverList);
    if (keys.empty()) return;

    const std::string programDir = GetProgramDir();
    const std::vector<std::string> args = {std::string("/") + kMainProgramFileName,
                                           "/" + std::to_string(kUpdaterArgument)};
    if (!plat::startDetachedProcess(programDir + kUpdaterFileName, args, programDir)) return;
    EndAllProgramCopies();
}

void CHaldenApp::WipeCacheFolders()
{
    const std::string programDir = GetProgramDir();
    // Moved aside at once and removed while the start waits on the servers: the login goes out
    // without waiting for a day's cache files to be deleted one by one.
    for (const char* folder : kUpdateCacheFolders) plat::removeTreeAside(programDir + folder);
}

void CHaldenApp::DeleteFolderTree(const std::string& path)
{
    if (path.empty()) return;
    // Links go, never what they point at; single failures leave their folder in place.
    ::DeleteFolderTree(path);
}
