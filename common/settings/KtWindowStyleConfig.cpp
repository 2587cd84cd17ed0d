#include "common/settings/KtWindowStyleConfig.h"

#include "common/FolderBuilder.h"
#include "platform/base/Profile.h"

#include <memory>

namespace {

constexpr std::size_t kStringBufferSize = 4096;

// Deletes the instance at program exit and clears the process-wide pointer.
struct InstanceHolder {
    std::unique_ptr<CKtWindowStyleConfig> instance;
    ~InstanceHolder() { instance.reset(); }
};
InstanceHolder g_holder;

} // namespace

CKtWindowStyleConfig* GetWindowStyleConfig()
{
    if (!g_holder.instance)
        g_holder.instance = std::make_unique<CKtWindowStyleConfig>();
    return g_holder.instance.get();
}

CKtWindowStyleConfig::CKtWindowStyleConfig(const std::string& path)
    : m_path(path.empty() ? GetUserDataPath(kFolderSetting) + "windowstyle.ini" : path)
{
}

CKtWindowStyleConfig::~CKtWindowStyleConfig() = default;

std::string CKtWindowStyleConfig::GetFileName() { return m_path; }

int CKtWindowStyleConfig::GetInt(const std::string& section, const std::string& key, int def)
{
    return plat::profile::readInt(section, key, def, GetFileName());
}

bool CKtWindowStyleConfig::WriteInt(const std::string& section, const std::string& key, int value)
{
    return plat::profile::writeInt(section, key, value, GetFileName());
}

std::string CKtWindowStyleConfig::GetString(const std::string& section, const std::string& key,
                                            const char* def)
{
    return plat::profile::readString(section, key, def ? def : "", GetFileName(),
                                     kStringBufferSize);
}

bool CKtWindowStyleConfig::WriteString(const std::string& section, const std::string& key,
                                       const std::string& text)
{
    return plat::profile::writeString(section, std::string_view(key), std::string_view(text),
                                      GetFileName());
}

bool CKtWindowStyleConfig::GetBinary(const std::string& section, const std::string& key,
                                     std::string& bytes)
{
    bytes.clear();
    const std::string letters = GetString(section, key, "");
    if (letters.empty())
        return false;
    for (std::size_t i = 0; i + 1 < letters.size(); i += 2) {
        const int first = static_cast<unsigned char>(letters[i]);
        const int second = static_cast<unsigned char>(letters[i + 1]);
        bytes.push_back(char((first + 16 * second - 81) & 0xFF));
    }
    return true;
}

bool CKtWindowStyleConfig::WriteBinary(const std::string& section, const std::string& key,
                                       const std::string& bytes)
{
    std::string letters;
    for (unsigned char byte : bytes) {
        letters.push_back(char('A' + (byte & 15)));
        letters.push_back(char('A' + (byte >> 4)));
    }
    return WriteString(section, key, letters);
}

std::string CKtWindowStyleConfig::GetCurrentStyleName()
{
    return GetString("页面风格", "当前风格", "");
}

bool CKtWindowStyleConfig::LoadStyle(const std::string& styleName, WindowStyleInfo& info)
{
    if (styleName.empty())
        return false;
    info.name = styleName;
    info.colourTemplate = GetString("页面风格", "配色模板", "");
    info.hotKeyTemplate = GetString(styleName, "快键模板", "");
    info.defaultPage = GetString(styleName, "默认页面", "动态显示牌");
    info.indexBarMarket = uint16_t(GetInt(styleName, "指数条", 0x1000));
    if (info.defaultPage.empty())
        return false;
    std::string bytes;
    if (GetBinary(styleName, "默认股票", bytes) && bytes.size() == CodeInfo::kImageSize)
        info.defaultInstrument =
            CodeInfo::fromBytes(reinterpret_cast<const uint8_t*>(bytes.data()));
    return true;
}

bool CKtWindowStyleConfig::LoadCurrentStyle(WindowStyleInfo& info)
{
    return LoadStyle(GetCurrentStyleName(), info);
}
