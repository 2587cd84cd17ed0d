#include "dialogs/settings/SettingValueWriter.h"

#include "common/settings/PublicData.h"
#include "dialogs/settings/StyleTemplate.h"
#include "platform/base/Profile.h"

#include <cstdlib>

namespace {

constexpr int kLineInKindFile = 1;
constexpr int kLineInBasicParams = 8;

} // namespace

int WriteTemplateEntry(const std::string& key, const std::string& line, int kindBits)
{
    switch (std::atoi(line.c_str())) {
    case kLineInKindFile: {
        const std::string section = GetCurrentTemplateName(kindBits);
        if (section.empty()) return 0;
        return plat::profile::writeString(section, std::string_view(key), std::string_view(line),
                                          GetTemplateFilePath(kindBits)) ? 1 : 0;
    }
    case kLineInBasicParams:
        // The general section belongs to no scheme, so it is written with or without one;
        // otherwise every option change of a fresh installation would be lost.
        return plat::profile::writeString(kGeneralSettingsSection, std::string_view(key),
                                          std::string_view(line),
                                          GetTemplateFilePath(kTemplateOptions)) ? 1 : 0;
    default:
        return 0;
    }
}

bool OstSettingProperty::FirstCharIs(const std::string& text) const
{
    return !strValue.empty() && !text.empty() && strValue[0] == text[0];
}

int OstSettingProperty::StoreInTemplate(int recordKind, const std::string& text)
{
    std::string line = std::to_string(recordKind) + ";" + std::to_string(nId) + ";";
    if (nKind == kValue) {
        strValue = text;
        line += std::to_string(nKind) + ";" + strValue;
    } else {
        const CPublicData* data = GetPublicData();
        const bool set = data && data->HasOptions(std::uint32_t(nKey), 0);
        line += std::string("1;") + (set ? "1" : "0");
    }
    return WriteTemplateEntry(strName + "-" + std::to_string(nId), line, kTemplateColours);
}
