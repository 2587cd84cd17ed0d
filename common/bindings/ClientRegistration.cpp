#include "common/bindings/ClientRegistration.h"

#include "common/FolderBuilder.h"
#include "common/settings/PublicData.h"
#include "platform/base/Profile.h"
#include "platform/system/Process.h"
#include "platform/ui/Ipc.h"

namespace {

// The registry root of the original; the keys keep their paths under it.
constexpr const char* kKeyRoot = "software\\";

std::string keySection(const std::string& company, const std::string& product,
                       const std::string& key)
{
    return kKeyRoot + company + "\\" + product + "\\" + key;
}

} // namespace

std::string GetUserSettingsFile() { return GetFontZoomStorePath(); }

bool SetRegValue(const std::string& company, const std::string& product, const std::string& key,
                 const char* valueName, const char* data)
{
    const std::string file = GetUserSettingsFile();
    if (file.empty()) return false;
    const std::string section = keySection(company, product, key);
    if (!valueName) return plat::profile::deleteSection(section, file);
    if (!data) return plat::profile::deleteKey(section, valueName, file);
    MakeFileDirectories(file);
    return plat::profile::writeString(section, std::string_view(valueName), data, file);
}

bool RegisterClientWindow(plat::WindowId window, const std::string& title)
{
    const std::string path = plat::currentExecutablePath();
    bool written = SetRegValue(kFilePathCompany, kFilePathProduct, kClientKey, "hWnd",
                               std::to_string(window).c_str());
    written = SetRegValue(kFilePathCompany, kFilePathProduct, kClientKey, "Path", path.c_str()) &&
              written;
    written = SetRegValue(kFilePathCompany, kFilePathProduct, kClientKey, "Title",
                          title.c_str()) && written;
    const bool published = window != 0 && plat::Ipc::publish(window);
    return written && published;
}
