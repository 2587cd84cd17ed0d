#include "common/settings/KtWindowStyleConfig.h"

#include "common/FolderBuilder.h"

#include <memory>

namespace {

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
    std::vector<uint8_t> bytes;
    if (GetBinary(styleName, "默认股票", bytes) && bytes.size() == CodeInfo::kImageSize)
        info.defaultInstrument = CodeInfo::fromBytes(bytes.data());
    return true;
}

bool CKtWindowStyleConfig::LoadCurrentStyle(WindowStyleInfo& info)
{
    return LoadStyle(GetCurrentStyleName(), info);
}
