#include "common/settings/SavedOptions.h"

#include "common/FolderBuilder.h"
#include "common/settings/PublicData.h"
#include "platform/base/Profile.h"

#include <string>

namespace {

constexpr const char* kSavedOptionSection = "系统参数值";

} // namespace

bool SaveOptionValue(std::int32_t key)
{
    OstSettingProperty* option = GetPublicData()->LookupSetting(key);
    if (!option) return false;
    return plat::profile::writeString(kSavedOptionSection, std::to_string(key), option->strValue,
                                      GetUserSettingIniPath());
}

void LoadSavedOptionValues(const std::vector<OstSettingProperty*>& options)
{
    const std::string path = GetUserSettingIniPath();
    for (OstSettingProperty* option : options) {
        if (!option || option->nKind != OstSettingProperty::kValue) continue;
        const std::string key = std::to_string(option->nKey);
        // A missing key keeps the default; the marker cannot be a saved value.
        const std::string value = plat::profile::readString(kSavedOptionSection, key, "\x01", path);
        if (value != "\x01") option->strValue = value;
    }
}
