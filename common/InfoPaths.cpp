#include "common/InfoPaths.h"

#include <mutex>
#include <vector>

#include "common/AppServices.h"
#include "common/FolderBuilder.h"
#include "common/TextUtils.h"
#include "common/settings/IniFile.h"
#include "common/settings/KtConfigBase.h"
#include "common/instruments/CodeInfo.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"

namespace {

constexpr const char* kSiteSection = "行情站点信息";
constexpr const char* kCurrentServerKey = "Socket/Http/Https_Cur_Server";
constexpr const char* kDefaultContentEntry = "%s;%s;html";
constexpr const char* kCninfoProvider = "巨潮资讯";

std::mutex g_providerLock;
std::string g_provider;

std::string CurrentQuoteServer()
{
    CKtConfigBase config;
    return IniReadString(kSiteSection, kCurrentServerKey, "", config.GetFileName());
}

std::string ProfileProvider(const std::string& server)
{
    const AppServices* app = GetAppServices();
    return app ? app->GetProfileString(kInfoProviderSection, server, "") : std::string();
}

void SaveProfileProvider(const std::string& server, const std::string& name)
{
    if (AppServices* app = GetAppServices())
        app->WriteProfileString(kInfoProviderSection, server, name);
}

std::string SettingFile(const std::string& name) { return GetUserDataPath(kFolderSetting) + name; }

std::string Trimmed(std::string_view s) { return std::string(plat::trimBlanks(s)); }

// The first "%s" of text replaced literally.
std::string FillFirst(const std::string& text, const std::string& with)
{
    const std::size_t at = text.find("%s");
    if (at == std::string::npos)
        return text;
    return text.substr(0, at) + with + text.substr(at + 2);
}

std::string MakeFolder(const std::string& path)
{
    MakeDirectories(path, true);
    return path;
}

// The shared steps of the list and content lookups: provider, key, entry fields and folder.
struct InfoLookup {
    std::string provider;
    std::string key;
    std::vector<std::string> fields;
};

bool ResolveProviderAndKey(const CodeInfo* code, const std::string& keyFormat, const std::string& provider,
                           const std::string& key, InfoLookup& out)
{
    out.provider = provider.empty() ? ReadServerSettings() : provider;
    if (out.provider.empty())
        return false;
    out.key = key;
    if (out.key.empty() && code)
        out.key = FillFirst(keyFormat, GetInfoMarketName(code->market));
    return !out.key.empty();
}

bool ReadEntryFields(const InfoLookup& lookup, const std::string& settingsFile, std::vector<std::string>& fields)
{
    // The settings file name comes with requests and answers: a file of Setting/ only.
    if (settingsFile.empty() || !plat::isSafeFileName(settingsFile))
        return false;
    const std::string file = SettingFile(settingsFile);
    const std::string entry = IniReadString(lookup.provider, lookup.key, "", file);
    if (entry.empty()) {
        IniWriteString(lookup.provider, lookup.key, "", file);
        return false;
    }
    SplitStringToArray(entry, ";", fields);
    return !fields.empty();
}

bool MakeKindFolder(const InfoLookup& lookup, const std::string& baseFolder, std::string* folder)
{
    if (!folder)
        return true;
    // Provider and key name a folder each.
    if (!plat::isSafeFileName(lookup.provider) || !plat::isSafeFileName(lookup.key))
        return false;
    const std::string base = baseFolder.empty() ? GetUserDataPath(kFolderInfoData) : plat::withSlash(baseFolder);
    *folder = MakeFolder(base + lookup.provider + "/" + lookup.key + "/");
    return true;
}

} // namespace

std::string ReplaceAllText(std::string text, const std::string& what, const std::string& with)
{
    if (what.empty())
        return text;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

std::string ReadServerSettings()
{
    {
        std::lock_guard<std::mutex> guard(g_providerLock);
        if (!g_provider.empty())
            return g_provider;
    }
    const std::string server = CurrentQuoteServer();
    std::string provider = ProfileProvider(server);
    std::vector<std::string> sections;
    const bool listed = IniGetKeyNames(nullptr, sections, SettingFile(kInfoPathFile));
    if (provider.empty()) {
        if (!listed || sections.empty())
            return std::string();
        provider = sections.front();
        SaveProfileProvider(server, provider);
    } else if (listed && !sections.empty()) {
        bool found = false;
        for (const std::string& s : sections)
            found = found || plat::equalsNoCase(s, provider);
        if (!found) {
            SetInfoProvider(sections.front(), true);
            return sections.front();
        }
    }
    std::lock_guard<std::mutex> guard(g_providerLock);
    g_provider = provider;
    return provider;
}

void SetInfoProvider(const std::string& name, bool save)
{
    {
        std::lock_guard<std::mutex> guard(g_providerLock);
        g_provider = name;
    }
    if (save)
        SaveProfileProvider(CurrentQuoteServer(), name);
}

void ResetInfoProviderForTests()
{
    std::lock_guard<std::mutex> guard(g_providerLock);
    g_provider.clear();
}

std::string GetInfoMarketName(int market)
{
    const int category = market & 0xF000;
    const int cls = market & 0xFFF0;
    const int sub = market & 0xF;
    switch (category) {
    case 0x2000:
        return "港股";
    case 0x4000:
        return "期货";
    case 0x8000:
        return "外汇";
    case 0x5000:
        return "外盘";
    case 0x1000:
        break;
    default:
        return "未知";
    }
    bool cninfo = false;
    {
        std::lock_guard<std::mutex> guard(g_providerLock);
        cninfo = g_provider == kCninfoProvider;
    }
    if (cls == 0x1100) {
        if (cninfo && sub == 3)
            return "上证债券";
        if (cninfo && sub == 10)
            return "上证权证";
        if (cninfo && sub == 4)
            return "上证基金";
        return "上证";
    }
    if (cls == 0x1200) {
        if (cninfo && sub == 3)
            return "深证债券";
        if (cninfo && sub == 10)
            return "深证权证";
        if (cninfo && sub == 4)
            return "深证基金";
        return "深证";
    }
    return "股票";
}

std::string ExpandInfoPathTemplate(const std::string& pathTemplate, const CodeInfo* code)
{
    if (!code)
        return pathTemplate;
    std::string text = plat::toLowerAscii(pathTemplate);
    std::string exchange;
    const int category = code->market & 0xF000;
    const int cls = code->market & 0xFFF0;
    if (category == 0x1000 && cls == 0x1100)
        exchange = "shase";
    else if (category == 0x1000 && cls == 0x1200)
        exchange = "sznse";
    else if (category == 0x4000)
        exchange = "future";
    else if (category == 0x8000)
        exchange = "exchange";
    text = ReplaceAllText(text, "$jys", exchange);
    return ReplaceAllText(text, "$code", Trimmed(code->codeText()));
}

bool GetInfoListPath(const CodeInfo* code, const std::string& keyFormat, std::string* path, std::string* folder,
                     const std::string& provider, const std::string& key, const std::string& settingsFile,
                     std::string* extension, const std::string& baseFolder)
{
    InfoLookup lookup;
    if (!ResolveProviderAndKey(code, keyFormat, provider, key, lookup))
        return false;
    if (path || extension) {
        std::vector<std::string> fields;
        if (!ReadEntryFields(lookup, settingsFile, fields))
            return false;
        if (path) {
            *path = ExpandInfoPathTemplate(fields[0], code);
            if (code)
                *path = FillFirst(*path, Trimmed(code->codeText()));
        }
        if (extension && fields.size() > 2)
            *extension = fields[2];
    }
    return MakeKindFolder(lookup, baseFolder, folder);
}

bool GetInfoContentPath(const CodeInfo* code, const std::string* itemFilePath, const std::string& keyFormat,
                        std::string* path, std::string* folder, const std::string& provider, const std::string& key,
                        const std::string& settingsFile, std::string* extension, const std::string& baseFolder)
{
    InfoLookup lookup;
    if (!ResolveProviderAndKey(code, keyFormat, provider, key, lookup))
        return false;
    if (path || extension) {
        std::vector<std::string> fields;
        if (settingsFile.empty())
            SplitStringToArray(kDefaultContentEntry, ";", fields);
        else if (!ReadEntryFields(lookup, settingsFile, fields))
            return false;
        if (fields.size() < 2)
            return false;
        if (path && itemFilePath) {
            *path = ExpandInfoPathTemplate(fields[1], code);
            const std::string item = settingsFile.empty() ? *itemFilePath : plat::fileName(*itemFilePath);
            *path = FillFirst(*path, item);
        }
        if (extension && fields.size() > 2)
            *extension = fields[2];
    }
    return MakeKindFolder(lookup, baseFolder, folder);
}

std::string GetUserInfoFolder() { return MakeFolder(GetUserDataPath(kFolderInfoData) + "UsrDefInfo/"); }

std::string GetInfoDataSubDir(const std::string& subFolder)
{
    const std::string sub = subFolder.empty() ? std::string("Favorites/") : plat::withSlash(subFolder);
    return MakeFolder(GetUserDataPath(kFolderInfoData) + sub);
}

std::string GetInfoSearchFolder() { return MakeFolder(GetUserDataPath(kFolderInfoData) + "Search/"); }

std::string JoinInfoSourceEntry(const std::string& keyFormat, const std::string& provider, const std::string& key,
                                const std::string& settingsFile)
{
    const auto field = [](const std::string& s) { return s.empty() ? std::string(" ") : s; };
    return field(keyFormat) + ";" + field(provider) + ";" + field(key) + ";" + field(settingsFile);
}

void ParseInfoSourceEntry(const std::string& text, std::string& keyFormat, std::string& provider, std::string& key,
                          std::string& settingsFile)
{
    std::vector<std::string> parts;
    SplitStringToArray(text, ";", parts);
    if (parts.size() > 0)
        keyFormat = parts[0];
    if (parts.size() > 1)
        provider = parts[1];
    if (parts.size() > 2)
        key = parts[2];
    if (parts.size() > 3)
        settingsFile = parts[3];
    else
        settingsFile = kInfoPathFile;
    keyFormat = Trimmed(keyFormat);
    provider = Trimmed(provider);
    key = Trimmed(key);
    settingsFile = Trimmed(settingsFile);
}

bool IsInfoMenuMarker(const std::string& text)
{
    for (const char* marker : {"添加主菜单", "添加资料子菜单", "_系统信息_", "$$$$$$"})
        if (text.rfind(marker, 0) == 0)
            return true;
    return false;
}
