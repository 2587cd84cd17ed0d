#include "info/web/SkinFolder.h"

#include "platform/base/Path.h"

namespace {

std::string g_skinName;
std::string g_skinFolder;
std::string g_skinSettingsFile;

// Skin names come from the profile: one file-name component, or the default skin.
std::string CheckedSkinName(const std::string& name)
{
    return plat::isSafeFileName(name) ? name : std::string(kDefaultSkinName);
}

} // namespace

std::string GetModuleFolder() { return plat::withSlash(plat::programDir()); }

int MakeFolders(const std::string& path, bool whole)
{
    if (path.empty()) return 0;
    if (plat::dirExists(path)) return 1;
    if (!whole) return plat::makeDir(path) ? 1 : 0;
    // The folder part: a path ending in "/" is a folder itself.
    const std::string folder = path.back() == '/' ? path : plat::folderOf(path);
    if (folder.empty() || plat::dirExists(folder)) return 1;
    return plat::makeDirs(folder) ? 1 : 0;
}

std::string GetSkinFolder(const std::string& name)
{
    const std::string folder = GetModuleFolder() + "Skins/" + (name.empty() ? std::string() : CheckedSkinName(name) + "/");
    // A folder that cannot be made leaves the path as computed; nothing is shown.
    MakeFolders(folder, true);
    return folder;
}

std::string SetCurrentSkin(const std::string& name)
{
    g_skinName = CheckedSkinName(name);
    g_skinFolder = GetSkinFolder(g_skinName);
    g_skinSettingsFile = g_skinFolder + g_skinName + ".ini";
    return g_skinFolder;
}

std::string GetSkinName() { return g_skinName; }
std::string GetCurrentSkinFolder() { return g_skinFolder; }
std::string GetSkinSettingsFile() { return g_skinSettingsFile; }
