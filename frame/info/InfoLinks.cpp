#include "frame/info/InfoLinks.h"

#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "common/settings/FilterMenuPath.h"
#include "platform/base/Path.h"
#include "common/UrlText.h"
#include "frame/LoginCredentials.h"
#include "frame/session/DataRequest.h"

#include <algorithm>
#include <filesystem>

#include <cctype>
#include <cstdio>

namespace {


std::string lowerLinkText(std::string text)
{
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Replaces the first occurrence of the placeholder (any case).
void replaceFirstNoCase(std::string& text, const std::string& placeholder, const std::string& value)
{
    const std::size_t at = lowerLinkText(text).find(lowerLinkText(placeholder));
    if (at != std::string::npos) text.replace(at, placeholder.size(), value);
}

std::string linkSettingFile(const std::string& file) { return GetUserDataPath(kFolderSetting) + file; }

// Walks the keys of one section: true when the item is in it (index counts the keys passed).
bool findLinkInSection(const std::string& path, const std::string& section, int& index, const char* key,
                       std::string* title, std::string& value)
{
    std::vector<std::string> keys;
    IniGetKeyNames(section.c_str(), keys, path);
    for (const std::string& name : keys) {
        const std::string text = IniGetStringDef(section, name, "", path);
        if (text.empty()) continue;
        const bool hit = key ? lowerLinkText(name) == lowerLinkText(key) : index-- == 0;
        if (!hit) continue;
        if (title) *title = name;
        value = text;
        return true;
    }
    return false;
}

} // namespace

std::vector<std::string> SplitLinkFields(const std::string& link)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = link.find(';', start);
        fields.push_back(link.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return fields;
}

int ClassifyLinkKind(const std::string& word)
{
    static const char* const kWords[] = {"url", "urlie", "txt", "xiadan", "urlnotbar", "urlclose"};
    const std::string lower = lowerLinkText(word);
    for (int i = 0; i < 6; ++i) {
        if (lower == kWords[i]) return i + 1;
    }
    return 0;
}

bool IsWebLinkTarget(const std::string& target)
{
    const std::string lower = lowerLinkText(target);
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

std::string LinkTargetHost(const std::string& target)
{
    if (!IsWebLinkTarget(target)) return {};
    const std::string lower = lowerLinkText(target);
    const std::size_t start = lower.find("://") + 3;
    std::size_t end = lower.find_first_of("/?#", start);
    std::string authority = lower.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (const std::size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    if (const std::size_t colon = authority.find(':'); colon != std::string::npos) authority.erase(colon);
    return authority;
}

std::string ExpandLinkTarget(const std::string& target, int kind, const LinkFill& fill)
{
    std::string text = target;
    replaceFirstNoCase(text, "%%USER", fill.user);
    bool passwordAllowed = false;
    if (kind != kLinkKindBrowser && lowerLinkText(target).rfind("https://", 0) == 0) {
        const std::string host = LinkTargetHost(target);
        for (const std::string& allowed : fill.passwordHosts) {
            if (!host.empty() && lowerLinkText(allowed) == host) passwordAllowed = true;
        }
    }
    replaceFirstNoCase(text, "%%PASSWORD", passwordAllowed ? UrlEncodeComponent(fill.password) : std::string());
    if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, fill.code);
    return text;
}

std::string FindSectionLink(const std::string& file, int index, std::string* title, const std::string& section,
                            const char* key)
{
    std::string value;
    findLinkInSection(linkSettingFile(file), section, index, key, title, value);
    return value;
}

std::string FindTreeItemLink(const std::string& file, int index, std::string* title, std::string* section,
                             const char* key)
{
    const std::string path = linkSettingFile(file);
    std::vector<std::string> sections;
    IniGetKeyNames(nullptr, sections, path);
    for (const std::string& name : sections) {
        std::string value;
        if (!findLinkInSection(path, name, index, key, title, value)) continue;
        if (section) *section = name;
        return value;
    }
    return {};
}

std::string ResolveProgramLink(const std::string& link)
{
    if (link.empty()) return {};
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path root = fs::weakly_canonical(fs::path(plat::programDir()), error);
    if (error) return {};
    std::string relative = link;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    fs::path candidate(relative);
    if (candidate.is_relative()) candidate = root / candidate;
    const fs::path resolved = fs::weakly_canonical(candidate, error);
    if (error || !fs::is_regular_file(resolved, error)) return {};
    const auto mismatch = std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
    if (mismatch.first != root.end()) return {};
    return resolved.string();
}


LinkFill LoginLinkFill(const std::string& code)
{
    return LinkFill{GetLoginUserName(), GetLoginPassword(), code, AccountPasswordHosts()};
}
