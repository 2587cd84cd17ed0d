#include "common/settings/FilterMenuPath.h"

#include "common/FolderBuilder.h"

namespace {

constexpr const char* kFilterMenuFile = "FilterMenu.cfg";

} // namespace

std::string GetFilterMenuCfgPath() { return GetUserDataPath(kFolderSetting) + kFilterMenuFile; }
