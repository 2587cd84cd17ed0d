// Setting/F10.cfg of the demo run: the instruments' F10 texts from the stand-in web service of
// scripts/run (127.0.0.1:8933), at the paths its seeded texts answer; and Setting/Style_HTML.dat,
// the look of the research-report page; and the block of the floating quote cards, two shares
// and a currency pair of the stand-in; Setting/InfoTree.ini, the online stock profile of the same
// service and its bulletins. An existing file is left as it is.
#include "common/blocks/BlockFiles.h"
#include "common/instruments/CodeInfo.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"

#include <string>
#include <utility>
#include <vector>

bool WriteInfoDemoConfig(const std::string& programFolder);

namespace {

// One template per tag, each ended by [END]; the rows alternate their class.
constexpr const char* kResearchPageTemplates =
    "[HTML_BODY]<html><head><meta charset=\"utf-8\"><title>@@@TITLE@@@</title><style>"
    "body{background:#000;color:#d4d47f;font-size:14px}th{color:#0f0;text-align:left}"
    ".lb5{background:#101010}.lb6{background:#202020}a{color:#ff0}</style></head>"
    "<body><h3>@@@TITLE@@@</h3>@@@CODE@@@</body></html>[END]\r\n"
    "[BODY_TABLE]<table cellspacing=\"0\" cellpadding=\"4\">@@@CODE@@@</table>[END]\r\n"
    "[TABLE_TR]<tr>@@@CODE@@@</tr>[END]\r\n"
    "[TABLE_TITLETD]<th>@@@CODE@@@</th>[END]\r\n"
    "[TABLE_CODETD]<td class=\"@@@CLASS@@@\">@@@CODE@@@</td>[END]\r\n"
    "[TABLE_HREFTD]<td class=\"@@@CLASS@@@\"><a href=\"@@@HREFADDRESS@@@\">@@@CODE@@@</a></td>[END]\r\n";

bool WriteResearchTemplates(const std::string& folder)
{
    const std::string file = folder + "/Style_HTML.dat";
    return plat::fileExists(file) || plat::writeFileAtomic(file, kResearchPageTemplates);
}

constexpr const char* kFloatBoardBlockFile = "/Block/悬浮看盘板块.blk";

bool WriteFloatBoardBlock(const std::string& programFolder)
{
    const std::string file = programFolder + kFloatBoardBlockFile;
    if (plat::fileExists(file)) return true;
    plat::makeDirs(plat::folderOf(file));
    const std::vector<CodeInfo> entries = {CodeInfo(0x1101, "600000"), CodeInfo(0x1101, "600001"),
                                           CodeInfo(0x8101, "EURUSD")};
    return plat::writeFileAtomic(file, BlockImageOf(entries));
}

// The online stock profile of 网上F10: the stand-in web service's F10 text of the page's
// instrument ("%s" is its code), shown in the program's stock profile page; and the six fixed
// information items the quick numbers 71-76 open, the same service's bulletins.
bool WriteOnlineProfileTree(const std::string& folder)
{
    const std::string file = folder + "/InfoTree.ini";
    if (plat::fileExists(file)) return true;
    return plat::profile::replaceSection("网上个股资料", {{"公司概况", "http://127.0.0.1:8933/ZS/%s.txt;url"}}, file) &&
           plat::profile::replaceSection("资讯信息",
                                         {{"上证信息", "http://127.0.0.1:8933/XX/sh.txt;url"},
                                          {"深证信息", "http://127.0.0.1:8933/XX/sz.txt;url"},
                                          {"券商信息1", "http://127.0.0.1:8933/XX/qs1.txt;url"},
                                          {"券商信息2", "http://127.0.0.1:8933/XX/qs2.txt;url"},
                                          {"财经信息", "http://127.0.0.1:8933/XX/cj.txt;url"},
                                          {"紧急公告", "http://127.0.0.1:8933/XX/jj.txt;url"}},
                                         file);
}

} // namespace

bool WriteInfoDemoConfig(const std::string& programFolder)
{
    const std::string folder = programFolder + "/Setting";
    plat::makeDirs(folder);
    if (!WriteResearchTemplates(folder) || !WriteFloatBoardBlock(programFolder) || !WriteOnlineProfileTree(folder))
        return false;
    const std::string file = folder + "/F10.cfg";
    if (plat::fileExists(file)) return true;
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
