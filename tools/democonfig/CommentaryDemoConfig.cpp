// Setting/serversetting.ini of the demo run: the stand-in's commentary category (258, pushed to
// the stock login) named "实时解盘", as a quote server's login configuration names its providers,
// so that the notices are kept under that name and the 实时解盘 pages find them. An existing
// section is left as it is.
#include "platform/base/Path.h"
#include "platform/base/Profile.h"

#include <string>

bool WriteCommentaryDemoConfig(const std::string& programFolder);

bool WriteCommentaryDemoConfig(const std::string& programFolder)
{
    const std::string folder = programFolder + "/Setting";
    const std::string file = folder + "/serversetting.ini";
    const std::string section = "实时解盘-258";
    plat::makeDirs(folder);
    if (!plat::profile::sectionEntries(section, file).empty()) return true;
    return plat::profile::replaceSection(section, {{"258", "实时解盘"}}, file);
}
