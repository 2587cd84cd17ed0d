// A pushed account record (0x010C) reaches the caller's window twice: as the usual data event
// and as wParam 1035 with a copy of its own that the window owns.
#include "comm/core/KtCommunication.h"
#include "comm/core/SessionTestSupport.h"
#include "tools/common/StandInClock.h"
#include "tools/quoteserver/QuoteServer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace tesseltest;

// Keeps the copies handed over as 1035 and counts the data events of the record.
class RecordWindow : public plat::Window {
public:
    RecordWindow()
    {
        plat::CreateParams p;
        p.className = "AccountRecordWindow";
        p.style = plat::WS_POPUP;
        p.rect = plat::Rect{0, 0, 20, 20};
        create(p);
        message = plat::registerMessage(kCommDataMessageName);
    }
    plat::MsgId message = 0;
    std::vector<std::unique_ptr<CommPushedPacket>> copies;
    bool lParamWasTheCopy = false;
    int dataEvents = 0;
    bool connected = false;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg != message) return plat::Window::onMessage(msg, w, l);
        if (w == plat::WParam(kCommNoticeAccountRecord)) {
            lParamWasTheCopy = l == reinterpret_cast<plat::LParam>(payload<CommPushedPacket>());
            if (auto copy = takePayload<CommPushedPacket>()) copies.push_back(std::move(copy));
            return 0;
        }
        if (w != 0 || !l) return 0;
        const auto* record = reinterpret_cast<const CommEventRecord*>(l);
        if (record->event == kCommEventConnected) connected = true;
        if (record->event == kCommEventData && record->word4 == 4 && record->data && record->received >= 2 &&
            CommGetU16(record->data) == kCommTypeAccountRecord)
            ++dataEvents;
        return 1;
    }
};

TEST(AccountRecord, TheStandInsCoinDetailComesAsItsOwnCopy)
{
    // The spendings are dated back from the stand-in's market date (a Monday after New Year's Day).
    ASSERT_TRUE(standin::SetClock("2027-01-04 02:00"));
    struct ClockReset {
        ~ClockReset() { standin::Clock() = {}; }
    } reset;
    quoteserver::Options options;
    options.coinDetail = true;
    quoteserver::Server server(options);
    ASSERT_TRUE(server.Start());
    RecordWindow window;
    CKtCommunication comm;
    CommConnectInfo block = MakeBlock("127.0.0.1", server.Port());
    const std::uint32_t flags = kCommFlagOwnLogin | kCommFlagInflate;
    block.SetU16(CommConnectInfo::kFlags, std::uint16_t(flags));
    block.SetU16(CommConnectInfo::kFlagsHigh + 2, std::uint16_t(flags >> 16));
    block.SetU32(CommConnectInfo::kWindow, window.id());
    block.SetRawText(CommConnectInfo::kUser, CommConnectInfo::kUserWidth, "demo");
    block.SetRawText(CommConnectInfo::kPassword, CommConnectInfo::kPasswordWidth, "demo");
    ASSERT_EQ(comm.Connect(&block, 0, nullptr, nullptr, 0), 1);
    ASSERT_TRUE(PumpUntil([&] { return !window.copies.empty() && window.dataEvents > 0; }));
    EXPECT_TRUE(window.connected);
    EXPECT_TRUE(window.lParamWasTheCopy);
    ASSERT_EQ(window.copies.size(), 1u);
    const std::vector<std::uint8_t>& bytes = window.copies[0]->bytes;
    // The packet itself, without the reader's terminating zeros.
    ASSERT_EQ(bytes.size(), 152u + 2 * 304u);
    EXPECT_EQ(CommGetU16(bytes.data()), kCommTypeAccountRecord);
    EXPECT_EQ(CommGetI32(bytes.data() + 4), 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 16)), "demo");
    EXPECT_EQ(CommGetI32(bytes.data() + 148), 2);
    EXPECT_EQ(CommGetI32(bytes.data() + 152 + 200), 20261220);
    EXPECT_EQ(CommGetI32(bytes.data() + 152 + 304 + 200), 20270103);
    comm.Disconnect(CommHandleWord(block));
    PumpUntil([] { return false; }, 50);
}

} // namespace
