// Setting/F10.cfg of the demo run: the instruments' F10 texts from the stand-in web service of
// scripts/run (127.0.0.1:8933), at the paths its seeded texts answer. An existing file is left
// as it is.
#include "platform/base/Path.h"
#include "platform/base/Profile.h"

#include <string>
#include <utility>
#include <vector>

bool WriteInfoDemoConfig(const std::string& programFolder);

bool WriteInfoDemoConfig(const std::string& programFolder)
{
    const std::string folder = programFolder + "/Setting";
    const std::string file = folder + "/F10.cfg";
    if (plat::fileExists(file)) return true;
    plat::makeDirs(folder);
    const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> sections = {
        {"IP", {{"ip", "127.0.0.1:8933"}}},
        {"parth1", {{"国际指数", "ZS"}, {"期货", "QH"}, {"外汇", "WH"}, {"外盘", "WP"}}},
        {"parth2",
         {{"上海市场", "SHFE"}, {"大连市场", "DCE"}, {"郑州市场", "CZCE"}, {"股指期货", "CFFEX"},
          {"国债期货", "CFFEX"}, {"直盘", "ZP"}, {"交叉盘", "JXP"}, {"伦敦金属交易所", "LME"}}},
    };
    for (const auto& [section, entries] : sections)
        if (!plat::profile::replaceSection(section, entries, file)) return false;
    return true;
}
