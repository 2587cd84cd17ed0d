// The order program of the demo run in the application profile: the simulated-trading client
// beside the terminal, so that 交易委托 (F12) starts it as a broker's program would start. An
// order program the user set is left as it is.
#include "platform/base/Path.h"
#include "platform/base/Profile.h"

#include <string>

bool WriteOrderDemoConfig(const std::string& programFolder);

bool WriteOrderDemoConfig(const std::string& programFolder)
{
    const std::string folder = programFolder + "/Setting";
    const std::string file = folder + "/Brannock.ini";
    const std::string section = "外部委托设置";
    plat::makeDirs(folder);
    if (!plat::profile::sectionEntries(section, file).empty()) return true;
    return plat::profile::replaceSection(section, {{"模拟交易", "模拟交易;xiadan;Exchange/exchange"}}, file);
}
