#include "common/AppServices.h"

#include "common/FolderBuilder.h"
#include "common/settings/KtConfigBase.h"
#include "platform/base/Profile.h"

#include <atomic>

namespace {

std::atomic<AppServices*> g_services{nullptr};

}  // namespace

AppServices::AppServices()
{
    g_services.store(this);
}

AppServices::~AppServices()
{
    AppServices* self = this;
    g_services.compare_exchange_strong(self, nullptr);
}

const std::string& AppServices::GetProfileFile() const
{
    if (m_profileFile.empty())
        m_profileFile = GetUserDataPath(kFolderSetting) + kAppProfileFileName;
    return m_profileFile;
}

void AppServices::SetProfileFile(const std::string& path)
{
    m_profileFile = path;
}

std::string AppServices::GetProfileString(const std::string& section, const std::string& entry,
                                          const std::string& defaultText) const
{
    return plat::profile::readString(section, entry, defaultText, GetProfileFile());
}

int AppServices::GetProfileInt(const std::string& section, const std::string& entry,
                               int defaultValue) const
{
    return plat::profile::readInt(section, entry, defaultValue, GetProfileFile());
}

bool AppServices::WriteProfileString(const std::string& section, const std::string& entry,
                                     const std::string& value)
{
    return plat::profile::writeString(section, entry, value, GetProfileFile());
}

bool AppServices::WriteProfileInt(const std::string& section, const std::string& entry, int value)
{
    return plat::profile::writeInt(section, entry, value, GetProfileFile());
}

bool AppServices::DeleteProfileValue(const std::string& section, const std::string& entry)
{
    return plat::profile::deleteKey(section, entry, GetProfileFile());
}

std::vector<std::uint8_t> AppServices::GetProfileBinary(const std::string& section,
                                                        const std::string& entry) const
{
    return DecodeHexLetters(plat::profile::readString(section, entry, "", GetProfileFile()));
}

bool AppServices::WriteProfileBinary(const std::string& section, const std::string& entry,
                                     const std::uint8_t* data, std::size_t length)
{
    return plat::profile::writeString(section, entry, EncodeHexLetters(data, length),
                                      GetProfileFile());
}

AppServices* GetAppServices()
{
    return g_services.load();
}
