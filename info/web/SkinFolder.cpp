#include "info/web/SkinFolder.h"

#include "platform/base/Path.h"

namespace {

std::string g_skinName;

} // namespace

std::string SelectSkin(const std::string& name)
{
    g_skinName = plat::isSafeFileName(name) ? name : std::string(kDefaultSkinName);
    return g_skinName;
}

std::string GetSkinName() { return g_skinName; }

std::string GetSkinFolder()
{
    if (g_skinName.empty()) return {};
    return plat::programDir() + "Skins/" + g_skinName + "/";
}

std::string GetSkinSettingsFile()
{
    const std::string folder = GetSkinFolder();
    return folder.empty() ? std::string() : folder + g_skinName + ".ini";
}
