// The commentary channel names the server's configuration lists.
#include "data/store/DataManagerBase.h"

#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "platform/base/Text.h"

namespace {

constexpr int kCommentaryChannelKinds[] = {263, 264, 265, 258, 267, 266};
constexpr const char* kCommentarySectionStem = "实时解盘-";
constexpr const char* kCommentaryServerFile = "serversetting.ini";

} // namespace

std::string CDataManagerBase::GetCommentaryChannels(std::string*, int, std::vector<std::string>& names, void*)
{
    const std::string path = GetUserDataPath(kFolderSetting) + kCommentaryServerFile;
    for (const int kind : kCommentaryChannelKinds) {
        const std::string section = kCommentarySectionStem + std::to_string(kind);
        std::vector<std::string> keys;
        IniGetKeyNames(section.c_str(), keys, path);
        for (const std::string& key : keys) {
            const std::string value = IniGetStringDef(section, key, "", path);
            const std::string name(plat::trimBlanks(std::string_view(value).substr(0, value.find(';'))));
            if (!name.empty()) names.push_back(name);
        }
    }
    return {};
}
