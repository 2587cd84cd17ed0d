#include "dialogs/settings/SettingValueWriter.h"

#include "common/settings/PublicData.h"
#include "dialogs/settings/StyleTemplate.h"
#include "platform/base/Profile.h"

#include <cstdlib>

namespace {

constexpr const char* kSettingWriterGeneralSection = "系统通用设置";
constexpr int kLineInKindFile = 1;
constexpr int kLineInBasicParams = 8;

} // namespace

int WriteSettingValue(const std::string& key, const std::string& value, int fileKind)
{
    const std::string section = plat::profile::readString("system", GetTemplateFileName(fileKind), "",
                                                          CPublicData::MainProfilePath());
    if (section.empty()) return 0;
    switch (std::atoi(value.c_str())) {
    case kLineInKindFile:
        return plat::profile::writeString(section, std::string_view(key), std::string_view(value),
                                          GetTemplateFilePath(fileKind)) ? 1 : 0;
    case kLineInBasicParams:
        return plat::profile::writeString(kSettingWriterGeneralSection, std::string_view(key),
                                          std::string_view(value), GetTemplateFilePath(kLineInBasicParams))
                   ? 1 : 0;
    default:
        return 0;
    }
}
