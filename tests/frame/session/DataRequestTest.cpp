// Sending request packets: the UI thread only, kind 1 outside multi-server mode, the relay text.
#include "frame/session/DataRequest.h"

#include "data/comm/CommDataManager.h"
#include "platform/ui/App.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

namespace datarequesttest_local {

void EnsureDataRequestApp()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "test_frame";
    static char* argv[] = {name, nullptr};
    if (!plat::App::instance())
        new plat::App(argc, argv);
}

struct Call {
    int length;
    std::uint32_t flags;
    int kind;
};

TEST(DataRequest, OnlyTheUiThreadSendsAndTheKindIsOneOutsideMultiServerMode)
{
    EnsureDataRequestApp();
    std::vector<Call> calls;
    SetDataRequestSenderForTests([&](const std::uint8_t*, int n, std::uint32_t flags, int kind) {
        calls.push_back({n, flags, kind});
        return n;
    });
    const std::uint8_t packet[20] = {};
    EXPECT_EQ(SendDataRequest(packet, 20, 1, 5), 20);
    SetMultiServerMode(true);
    EXPECT_EQ(SendDataRequest(packet, 20, 0x400, 5), 20);
    SetMultiServerMode(false);
    int fromWorker = -1;
    std::thread([&] { fromWorker = SendDataRequest(packet, 20, 0, 1); }).join();
    EXPECT_EQ(fromWorker, 0);
    EXPECT_EQ(SendDataRequest(nullptr, 20, 0, 1), 0);
    EXPECT_EQ(SendDataRequest(packet, 0, 0, 1), 0);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, 1);
    EXPECT_EQ(calls[0].flags, 1u);
    EXPECT_EQ(calls[1].kind, 5);
    SetDataRequestSenderForTests({});
    // Without a connection nothing goes out.
    EXPECT_EQ(SendDataRequest(packet, 20, 0, 1), 0);
    EXPECT_EQ(SendDataRequest(packet, 20, kSendLocalOnly, 1), 0);
}

TEST(DataRequest, TheRelayTextIsKeptForTheProcess)
{
    EXPECT_TRUE(GetRelayText().empty());
    SetRelayText("relay");
    EXPECT_EQ(GetRelayText(), "relay");
    SetRelayText("");
    EXPECT_TRUE(GetRelayText().empty());
}

TEST(DataRequest, MarketKindsAreEnabledByTheSiteSwitches)
{
    CommSiteInfo& site = CommSiteRecord();
    const CommSiteInfo saved = site;
    site.SetU8(CommSiteInfo::kKindSwitches + 4, 1);  // kind 5
    EXPECT_TRUE(IsMarketKindEnabled(5));
    EXPECT_FALSE(IsMarketKindEnabled(2));
    EXPECT_FALSE(IsMarketKindEnabled(0));
    EXPECT_FALSE(IsMarketKindEnabled(7));
    site = saved;
}

} // namespace datarequesttest_local
