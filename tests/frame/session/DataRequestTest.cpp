// Sending request packets: the UI thread only, kind 1 outside multi-server mode, the relay text.
#include "frame/session/DataRequest.h"

#include "data/comm/CommDataManager.h"
#include "data/comm/RelayText.h"
#include "common/settings/PublicData.h"
#include "data/store/DiskCommandRecord.h"
#include "platform/system/Process.h"
#include "platform/ui/Ipc.h"
#include "platform/ui/Window.h"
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

struct StoreCall {
    std::uint16_t command;
    std::int32_t date;
    std::int32_t length;
    std::int32_t flag;
};

// The store's commands of each request: not carried, failed, or asked for with flag 1 or 8.
TEST(DataRequest, TheLocalStoreAnswersWhatNoConnectionCarries)
{
    EnsureDataRequestApp();
    std::vector<StoreCall> store;
    SetLocalStoreSenderForTests([&](const DiskCommandRecord& r) {
        store.push_back({r.command, r.date, r.length, r.flagOrLength});
        return 7;
    });
    CCommDataManager& manager = GetCommDataManager();
    manager.owners.push_back(std::make_unique<CommThreadData>(&manager, 0, 1, 0x0102));
    CommThreadData* owner = manager.owners.back().get();
    owner->connection = std::make_unique<CommConnection>();
    owner->connection->handle = 77;
    owner->servedMask = 0xFFFF;
    CPublicData* data = GetPublicData();
    OstSettingProperty* option = data ? data->LookupSetting(kOptionReadFromDisk) : nullptr;
    const std::string kept = option ? option->strValue : std::string();
    if (option) option->strValue = "0";
    const int optionValue = option ? 0 : 1;

    const std::uint8_t packet[20] = {};
    SetMultiServerMode(true);
    // Futures on the stock connection that serves them: its send fails here (no library), so
    // the store answers with the option's read flag.
    EXPECT_EQ(SendDataRequest(packet, 20, 0, 2), 7);
    // Only a futures connection may carry it: none, so the store reads its files.
    EXPECT_EQ(SendDataRequest(packet, 20, kSendOnlyIfServed, 2), 7);
    EXPECT_EQ(SendDataRequest(packet, 20, kSendLocalOnly, 2), 7);
    SetMultiServerMode(false);
    ASSERT_EQ(store.size(), 3u);
    EXPECT_EQ(store[0].command, kDiskAnswer);
    EXPECT_EQ(store[0].length, 20);
    EXPECT_EQ(store[0].flag, optionValue);
    EXPECT_EQ(store[1].flag, 1);
    EXPECT_EQ(store[2].flag, 1);

    // Answers: the always-kept ones go whatever the option says, others only while it is on.
    store.clear();
    std::uint8_t answer[24] = {};
    answer[0] = 0x0F;
    answer[1] = 0x0A;  // 0x0A0F
    EXPECT_EQ(StoreAnswerLocally(answer, 24, 24), 7);
    answer[0] = 0x01;
    answer[1] = 0x02;  // 0x0201
    EXPECT_EQ(StoreAnswerLocally(answer, 24, 24), option ? 0 : 7);
    if (option) option->strValue = "1";
    EXPECT_EQ(StoreAnswerLocally(answer, 24, 24), 7);
    ASSERT_GE(store.size(), 2u);
    EXPECT_EQ(store[0].command, kDiskInstall);
    EXPECT_EQ(store[0].length, 24);
    EXPECT_EQ(store[0].flag, 24);
    EXPECT_EQ(store[0].date, GetCommonTradeDate());

    if (option) option->strValue = kept;
    SetLocalStoreSenderForTests({});
    manager.owners.pop_back();
}

class RelayPeerProbe : public plat::Window {
public:
    std::intptr_t kind = 0;
    std::vector<std::uint8_t> bytes;

protected:
    bool onCopyData(std::uint64_t, const plat::CopyData& data) override
    {
        kind = data.kind;
        const auto* p = static_cast<const std::uint8_t*>(data.data);
        bytes.assign(p, p + data.size);
        return true;
    }
};

// In relay mode the peer program gets a copy of the request's bytes, never an address.
TEST(DataRequest, RelayModeHandsTheRequestBytesToThePeer)
{
    EnsureDataRequestApp();
    CCommDataManager& manager = GetCommDataManager();
    manager.owners.push_back(std::make_unique<CommThreadData>(&manager, 0, 1, 0x0102));
    manager.owners.back()->connection = std::make_unique<CommConnection>();
    manager.owners.back()->connection->handle = 78;
    manager.owners.back()->servedMask = 0xFFFF;
    RelayPeerProbe peer;
    plat::CreateParams p;
    p.style = plat::WS_POPUP;
    p.rect = plat::Rect{0, 0, 10, 10};
    ASSERT_TRUE(peer.create(p));
    std::uint8_t packet[20] = {};
    for (int i = 0; i < 20; ++i) packet[i] = std::uint8_t(i + 1);

    SetRelayMode(true);
    SetMultiServerMode(true);
    // Without a peer nothing goes out.
    EXPECT_EQ(SendDataRequest(packet, 20, 0, 2), 0);
    plat::RemoteWindow remote;
    remote.pid = plat::currentProcessId();
    remote.window = peer.id();
    SetRelayPeer(remote);
    EXPECT_EQ(SendDataRequest(packet, 20, 0, 2), 1);
    EXPECT_EQ(peer.kind, kRelayCopyDataKind);
    EXPECT_EQ(peer.bytes, std::vector<std::uint8_t>(packet, packet + 20));
    SetMultiServerMode(false);
    SetRelayMode(false);
    SetRelayPeer(plat::RemoteWindow{});
    peer.destroy();
    manager.owners.pop_back();
}

} // namespace datarequesttest_local
