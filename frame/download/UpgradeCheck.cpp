#include "frame/download/UpgradeCheck.h"

#include "frame/MainFrameHost.h"
#include "common/FolderBuilder.h"
#include "frame/download/DownloadResources.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "controls/ModuleStamp.h"
#include "info/UpdateCheck.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Resources.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <memory>
#include <mutex>

namespace {

constexpr const char* kUpgradeListSection = "version";
constexpr const char* kUpgradeHttpSection = "HTTP";
constexpr const char* kUpgradeTcpSection = "TCP";
constexpr const char* kUpgradeSiteSection = "站点公共信息";
constexpr const char* kUpgradeCurrentVersionKey = "当前版本号";
constexpr const char* kUpgradeSkippedEntry = "Communication.ini";
// The installed address of the update server, in place of the built-in string.
constexpr const char* kUpgradeUrlKey = "升级地址";
// A stamp's version starts with a letter and two digits (E01 before 4.00.03.20).
constexpr std::size_t kUpgradeStampPrefix = 3;

constexpr const char* kUpgradeNoListText = "所连接的服务器目前不支持自动升级或网络传输失败！";
constexpr const char* kUpgradeNoListCaption = "自动升级失败";
constexpr const char* kUpgradeCurrentText = "您的程序已经是最新版本，无需升级！";
constexpr const char* kUpgradeCurrentCaption = "自动升级提示";
constexpr const char* kUpgradeWrittenText = "文件产生成功: ";
constexpr const char* kUpgradeFoundText = "发现新版本，需要升级以下文件：\n";

std::atomic<int> g_upgradeWorkerStarts{0};
std::mutex g_upgradeWorkerMutex;
std::unique_ptr<CUpdateProgramThread> g_upgradeWorker;

std::vector<std::string> SplitUpgradeVersion(const std::string& version)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= version.size()) {
        std::size_t dot = version.find('.', start);
        if (dot == std::string::npos)
            dot = version.size();
        if (dot > start)
            parts.push_back(version.substr(start, dot - start));
        start = dot + 1;
    }
    return parts;
}

// The number a version part starts with (0 when none).
unsigned long long UpgradeVersionPartValue(const std::string& part)
{
    const std::string_view text = plat::trimWhite(part);
    unsigned long long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// A published version is digits parted by dots; anything else (a cut or damaged list) is no
// version, so it never calls for an update.
bool IsWellFormedVersion(const std::string& version)
{
    const std::vector<std::string> parts = SplitUpgradeVersion(version);
    if (parts.empty())
        return false;
    for (const std::string& part : parts) {
        const std::string_view text = plat::trimWhite(part);
        if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
    }
    return true;
}

bool IsUpgradeModuleName(const std::string& name)
{
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos)
        return true;  // programs have no extension here
    const std::string extension = name.substr(dot + 1);
    return plat::equalsNoCase(extension, "exe") || plat::equalsNoCase(extension, "dll") ||
           plat::equalsNoCase(extension, "so");
}

void StartUpgradeWorker(plat::Window* owner)
{
    auto worker = StartUpdateCheckThread(owner ? owner->id() : 0);
    if (!worker)
        return;
    ++g_upgradeWorkerStarts;
    std::lock_guard lock(g_upgradeWorkerMutex);
    g_upgradeWorker = std::move(worker);
}

std::string UpgradeSettingFolder() { return GetUserDataPath(4); }

}  // namespace

bool IsVersionUpdateDue(const std::string& installed, const std::string& published)
{
    const std::vector<std::string> have = SplitUpgradeVersion(installed);
    const std::vector<std::string> want = SplitUpgradeVersion(published);
    if (have.size() != want.size())
        return true;
    for (std::size_t i = 0; i < have.size(); ++i) {
        const unsigned long long a = UpgradeVersionPartValue(have[i]);
        const unsigned long long b = UpgradeVersionPartValue(want[i]);
        if (a != b)
            return a < b;
    }
    return false;
}

std::vector<OstFileVersion> CollectInstalledModules()
{
    std::vector<ModuleVersionEntry> stamps;
    const std::string folder = GetProgramDir();
    ScanModuleVersions(folder + "*.exe", stamps);
    ScanModuleVersions(folder + "*.dll", stamps);
    std::vector<OstFileVersion> modules;
    for (const auto& stamp : stamps) {
        OstFileVersion entry;
        entry.strName = stamp.fileName;
        entry.strVersion = stamp.version.size() > kUpgradeStampPrefix ? stamp.version.substr(kUpgradeStampPrefix) : "";
        modules.push_back(std::move(entry));
    }
    return modules;
}

std::string GetDataFileVersion(const std::string& name)
{
    std::string version;
    // The name comes from the server's list: only a plain file name is looked up as a file.
    if (plat::isSafeFileName(name) && IniGetString(kUpgradeSiteSection, kUpgradeCurrentVersionKey, version, UpgradeSettingFolder() + name) &&
        !version.empty())
        return version;
    version.clear();
    if (IniGetString(kUpgradeSiteSection, name, version, CPublicData::MainProfilePath()) && !version.empty())
        return version;
    return kDefaultDataFileVersion;
}

bool CollectUpgradeList(std::vector<std::string>& updates)
{
    updates.clear();
    const std::string listFile = UpgradeSettingFolder() + kClientVersionFile;
    std::vector<std::string> names;
    if (!IniGetKeyNames(kUpgradeListSection, names, listFile))
        return false;
    if (names.empty()) {
        // A file without the section (damaged, or cut before it) is no list, not an empty one.
        std::vector<std::string> sections;
        IniGetKeyNames(nullptr, sections, listFile);
        if (std::none_of(sections.begin(), sections.end(),
                         [](const std::string& s) { return plat::equalsNoCase(s, kUpgradeListSection); }))
            return false;
    }
    const std::vector<OstFileVersion> modules = CollectInstalledModules();
    for (const std::string& key : names) {
        std::string published;
        IniGetString(kUpgradeListSection, key, published, listFile);
        if (published.size() > kFileVersionMax)
            published.resize(kFileVersionMax);
        const std::string name(plat::trimWhite(key));
        if (plat::equalsNoCase(name, kUpgradeSkippedEntry) || !IsWellFormedVersion(published))
            continue;
        bool due = false;
        if (!IsUpgradeModuleName(name)) {
            due = IsVersionUpdateDue(GetDataFileVersion(name), published);
        } else {
            const OstFileVersion* found = nullptr;
            for (const auto& module : modules)
                if (plat::equalsNoCase(module.strName, name)) {
                    found = &module;
                    break;
                }
            if (found)
                due = IsVersionUpdateDue(found->strVersion, published);
            else if (plat::isSafeFileName(name) && plat::fileExists(GetProgramDir() + name))
                // Installed without a stamp: its version is the one the installation records
                // for it, as for a data file.
                due = IsVersionUpdateDue(GetDataFileVersion(name), published);
            else
                due = true;
        }
        if (due)
            updates.push_back(key);
    }
    return true;
}

int RunUpgradeCheck(int mode, plat::Window* owner)
{
    const bool interactive = (mode & kUpgradeInteractive) != 0;
    std::vector<std::string> updates;
    if (!CollectUpgradeList(updates)) {
        if (interactive)
            plat::messageBox(owner, kUpgradeNoListText, kUpgradeNoListCaption, plat::MB_OK | plat::MB_ICONINFORMATION);
        return -1;
    }
    if (updates.empty()) {
        if (interactive)
            plat::messageBox(owner, kUpgradeCurrentText, kUpgradeCurrentCaption, plat::MB_OK | plat::MB_ICONINFORMATION);
        return 0;
    }
    // The user who asked is told what is newer; the automatic check stays quiet.
    if (interactive) {
        const std::string listFile = UpgradeSettingFolder() + kClientVersionFile;
        std::string text = kUpgradeFoundText;
        for (const std::string& name : updates) {
            std::string published;
            IniGetString(kUpgradeListSection, name, published, listFile);
            text += std::string(plat::trimWhite(name)) + "  " + std::string(plat::trimWhite(published)) + "\n";
        }
        plat::messageBox(owner, text, kUpgradeCurrentCaption, plat::MB_OK | plat::MB_ICONINFORMATION);
    }
    StartUpgradeWorker(owner);
    return static_cast<int>(updates.size());
}

int GetUpgradeWorkerStarts() { return g_upgradeWorkerStarts.load(); }

std::string GetUpdateBaseUrl()
{
    RegisterDownloadResources();
    std::string url = IniGetStringDef(kUpgradeSettingSection, kUpgradeUrlKey,
                                      plat::resources::string(IDS_UPDATE_BASE_URL).value_or(""),
                                      CPublicData::MainProfilePath());
    const std::size_t slash = url.rfind('/');
    if (slash != std::string::npos)
        url.resize(slash + 1);
    return url;
}

std::string BuildVersionFileText(const std::vector<OstFileVersion>& modules, const std::string& versionName)
{
    RegisterDownloadResources();
    std::string text = plat::resources::string(IDS_VERSION_FILE_COMMENT).value_or("");
    text += "\r\n;" + versionName + "\r\n\r\n";
    const std::string base = GetUpdateBaseUrl();
    auto section = [&](const char* name, auto value) {
        text += std::string("[") + name + "]\r\n";
        for (const auto& module : modules)
            text += module.strName + "=" + value(module) + "\r\n";
    };
    section(kUpgradeListSection, [](const OstFileVersion& m) { return m.strVersion; });
    section(kUpgradeHttpSection, [&](const OstFileVersion& m) { return base + m.strName; });
    section(kUpgradeTcpSection, [](const OstFileVersion& m) { return m.strName; });
    return text;
}

int WriteVersionFile(std::vector<OstFileVersion>& list, int /*flag*/, plat::Window* owner)
{
    const std::string path = UpgradeSettingFolder() + kVersionFileName;
    for (auto& module : CollectInstalledModules())
        list.push_back(std::move(module));
    // One whole-file write: a failure leaves the previous file as it was.
    const bool written = plat::writeFileAtomic(path, BuildVersionFileText(list, MainFrameVersionName()));
    list.clear();
    plat::messageBox(owner, written ? kUpgradeWrittenText + path : "无法写入文件: " + path, {}, plat::MB_OK);
    return static_cast<int>(list.size());
}
