// Loopback sessions with the stand-in quote server through the built communication library:
// the library bound from a folder of its own, the stand-in as the current server, the market
// tables from its answer, and a notify that hands each whole answer on.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/instruments/BourseRegistry.h"
#include "common/settings/KtConfigBase.h"
#include "data/comm/ApiCommunication.h"
#include "data/comm/CommDataManager.h"
#include "common/comm/DataAnswer.h"
#include "data/comm/MarketInitQueue.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/ui/App.h"
#include "tools/quoteserver/QuoteServer.h"

namespace loopbacktest {

// Runs the event loop until done or the time is up (the stand-in answers on real sockets).
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 10000)
{
    const std::uint64_t end = plat::tickCount() + std::uint64_t(timeoutMs);
    while (!done()) {
        if (plat::tickCount() > end)
            return false;
        plat::App::processEvents(10);
    }
    return true;
}

// Hands every whole answer of the quote connection to `deliver`, a combined answer part by part.
class AnswerNotify : public CCommDataNotify {
public:
    explicit AnswerNotify(std::function<void(const CommEventRecord&)> deliver) : deliver_(std::move(deliver)) {}
    plat::LParam OnQuoteEvent(plat::WParam, plat::LParam l) override
    {
        const auto* record = reinterpret_cast<const CommEventRecord*>(l);
        if (!record)
            return 0;
        if (record->event == kCommEventConnected)
            connected = true;
        if (record->event != kCommEventData || record->word4 != kEventSubKindWhole || !record->data)
            return 1;
        CommEventRecord whole = *record;
        std::vector<std::uint8_t> expanded;
        std::string error;
        const std::uint8_t* data = UnpackCompressedPacket(record->data, &whole, expanded, &error);
        if (!data)
            return 1;
        if (AnswerType(data, whole.received) != kAnswerCombined) {
            whole.data = data;
            deliver_(whole);
            return 1;
        }
        for (const auto& [part, length] : SplitCombinedAnswer(data, whole.received)) {
            CommEventRecord sub = whole;
            sub.data = part;
            sub.total = sub.received = length;
            deliver_(sub);
        }
        return 1;
    }
    bool connected = false;

private:
    std::function<void(const CommEventRecord&)> deliver_;
};

#if defined(ORVEX_TESSEL_LIB)
// Binds the built library, copied into folder with the browser library beside it.
inline void UseBuiltCommLibrary(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(ORVEX_TESSEL_LIB, folder + kCommLibraryName,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(ORVEX_PLAT_WEB_LIB, folder + std::filesystem::path(ORVEX_PLAT_WEB_LIB).filename().string(),
                               std::filesystem::copy_options::overwrite_existing);
    SetCommLibraryFolder(folder);
}
#endif

// The market tables as the session installs them from the stand-in's answer.
inline void InstallStandInMarkets(std::uint32_t seed)
{
    ClearAllBourses();
    const auto packet = quoteserver::MarketInitAnswer(seed, false);
    MarketInitStages staged = StageMarketInitPacket(packet.data(), int(packet.size()));
    ASSERT_TRUE(staged.walkedAll);
    ApplyMarketInitStages(staged);
}

// Names the stand-in on port as the current quote server, user "demo"; a settings file it had
// to make is named in writtenIni for the caller to remove.
inline void WriteStandInServer(std::uint16_t port, std::string* writtenIni)
{
    const std::string ini = CommIniPath();
    std::filesystem::create_directories(std::filesystem::path(ini).parent_path());
    if (!std::filesystem::exists(ini) && writtenIni)
        *writtenIni = ini;
    CKtConfigBase config;
    CommConnectInfo server;
    server.SetRawText(CommConnectInfo::kName, 128, plat::toGbk("行情主站1"));
    server.SetRawText(CommConnectInfo::kAddress, 128, "127.0.0.1");
    server.SetU16(CommConnectInfo::kPort, port);
    ASSERT_TRUE(config.WriteServerInfo("行情主站1", server, ini));
    CommSiteInfo site;
    site.SetU8(CommSiteInfo::kKindSwitches, 1);
    site.SetRawText(CommSiteInfo::kUser, CommSiteInfo::kUserWidth, "demo");
    site.SetRawText(CommSiteInfo::kPassword, CommSiteInfo::kPasswordWidth, "demo");
    ASSERT_TRUE(config.WriteSiteInfo(site, ini));
    ASSERT_TRUE(config.SetCurrentServer("行情主站1", 1, ini));
}

// Opens the quote connection of window (its messages reach notify) and waits until it stands.
inline bool ConnectStandIn(plat::WindowId window, const AnswerNotify& notify)
{
    CCommDataManager& manager = GetCommDataManager();
    // The process's manager may keep the connections of an earlier test's window.
    manager.CloseAllConnections();
    manager.owners.clear();
    manager.SetAutoTimerFlag(0);
    manager.OpenMarketConnections(window, 1, 0, 0, 0, 0, 0, 0);
    CommConnection* connection = manager.GetConnection(1);
    return connection && connection->Connect() == 1 && PumpUntil([&] { return notify.connected; });
}

// Closes the connections and unbinds the library.
inline void CloseStandInSession()
{
    GetCommDataManager().CloseAllConnections();
    GetCommDataManager().owners.clear();
    SetCommLibraryFolder({});
}

}  // namespace loopbacktest
