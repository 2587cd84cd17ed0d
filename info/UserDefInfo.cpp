#include "info/UserDefInfo.h"

#include "common/FolderBuilder.h"
#include "platform/base/Profile.h"

std::string ReadUserDefInfoEntry(const std::string& fileName, int entry, std::string* keyName,
                                 std::string* section, const std::string* wanted)
{
    const std::string path = GetUserDataPath(4) + fileName;
    int counted = 0;
    for (const std::string& name : plat::profile::sectionNames(path)) {
        for (const auto& [key, value] : plat::profile::sectionEntries(name, path)) {
            if (value.empty()) continue;
            // The first key with a value is entry 0.
            const bool hit = wanted ? key == *wanted : counted == entry;
            ++counted;
            if (!hit) continue;
            if (keyName) *keyName = key;
            if (section) *section = name;
            return value;
        }
    }
    return {};
}
