#include "dialogs/settings/ShippedSettings.h"

#include "common/FolderBuilder.h"
#include "common/settings/PublicData.h"
#include "dialogs/settings/StyleTemplate.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "view/core/KeyTables.h"

namespace {

constexpr const char* kStyleSection = "页面风格";
constexpr const char* kCurrentStyleKey = "当前风格";
constexpr const char* kStyleIdKey = "风格ID";
// The style word a program without a style uses.
constexpr int kShippedStyleId = 0x80;
constexpr const char* kBackupSuffix = ".bak";

// A scheme file without any scheme gets the factory settings under the shipped name.
void InstallScheme(int kindBits, const char* name)
{
    std::vector<std::string> names;
    if (ReadTemplateSectionNames(names, kindBits) == 0) WriteSchemeOfSettings(name, kindBits);
    const std::string path = GetTemplateFilePath(kindBits);
    const std::string backup = path + kBackupSuffix;
    if (!plat::fileExists(backup) && plat::fileSize(path) > 0) plat::copyFile(path, backup);
}

} // namespace

void InstallShippedSettings()
{
    CPublicData* data = GetPublicData();
    if (!data) return;
    const std::string ini = GetWindowStyleIniPath();
    if (plat::profile::readString(kStyleSection, kCurrentStyleKey, "", ini).empty()) {
        plat::profile::writeString(kStyleSection, std::string_view(kCurrentStyleKey),
                                   std::string_view(kShippedStyleName), ini);
        if (!plat::profile::hasKey(kShippedStyleName, kStyleIdKey, ini))
            plat::profile::writeInt(kShippedStyleName, kStyleIdKey, kShippedStyleId, ini);
    }
    data->LoadCurrentStyle();

    InstallScheme(kTemplateColours, kShippedColourScheme);
    InstallScheme(kTemplateFonts, kShippedFontScheme);

    std::string colour, font, hotKey;
    data->GetStyleTemplates(colour, font, hotKey);
    if (hotKey.empty()) {
        const std::string path = KeyTemplatePath(kShippedKeyboard);
        if (!plat::fileExists(path)) {
            AddDefaultKeyEntries();
            LoadOrSaveKeyTable(path, kKeyTableSave);
        }
    }
    data->SaveStyleTemplates(colour.empty() ? kShippedColourScheme : "", font.empty() ? kShippedFontScheme : "",
                             hotKey.empty() ? kShippedKeyboard : "");
}
