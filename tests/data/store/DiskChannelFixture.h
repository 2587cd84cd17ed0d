// The local store tests' channel fixture: a connected window that keeps every data event.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/settings/CommSettingsRecords.h"
#include "data/StoreTestSupport.h"
#include "common/comm/CommLibraryAbi.h"
#include "data/files/KtTrendFile.h"
#include "data/store/DataManagerBase.h"
#include "data/store/DiskCommandRecord.h"
#include "data/store/KtDisk.h"
#include "data/store/KtDiskCommunication.h"
#include "data/store/PacketBytes.h"
#include "data/store/StoreSources.h"
#include "platform/ui/App.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"

namespace storetest {

struct SeenEvent {
    int32_t size = 0;
    int32_t handle = 0;
    int32_t event = 0;
    int32_t subKind = 0;
    int32_t total = 0;
    int32_t received = 0;
    const uint8_t* data = nullptr;
    std::vector<uint8_t> bytes;
};

// The connecting window: keeps a copy of every data event it receives.
class AnswerWindow : public plat::Window {
public:
    std::vector<SeenEvent> events;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam, plat::LParam l) override
    {
        if (msg != plat::registerMessage(kCommDataMessageName))
            return 0;
        const auto* e = reinterpret_cast<const CommEventRecord*>(l);
        SeenEvent seen{e->size, e->handle, e->event, e->word4, e->total, e->received, e->data, {}};
        seen.bytes.assign(e->data, e->data + e->total);
        events.push_back(std::move(seen));
        return 1;
    }
};

// A request header with a type and a count, then the body.
inline std::vector<uint8_t> Request(uint16_t type, int16_t count, const std::vector<uint8_t>& body = {})
{
    std::vector<uint8_t> r(kRequestHeadSize, 0);
    pkt::Put<uint16_t>(r.data(), 0, type);
    pkt::Put<int32_t>(r.data(), 4, 0x1234);
    pkt::Put<int16_t>(r.data(), 16, count);
    r.insert(r.end(), body.begin(), body.end());
    return r;
}

inline std::vector<uint8_t> CodeBytes(uint16_t market, const char* text)
{
    std::vector<uint8_t> b(8);
    CodeInfo(market, text).toBytes(b.data());
    return b;
}

class DiskChannelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { storetest::EnsureTestApp(); }

    void SetUp() override
    {
        ASSERT_TRUE(window.create({}));
        CommConnectInfo block;
        block.SetU32(CommConnectInfo::kWindow, window.id());
        ASSERT_EQ(channel.Connect(&block), 1);
        handle = block.U32(CommConnectInfo::kHandleOut);
        ASSERT_NE(handle, 0u);
    }
    void TearDown() override { channel.Release(handle); }

    int Ask(const std::vector<uint8_t>& request, int flag = 1, int length = -1)
    {
        DiskCommandRecord rec;
        rec.command = kDiskAnswer;
        rec.data = request.data();
        rec.length = length < 0 ? int(request.size()) : length;
        rec.flagOrLength = flag;
        return channel.SendData(handle, &rec, 4);
    }
    void Install(const std::vector<uint8_t>& answer, int lengthAgain = -1)
    {
        DiskCommandRecord rec;
        rec.command = kDiskInstall;
        rec.data = answer.data();
        rec.length = int(answer.size());
        rec.flagOrLength = lengthAgain < 0 ? int(answer.size()) : lengthAgain;
        channel.SendData(handle, &rec, 4);
    }
    std::string Error()
    {
        char text[64] = {};
        return channel.GetLastError(text, sizeof text) ? std::string(text) : std::string();
    }
    // A market table of Shanghai with the codes and its cache file ready.
    CKtTrendFile* ReadyTable(const std::vector<std::string>& codes)
    {
        CKtBourseInfo* table = MakeTable(0x1100, codes);
        EXPECT_TRUE(PrepareTrendFile(table, false));
        return ReadyTrendFileOf(CodeInfo(0x1100, codes.front()));
    }

    StoreSandbox box;
    AnswerWindow window;
    CKtDiskCommunication channel;
    uint32_t handle = 0;
};

} // namespace storetest
