#include "common/bindings/ClientRegistration.h"

#include "common/FolderBuilder.h"
#include "common/RequestMainWindow.h"
#include "common/settings/PublicData.h"
#include "platform/base/GatheredWrites.h"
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

namespace {

// At most limit bytes, not cutting a character in two.
std::string Clipped(const std::string& text, std::size_t limit)
{
    if (text.size() <= limit) return text;
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

} // namespace

int RegisterClientWindow(const std::string& title)
{
    const std::string file = GetUserSettingsFile();
    if (file.empty()) return 0;
    const std::string company = std::string(kKeyRoot) + kClientCompany;
    const std::string primary = company + "\\" + kClientKey;
    const std::string section =
        plat::profile::hasSection(primary, file) ? primary : company + "\\" + kClientFallbackKey;
    MakeFileDirectories(file);
    const plat::WindowId window = GetRequestMainWindow();
    {
        // One write, in place before the window is told to the other programs.
        const plat::profile::GatheredWrites gathered({file});
        plat::profile::writeString(section, std::string_view("Handle"), std::to_string(window), file);
        plat::profile::writeString(section, std::string_view("Name"),
                                   Clipped(plat::currentExecutablePath(), kClientValueLimit), file);
    }
    if (window != 0) plat::Ipc::publish(window);
    if (title.empty()) return 0;
    plat::profile::writeString(section, std::string_view("Title"), Clipped(title, kClientValueLimit), file);
    return 1;
}
