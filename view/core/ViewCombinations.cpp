#include "view/core/ViewCombinations.h"

#include "app/KtControlApp.h"
#include "common/settings/IniFile.h"
#include "platform/controls/Resources.h"
#include "view/resources/PageMenuResources.h"

#include <algorithm>

namespace {
constexpr const char* kViewComboDefaultName = "缺省";
constexpr const char* kViewComboDefaultValue = "VOL;MACD";
} // namespace

std::vector<std::string> ReadViewCombinations()
{
    std::vector<std::string> names;
    CKtControlApp* app = GetKtControlApp();
    if (!app) return names;
    RegisterPageMenuResources();
    const std::string section = plat::resources::string(kIdsViewComboSection).value_or(std::string());
    if (section.empty()) return names;
    const std::string& file = app->GetProfileFile();
    IniGetKeyNames(section.c_str(), names, file);
    if (std::find(names.begin(), names.end(), kViewComboDefaultName) == names.end()) {
        app->WriteProfileString(section, kViewComboDefaultName, kViewComboDefaultValue);
        names.clear();
        IniGetKeyNames(section.c_str(), names, file);
    }
    return names;
}
