// Exchange/Setting/Config.ini of the demo run: one server, the stand-in order and information
// servers of scripts/run, a few instruments and the stand-in's demo account, so the order-entry
// bar shows the client logged in. The order server is talked to over https with a certificate
// made here for the loopback (the stand-in is started with it, scripts/run). An existing file is
// left as it is.
#include "common/comm/ExchangeConfig.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "tools/common/StandInCertificate.h"

#include <string>
#include <utility>
#include <vector>

bool WriteExchangeDemoConfig(const std::string& programFolder);

namespace {
constexpr const char* kDemoCertFile = "OrderServer.pem";
constexpr const char* kDemoKeyFile = "OrderServer.key";
}  // namespace

bool WriteExchangeDemoConfig(const std::string& programFolder)
{
    const std::string file = ExchangeConfigPathOfMainProgram(programFolder);
    if (plat::fileExists(file)) return true;
    plat::makeDirs(plat::folderOf(file));
    const std::string account = "13900000000";  // the stand-ins' demo account
    const std::string password = ProtectStoredPassword("demo123");
    if (password.empty()) return false;
    // The stand-in's certificate and key beside the file: the client trusts that certificate.
    const std::string setting = plat::withSlash(plat::folderOf(file));
    if (!standin::MakeLoopbackCertificate(setting + kDemoCertFile, setting + kDemoKeyFile)) return false;
    const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> sections = {
        {"ServerInfo0",
         {{"AddrType", "1"}, {"Name", "模拟-本地演示"}, {"OrderAddress", "https://127.0.0.1"},
          {"InfoAddress", "https://127.0.0.1"}, {"CertFile", kDemoCertFile},
          {"OrderPort", std::to_string(kExchangeOrderPort)}, {"InfoPort", std::to_string(kExchangeInfoPort)},
          {"Mobile", account}, {"NickName", account}, {"PellamAccount", password}, {"CodeNumber", "4"}}},
        {"Default", {{"ServerID", "0"}}},
        {"CodeList",
         {{"EURUSD", "EURUSD,欧元美元,0.0010"}, {"GBPUSD", "GBPUSD,英镑美元,0.0010"},
          {"USDJPY", "USDJPY,美元日元,0.100"}, {"XAUUSD", "XAUUSD,伦敦金,1.00"}}},
        {"valid", {{"0", "4"}, {"1", "4"}, {"2", "3"}, {"3", "2"}}},
        // The texts of the stand-in's refusals.
        {"Error",
         {{"-1", "未登录或登录已过期"}, {"12", "可用保证金不足"}, {"-1001", "账号或密码错误"},
          {"-1002", "旧密码错误"}, {"-1003", "订单不存在或已处理"}}},
    };
    for (const auto& [section, entries] : sections)
        if (!plat::profile::replaceSection(section, entries, file)) return false;
    return plat::restrictToOwner(file);
}
