// The block file's name check, folder and current-form image: the part of the block files that
// the formula library writes too, so it carries no instrument table.
#include "common/blocks/BlockFiles.h"

#include "common/FolderBuilder.h"
#include "common/instruments/CodeInfo.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"

bool IsUsableBlockName(const std::string& name)
{
    return !name.empty() && plat::isSafeFileName(name + ".blk");
}

std::string BlockFolder() { return GetUserDataPath(kFolderBlock, 0); }

std::string ScreeningResultFolder()
{
    std::string folder = plat::profile::readString(kScreeningSettingsSection, kScreeningResultFolderKey, "",
                                                   GetUserDataPath(kFolderSetting) + kFormulaLibraryProfile);
    if (folder.empty())
        folder = BlockFolder();
    // File names are appended to it directly.
    if (folder.back() != '/')
        folder += '/';
    MakeDirectories(folder, true);
    return folder;
}

std::string BlockImageOf(const std::vector<CodeInfo>& entries)
{
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[size_t(i)] = static_cast<char>((kBlockFileMagic >> (8 * i)) & 0xFF);
    uint8_t buf[CodeInfo::kImageSize];
    for (const CodeInfo& e : entries) {
        e.toBytes(buf);
        out.append(reinterpret_cast<const char*>(buf), sizeof buf);
    }
    return out;
}
