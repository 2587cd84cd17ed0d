#include "view/views/ReportTabPaths.h"

#include "common/FolderBuilder.h"

std::string GetReportTabUsrIniPath() { return GetUserDataPath(kFolderSetting) + "ReportTabUsr.ini"; }
std::string GetReportTabIniPath() { return GetUserDataPath(kFolderSetting) + "ReportTab.ini"; }
