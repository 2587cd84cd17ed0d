// What the operator windows' tests share: the block dialogs' program folder and markets, the
// stand-in quote server as the configured site through the built communication library, and
// fake connection events.
#pragma once

#include "common/FolderBuilder.h"
#include "common/comm/CommLibraryAbi.h"
#include "data/comm/CommDataManager.h"
#include "data/store/DataFolders.h"
#include "tests/dialogs/blocks/BlockTestSupport.h"
#include "tests/frame/session/StandInLoopback.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/TestSupport.h"
#include "tools/quoteserver/QuoteServer.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace operatortest {

inline plat::MsgId CommDataMessage() { return plat::registerMessage("OST Comm Data"); }

// An event record as the library sends it, from no connection the window knows.
inline CommEventRecord Event(int code)
{
    CommEventRecord e;
    e.event = code;
    e.kind = 1;
    e.handle = 0x7FFF0000;
    return e;
}

// Runs the loop until done, at most ms of real time.
inline bool Pump(const std::function<bool()>& done, int ms = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        plat::App::processEvents(10);
    }
    return true;
}

// A quote server entry of kind 1 that logs in as the stand-in's user.
inline void WriteServerRecord(const std::string& name, std::uint16_t port, const std::string& ini)
{
    CKtConfigBase config;
    CommConnectInfo server;
    server.SetRawText(CommConnectInfo::kName, 128, plat::toGbk(name));
    server.SetRawText(CommConnectInfo::kAddress, 128, "127.0.0.1");
    server.SetU16(CommConnectInfo::kPort, port);
    server.SetRawText(CommConnectInfo::kUser, CommConnectInfo::kUserWidth, "demo");
    server.SetRawText(CommConnectInfo::kPassword, CommConnectInfo::kPasswordWidth, "demo");
    config.WriteServerInfo(name, server, ini);
}

class OperatorTest : public blocktest::BlockDialogTest {
protected:
    void SetUp() override
    {
        BlockDialogTest::SetUp();
        // The data roots below this test's program folder, not the current directory.
        ResetDataFoldersForTests();
        InitDataFolders();
        savedSite = CommSiteRecord();
        plat::setNetworkAvailableForTests(true);
#if defined(ORVEX_TESSEL_LIB)
        // The windows open connections of their own: without the library the program ends.
        loopbacktest::UseBuiltCommLibrary((dir / "built").string() + "/");
#endif
    }
    void TearDown() override
    {
        plat::test::useSimulatedTimers(false);
        GetCommDataManager().CloseAllConnections();
        GetCommDataManager().owners.clear();
        plat::App::processEvents(0);
        server.reset();
        CommSiteRecord() = savedSite;
        if (!writtenIni.empty()) std::filesystem::remove(writtenIni);
        SetCommLibraryFolder({});
        plat::setNetworkAvailableForTests(std::nullopt);
        ResetDataFoldersForTests();
        BlockDialogTest::TearDown();
    }
#if defined(ORVEX_TESSEL_LIB)
    // The stand-in as the current quote server of kind 1, bound through the built library.
    bool StartStandIn(quoteserver::Options options = {})
    {
        server = std::make_unique<quoteserver::Server>(std::move(options));
        if (!server->Start()) return false;
        loopbacktest::WriteStandInServer(server->Port(), &writtenIni);
        WriteServerRecord("行情主站1", server->Port(), CommIniPath());
        // The library reads the site of this program folder's settings, which the program's
        // path (made once in the process) may not name.
        const std::string own = GetUserDataPath(kFolderSetting) + "Communication.ini";
        if (own != CommIniPath()) {
            std::filesystem::copy_file(CommIniPath(), own, std::filesystem::copy_options::overwrite_existing);
        }
        return true;
    }
#endif
    // The packets the stand-in took of a type.
    std::vector<std::vector<std::uint8_t>> Seen(std::uint16_t type) const
    {
        std::vector<std::vector<std::uint8_t>> out;
        if (!server) return out;
        for (const quoteserver::Seen& s : server->Received())
            if (s.payload.size() >= 2 && (s.payload[0] | s.payload[1] << 8) == type) out.push_back(s.payload);
        return out;
    }
    std::unique_ptr<quoteserver::Server> server;
    CommSiteInfo savedSite;
    std::string writtenIni;
};

}  // namespace operatortest
