#include "frame/InfoLinks.h"

#include "common/FolderBuilder.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"

namespace {

// Walks one section; true when the wanted entry was met (index counts down over entries).
bool WalkInfoLinkSection(const std::string& path, const std::string& section, int& index, const std::string* key,
                         std::string* title, std::string& value)
{
    for (const auto& [name, text] : plat::profile::sectionEntries(section, path)) {
        if (key) {
            if (!plat::equalsNoCase(name, *key)) continue;
        } else {
            if (text.empty()) continue;
            if (index-- > 0) continue;
        }
        if (title) *title = name;
        value = text;
        return true;
    }
    return false;
}

} // namespace

std::string FindSectionLink(const std::string& file, int index, std::string* title, const std::string& section,
                            const std::string* key)
{
    const std::string path = GetUserDataPath(kFolderSetting) + file;
    std::string value;
    return WalkInfoLinkSection(path, section, index, key, title, value) ? value : std::string();
}

std::string FindTreeItemLink(const std::string& file, int index, std::string* title, std::string* section,
                             const std::string* key)
{
    const std::string path = GetUserDataPath(kFolderSetting) + file;
    std::string value;
    for (const std::string& name : plat::profile::sectionNames(path)) {
        if (!WalkInfoLinkSection(path, name, index, key, title, value)) continue;
        if (section) *section = name;
        return value;
    }
    return std::string();
}
