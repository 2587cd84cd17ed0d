#include "common/settings/TitleButtonFile.h"

#include "common/FolderBuilder.h"
#include "common/TextUtils.h"
#include "common/settings/IniFile.h"
#include "platform/base/Text.h"

namespace {

constexpr std::size_t kCaptionCutAbove = 10;
constexpr std::size_t kCaptionKeep = 8;

} // namespace

std::string GetTitleButtonFilePath() { return GetTitleButtonFilePath(kTitleButtonFileName); }

std::string GetTitleButtonFilePath(const std::string& file)
{
    return GetUserDataPath(kFolderSetting) + file;
}

std::vector<std::vector<std::string>> ReadTitleButtonLines(const std::string& section,
                                                           const std::string& path)
{
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> keys;
    IniGetKeyNames(section.c_str(), keys, path);
    for (const std::string& key : keys) {
        std::vector<std::string> fields;
        SplitStringToArray(IniReadString(section, key, "", path), kTitleButtonSeparator, fields);
        lines.push_back(std::move(fields));
    }
    return lines;
}

std::string CutTitleCaption(const std::string& caption)
{
    const std::string gbk = plat::toGbk(caption);
    if (gbk.size() <= kCaptionCutAbove) return caption;
    return plat::fromGbk(plat::gbkCut(gbk, kCaptionKeep)) + "..";
}
