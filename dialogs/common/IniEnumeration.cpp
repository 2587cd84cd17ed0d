#include "dialogs/common/IniEnumeration.h"

#include "platform/base/Path.h"
#include "platform/base/Profile.h"

namespace {

// Values are read into a buffer of 1023 bytes: 1022 characters and the end.
constexpr std::size_t kValueBuffer = 1023;

} // namespace

int EnumIniSections(std::string file, std::vector<std::string>& sections)
{
    if (plat::fileSize(file) <= 0)
        return 0;
    for (std::string& name : plat::profile::sectionNames(file))
        sections.push_back(std::move(name));
    return int(sections.size());
}

int EnumIniKeys(std::string file, const std::string& section, std::vector<std::string>& keys,
                std::vector<std::string>* values)
{
    if (plat::fileSize(file) <= 0)
        return 0;
    for (std::string& key : plat::profile::keyNames(section, file)) {
        if (values)
            values->push_back(plat::profile::readString(section, key, "", file, kValueBuffer));
        keys.push_back(std::move(key));
    }
    return int(keys.size());
}
