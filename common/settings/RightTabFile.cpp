#include "common/settings/RightTabFile.h"

#include "common/FolderBuilder.h"

#include <cstdio>

std::string RightTabFileKey(int pageFlag, std::int32_t marketKind)
{
    char key[32];
    std::snprintf(key, sizeof key, "%d-%x", pageFlag, unsigned(marketKind) & 0xFFFFu);
    return key;
}

std::string GetRightTabFilePath() { return GetUserDataPath(kFolderSetting) + "RightTabFile.cfg"; }
