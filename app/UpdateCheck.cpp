#include "app/UpdateCheck.h"

#include "app/HaldenApp.h"
#include "app/mainframe/FilterMenuPath.h"
#include "app/resources/AppResources.h"
#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "platform/base/Path.h"
#include "platform/base/Sync.h"
#include "platform/base/Text.h"
#include "platform/controls/Resources.h"
#include "platform/system/ExitProcess.h"
#include "platform/system/Http.h"
#include "platform/ui/Desktop.h"

#include <cstdlib>
#include <utility>

namespace {

constexpr const char* kVersionInfoSection = "VersionInfo";
constexpr const char* kVerUrlKey = "VerURL";
constexpr const char* kUpdateFileKeyPrefix = "file";
constexpr const char* kUpdateLocalListFile = "LocalTable.ini";
constexpr const char* kUpdateServerListFile = "UpdateConfig.ini";
// Values are read into buffers of this size, as the updater writes and reads them.
constexpr std::size_t kUpdateValueBuffer = 260;
constexpr int kUpdaterArgument = 1;
// How long another copy may take to end before it is killed.
constexpr int kOtherCopyGraceMs = 1000;
constexpr const char* kUpdateCacheFolders[] = {"data", "FenshiDat", "InitDat"};

std::function<std::vector<plat::ProcessId>()>& programCopiesFinder()
{
    static std::function<std::vector<plat::ProcessId>()> finder;
    return finder;
}

std::string readUpdateValue(const std::string& section, const std::string& key,
                            const std::string& file)
{
    std::string value = IniReadString(section, key, "", file);
    if (value.size() >= kUpdateValueBuffer) value.resize(kUpdateValueBuffer - 1);
    return value;
}

// The fields between commas; empty ones are skipped as the C library's splitter does.
std::vector<std::string> splitUpdateFields(const std::string& value)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start <= value.size()) {
        std::size_t comma = value.find(',', start);
        if (comma == std::string::npos) comma = value.size();
        if (comma > start) fields.push_back(value.substr(start, comma - start));
        start = comma + 1;
    }
    return fields;
}

// Walks "file1", "file2", ... until an empty value, handing the fields of each to take.
template <class Take>
void readUpdateEntries(const std::string& file, Take take)
{
    for (int n = 1;; ++n) {
        const std::string value =
            readUpdateValue(kUpdateListSection, kUpdateFileKeyPrefix + std::to_string(n), file);
        if (value.empty()) return;
        take(splitUpdateFields(value));
    }
}

} // namespace

std::string GetLocalUpdateListPath() { return GetUserDataPath(kFolderSetting) + kUpdateLocalListFile; }
std::string GetServerUpdateListPath() { return GetUserDataPath(kFolderSetting) + kUpdateServerListFile; }

std::vector<LocalUpdateFileInfo> ReadLocalUpdateList(const std::string& file)
{
    std::vector<LocalUpdateFileInfo> list;
    readUpdateEntries(file, [&](const std::vector<std::string>& fields) {
        if (fields.size() < 2) return;
        list.push_back({fields[0], std::atoi(fields[1].c_str())});
    });
    return list;
}

std::vector<ServerUpdateFileInfo> ReadServerUpdateList(const std::string& file)
{
    std::vector<ServerUpdateFileInfo> list;
    readUpdateEntries(file, [&](const std::vector<std::string>& fields) {
        if (fields.size() < 3) return;
        list.push_back({fields[0], std::atoi(fields[1].c_str()), fields[2]});
    });
    return list;
}

bool IsUpdateDue(const std::vector<LocalUpdateFileInfo>& local,
                 const std::vector<ServerUpdateFileInfo>& server)
{
    for (const ServerUpdateFileInfo& published : server) {
        const LocalUpdateFileInfo* installed = nullptr;
        for (const LocalUpdateFileInfo& entry : local) {
            if (plat::equalsNoCase(entry.name, published.name)) {
                installed = &entry;
                break;
            }
        }
        // A lower published version counts too: a withdrawn release must reach the users.
        if (!installed || installed->version != published.version) return true;
    }
    return false;
}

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

std::vector<plat::ProcessId> FindProgramCopies()
{
    if (programCopiesFinder()) return programCopiesFinder()();
    return plat::findProcessesByPath(plat::currentExecutablePath());
}

void SetProgramCopiesFinderForTests(std::function<std::vector<plat::ProcessId>()> finder)
{
    programCopiesFinder() = std::move(finder);
}

void EndAllProgramCopies()
{
    const auto own = static_cast<plat::ProcessId>(plat::currentProcessId());
    for (plat::ProcessId pid : FindProgramCopies())
        if (pid != own) plat::endProcess(pid, kOtherCopyGraceMs);
    plat::exitProcess(0);
}

void CHaldenApp::CheckForUpdate()
{
    RegisterAppResources();
    const std::string version =
        plat::resources::string(IDS_INSTALLED_VERSION).value_or(kInstalledVersionText);
    const std::string verUrl = readUpdateValue(kVersionInfoSection, kVerUrlKey, GetFilterMenuCfgPath());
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
    for (const char* folder : kUpdateCacheFolders) DeleteFolderTree(programDir + folder);
}

void CHaldenApp::DeleteFolderTree(const std::string& path)
{
    if (path.empty()) return;
    // Links go, never what they point at; single failures leave their folder in place.
    ::DeleteFolderTree(path);
}
