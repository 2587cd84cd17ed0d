// Writes Setting/Communication.ini of a program folder for the demo run: the stock server
// switched on and connected at start, user "demo", the stand-in quote server on 127.0.0.1:7709.
// FilterMenu.cfg is left alone: without a page named there the terminal starts on its quote
// report of Shanghai A shares. Without a status strip file, the strip shows the Shanghai and
// Shenzhen indices.
#include "common/settings/CommSettingsRecords.h"
#include "common/settings/IniFile.h"
#include "common/settings/KtConfigBase.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/base/Archive.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

namespace {

constexpr const char* kDemoServerName = "行情-本地演示";
constexpr const char* kDemoUser = "demo";
// The stand-in's own default account (its --password); nothing real is behind it.
constexpr const char* kDemoPassword = "demo";
constexpr const char* kDemoAddress = "127.0.0.1";
constexpr std::uint16_t kDemoPort = 7709;
constexpr std::int32_t kStockLoginType = 0x0102;
// The status strip file: four header words, the page period, then 6 pages of 4 slots.
constexpr const char* kStripFolder = "/UserDefineIndex";
constexpr const char* kStripFile = "/UserDefineIndex.dat";
constexpr int kStripPages = 6;
constexpr int kStripSlots = 4;
constexpr std::int32_t kStripHeaderWord1 = 1;
constexpr std::int32_t kStripPeriodMs = 5000;
struct DemoStripEntry {
    std::uint16_t market;
    const char* code;
};
constexpr DemoStripEntry kDemoStrip[] = {{0x1100, "000001"}, {0x1200, "399001"}};

// Writes the strip file when the folder has none; false when it cannot be written.
bool WriteDemoStrip(const std::string& programFolder)
{
    const std::string folder = programFolder + kStripFolder;
    const std::string file = folder + kStripFile;
    if (plat::fileExists(file)) return true;
    plat::makeDirs(folder);
    plat::Archive ar;
    ar.writeI32(0);
    ar.writeI32(kStripHeaderWord1);
    ar.writeI32(0);
    ar.writeI32(0);
    ar.writeI32(kStripPeriodMs);
    for (int page = 0; page < kStripPages; ++page)
        for (int slot = 0; slot < kStripSlots; ++slot) {
            StockUserInfo entry;
            if (page == 0 && slot < int(std::size(kDemoStrip)))
                entry.key = CodeInfo(kDemoStrip[slot].market, kDemoStrip[slot].code);
            entry.Serialize(ar.writer());
        }
    return ar.saveToFile(file);
}

} // namespace

bool WriteExchangeDemoConfig(const std::string& programFolder);  // ExchangeDemoConfig.cpp
bool WriteInfoDemoConfig(const std::string& programFolder);      // InfoDemoConfig.cpp
bool WriteCommentaryDemoConfig(const std::string& programFolder); // CommentaryDemoConfig.cpp
bool WriteOrderDemoConfig(const std::string& programFolder);      // OrderDemoConfig.cpp

int main(int argc, char** argv)
{
    // A port other than the demo's is for checks that run beside another stand-in.
    const long port = argc == 3 ? std::strtol(argv[2], nullptr, 10) : kDemoPort;
    if ((argc != 2 && argc != 3) || port < 1 || port > 65535) {
        std::fprintf(stderr, "usage: democonfig <program folder> [port]\n");
        return 2;
    }
    if (!WriteDemoStrip(argv[1])) {
        std::fprintf(stderr, "democonfig: cannot write the status strip file\n");
        return 1;
    }
    if (!WriteExchangeDemoConfig(argv[1])) {
        std::fprintf(stderr, "democonfig: cannot write Exchange/Setting/Config.ini\n");
        return 1;
    }
    if (!WriteInfoDemoConfig(argv[1])) {
        std::fprintf(stderr, "democonfig: cannot write Setting/F10.cfg, Setting/Style_HTML.dat or the floating quote block\n");
        return 1;
    }
    if (!WriteCommentaryDemoConfig(argv[1])) {
        std::fprintf(stderr, "democonfig: cannot write Setting/serversetting.ini\n");
        return 1;
    }
    if (!WriteOrderDemoConfig(argv[1])) {
        std::fprintf(stderr, "democonfig: cannot write the order program of Setting/Brannock.ini\n");
        return 1;
    }
    const std::string folder = std::string(argv[1]) + "/Setting";
    plat::makeDirs(folder);
    const std::string file = folder + "/Communication.ini";
    if (plat::fileExists(file)) return 0;
    // The research window asks the web stand-in of the demo run (scripts/run starts it on 8933).
    const std::string profile = folder + "/Brannock.ini";
    if (IniGetStringDef("SETURL", "URL", "", profile).empty() &&
        !(IniWriteString("SETURL", "URL", "http://127.0.0.1:8933", profile) &&
          IniWriteString("SETURL", "CodeUrl", "/yjbg/list?codes=[CODES]&topcount=[TOPCOUNT]", profile) &&
          IniWriteString("SETURL", "FileUrl", "/yjbg/file?wj=[WJ]", profile))) {
        std::fprintf(stderr, "democonfig: cannot write %s\n", profile.c_str());
        return 1;
    }

    CKtConfigBase config;
    CommSiteInfo site;
    site.Reset();
    site.SetRawText(0, CommSiteInfo::kServerNameWidth, plat::toGbk(kDemoServerName));
    site.bytes[CommSiteInfo::kAutoConnect] = 1;
    site.bytes[CommSiteInfo::kKindSwitches] = 1;
    site.SetRawText(CommSiteInfo::kUser, CommSiteInfo::kUserWidth, kDemoUser);
    site.SetRawText(CommSiteInfo::kPassword, CommSiteInfo::kPasswordWidth, kDemoPassword);
    CommConnectInfo server;
    server.Reset();
    server.SetRawText(CommConnectInfo::kName, CommConnectInfo::kNameWidth, plat::toGbk(kDemoServerName));
    server.SetRawText(CommConnectInfo::kUser, CommConnectInfo::kUserWidth, kDemoUser);
    server.SetRawText(CommConnectInfo::kPassword, CommConnectInfo::kPasswordWidth, kDemoPassword);
    server.SetRawText(CommConnectInfo::kAddress, CommConnectInfo::kAddressWidth, kDemoAddress);
    server.SetU16(CommConnectInfo::kPort, std::uint16_t(port));
    server.SetI32(CommConnectInfo::kLoginType, kStockLoginType);
    if (!config.WriteSiteInfo(site, file) || !config.WriteServerInfo(kDemoServerName, server, file)) {
        std::fprintf(stderr, "democonfig: cannot write %s\n", file.c_str());
        return 1;
    }
    std::printf("%s\n", file.c_str());
    return 0;
}
