#include "quote/tree/TreeQuotePage.h"

#include "common/FolderBuilder.h"

std::string TreeQuotePage::TabFilePath() { return GetUserDataPath(kFolderSetting) + treepage::kTabFile; }
std::string TreeQuotePage::MultiFilePath() { return GetUserDataPath(kFolderSetting) + treepage::kMultiFile; }
