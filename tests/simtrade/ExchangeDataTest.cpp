// The client's data record loaded from its own folder, and its request log.
#include "simtrade/ExchangeData.h"

#include "platform/base/Path.h"
#include "platform/base/Time.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

struct ClientFolder {
    ClientFolder()
    {
        dir = (std::filesystem::temp_directory_path() / ("orvex-simtrade-" + std::to_string(::getpid()))).string() + "/";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir + "Setting");
        plat::setProgramDirForTests(dir);
    }
    ~ClientFolder()
    {
        plat::setProgramDirForTests("");
        std::filesystem::remove_all(dir);
    }
    std::string dir;
};

} // namespace

TEST(ExchangeData, LoadsTheServerInUseAndFallsBackToTheFirst)
{
    ClientFolder folder;
    std::ofstream(folder.dir + "Setting/Config.ini")
        << "[ServerInfo0]\nAddrType=1\nOrderAddress=o0\nInfoAddress=i0\n"
           "[ServerInfo1]\nAddrType=2\nOrderAddress=o1\nInfoAddress=i1\nOrderPort=9000\nInfoPort=9001\n"
           "[Default]\nServerID=1\n[CodeList]\nEURUSD=EURUSD,欧元美元,0.0010\n[Error]\n12=余额不足\n";
    ExchangeData data;
    LoadExchangeData(data, folder.dir);
    EXPECT_EQ(data.configFile, folder.dir + "Setting/Config.ini");
    EXPECT_EQ(data.resourceMarker, folder.dir + "Res/Main/back.png");
    EXPECT_EQ(data.addrType, 2);
    EXPECT_EQ(data.orderHost, "o1");
    EXPECT_EQ(data.infoPort, 9001);
    ASSERT_NE(data.FindCode("EURUSD"), nullptr);
    EXPECT_EQ(data.FindCode("GBPUSD"), nullptr);
    EXPECT_EQ(data.ErrorText(12), "余额不足");
    EXPECT_EQ(data.ErrorText(13), "");

    std::ofstream(folder.dir + "Setting/Config.ini") << "[ServerInfo0]\nAddrType=0\nOrderAddress=o0\n[Default]\nServerID=7\n";
    LoadExchangeData(data, folder.dir);
    EXPECT_EQ(data.serverIndex, 0);
    EXPECT_EQ(data.orderHost, "o0");
    EXPECT_EQ(data.orderPort, kExchangeOrderPort);

    // The request log goes to Log/<day>/OrderInfo.txt.
    data.writeLog("Response_Finished: login=");
    bool found = false;
    for (const auto& day : std::filesystem::directory_iterator(folder.dir + "Log")) {
        std::ifstream in(day.path() / "OrderInfo.txt");
        std::string line;
        std::getline(in, line);
        found = line.find("\tResponse_Finished: login=") != std::string::npos;
    }
    EXPECT_TRUE(found);

    // No settings file: no server, no login host, the window still has its paths.
    std::filesystem::remove(folder.dir + "Setting/Config.ini");
    LoadExchangeData(data, folder.dir);
    EXPECT_TRUE(data.servers.empty());
    EXPECT_EQ(data.CurrentServer(), nullptr);
    EXPECT_TRUE(data.orderHost.empty());
    EXPECT_TRUE(data.instruments.empty());
}
