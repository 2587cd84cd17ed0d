// The block file's name check, folder and current-form image: the part of the block files that
// the formula library writes too, so it carries no instrument table.
#include "common/blocks/BlockFiles.h"

#include "common/FolderBuilder.h"
#include "common/TextUtils.h"
#include "common/instruments/CodeInfo.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "formula/data/ExchangeRecords.h"

#include <cstdlib>
#include <iterator>

bool IsUsableBlockName(const std::string& name)
{
    if (name.empty() || !plat::isSafeFileName(name + ".blk")) return false;
    // The definition files and the sector table hold names in GBK: a character outside it (an
    // emoji, a four-byte sequence) or a control character would not come back as typed.
    const std::string gbk = plat::toGbk(name);
    for (std::size_t at = 0; at < gbk.size();) {
        const std::size_t length = plat::gbkCharLength(gbk, at);
        if (length > 2 || static_cast<unsigned char>(gbk[at]) < 0x20 || gbk[at] == '?') return false;
        at += length;
    }
    return true;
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

std::vector<formula::StockArea> ScreeningSettingsRange()
{
    std::vector<formula::StockArea> areas;
    const std::string profile = GetUserDataPath(kFolderSetting) + kFormulaLibraryProfile;
    std::vector<std::string> ranges;
    SplitStringToArray(plat::profile::readString(kScreeningSettingsSection, kScreeningRangeSettingKey, "", profile), ";", ranges);
    for (const std::string& range : ranges) {
        std::vector<std::string> fields;
        if (SplitStringToArray(range, ",", fields) >= 2)
            areas.push_back({fields[1], std::atoi(fields[0].c_str())});
    }
    if (areas.empty())
        for (std::size_t i = 0; i < std::size(kScreeningDefaultRangeIds); ++i)
            areas.push_back({kScreeningDefaultMarkets[i], kScreeningDefaultRangeIds[i]});
    return areas;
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
