// The price alarm monitor against the stand-in quote server on loopback, through the built
// communication library: the frame's 0x2B asks for the alarm's quotes, the answer and the
// pushes fire it, a stopped monitor fires nothing and says so, and a start resumes it.
#include "tests/dialogs/trading/AlarmTestSupport.h"
#include "tests/frame/session/StandInLoopback.h"

#include "host/AnswerBus.h"
#include "host/Messages.h"
#include "data/comm/CommDataWindow.h"
#include "platform/ui/Messages.h"

#include <gtest/gtest.h>

#if defined(ORVEX_TESSEL_LIB)

namespace alarmstandin_test {

using namespace alarmtest;

constexpr std::uint32_t kAlarmSeed = 3;

class AlarmStandIn : public AlarmWindowTest {
protected:
    void SetUp() override
    {
        AlarmWindowTest::SetUp();
        loopbacktest::UseBuiltCommLibrary(dir.string() + "/built/");
        loopbacktest::InstallStandInMarkets(kAlarmSeed);
    }
    void TearDown() override
    {
        loopbacktest::CloseStandInSession();
        ClearAllBourses();
        AlarmWindowTest::TearDown();
    }
    // The seeded latest price of the code, as the server's quote list answers it.
    static std::int32_t SeededPrice(const CodeInfo& code)
    {
        std::vector<std::uint8_t> request(28, 0);
        request[0] = 0x01;
        request[1] = 0x02;
        request[16] = 1;
        code.toBytes(request.data() + 20);
        const std::vector<std::uint8_t> answer = quoteserver::QuoteListAnswer(request, kAlarmSeed);
        if (answer.size() < 20 + 32 + 16) return 0;
        std::int32_t price = 0;
        std::memcpy(&price, answer.data() + 20 + 32 + 12, 4);
        return price;
    }
    void Rearm() { list->Conditions()[0]->Copy().m_byStatus = HqAlarmStockPriData::kArmed; }
    int Ask(plat::WParam code) { return int(plat::sendMessage(list->id(), plat::registerMessage(kMsgCompileData), code, 0)); }
};

TEST_F(AlarmStandIn, ThePushesFireAnAlarmUnderTheSeededPriceUntilTheMonitorStops)
{
    quoteserver::Options options;
    options.seed = kAlarmSeed;
    quoteserver::Server server(options);
    ASSERT_TRUE(server.Start());
    std::string writtenIni;
    loopbacktest::WriteStandInServer(server.Port(), &writtenIni);

    const CodeInfo code(0x1101, "600000");
    const std::int32_t seeded = SeededPrice(code);
    ASSERT_GT(seeded, 100);
    // The pushes move the price by a few units either way: the bound stays under all of them.
    Arm(code, double(seeded - 20) / GetMarketPriceUnit(code.market), 0.0);
    ASSERT_NE(MakeList(), nullptr);

    std::vector<std::uint16_t> types;
    loopbacktest::AnswerNotify notify([&](const CommEventRecord& answer) {
        if (answer.received >= 2) types.push_back(std::uint16_t(answer.data[0] | answer.data[1] << 8));
        // What a frame publishes of every whole answer.
        host::Answers().Publish(host::ReadAnswer(answer, 0, false));
    });
    commtest::CommDataWindow window{notify, "AlarmStandInFrame"};
    ASSERT_TRUE(loopbacktest::ConnectStandIn(window.id(), notify)) << "no connection to the stand-in";

    // The frame's re-subscription: the alarm's codes as 0x0A03 with their 0x0201, combined.
    EXPECT_EQ(frame->OnCompileData(CDlgHQAlarmList::kFrameSubscribe, -1), 1);
    ASSERT_TRUE(loopbacktest::PumpUntil([&] { return !list->Triggered().empty(); }, 2000)) << "nothing fired";
    EXPECT_EQ(list->Triggered()[0]->m_strReason, "冲破上破价预警");
    const std::string name = list->List().getItemText(0, 1);
    EXPECT_FALSE(name.empty());
    EXPECT_NE(name, "___") << "the row names the instrument";

    // Armed again, the next push of the watched code fires it.
    Rearm();
    const std::size_t before = types.size();
    ASSERT_TRUE(loopbacktest::PumpUntil([&] { return list->Triggered().size() >= 2; }, 2500)) << "no push fired";
    EXPECT_NE(std::find(types.begin() + std::ptrdiff_t(before), types.end(), std::uint16_t(0x0A03)), types.end());

    // Stopped: nothing fires, and the monitor says it is off.
    EXPECT_EQ(Ask(CDlgHQAlarmList::kAlertsOff), 1);
    Rearm();
    const std::size_t stopped = list->Triggered().size();
    loopbacktest::PumpUntil([] { return false; }, 2200);
    EXPECT_EQ(list->Triggered().size(), stopped);
    EXPECT_EQ(Ask(CDlgHQAlarmList::kAlive), 0);
    EXPECT_FALSE(IsAlarmListAlive());

    // Started again: it fires on.
    EXPECT_EQ(Ask(CDlgHQAlarmList::kAlertsOn), 1);
    EXPECT_TRUE(IsAlarmListAlive());
    ASSERT_TRUE(loopbacktest::PumpUntil([&] { return list->Triggered().size() > stopped; }, 2500));
    server.Stop();
    if (!writtenIni.empty()) std::filesystem::remove(writtenIni);
}

} // namespace alarmstandin_test

#endif
