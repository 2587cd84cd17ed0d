// The tick page of a share against the stand-in quote server on loopback, through the built
// communication library, while the stand-in's market clock runs: the list fills from the
// tick answer and grows with the pushed trades.
#include "tests/frame/session/StandInLoopback.h"
#include "tests/frame/GridChildFrameFixture.h"
#include "tests/quote/detail/DetailTestSupport.h"

#include "chart/objects/RequestBatch.h"
#include "data/comm/CommDataWindow.h"
#include "data/comm/RequestHeader.h"
#include "quote/detail/GridTrendDetail.h"

#if defined(ORVEX_TESSEL_LIB)

using namespace detailtest;

namespace {

constexpr std::uint32_t kTickPageSeed = 1;

class TickPageStandIn : public gridtabletest::ChildFrameFixture {
protected:
    void SetUp() override
    {
        gridtabletest::ChildFrameFixture::SetUp();
        savedSite = CommSiteRecord();
        loopbacktest::UseBuiltCommLibrary(box.dir() + "built/");
        loopbacktest::InstallStandInMarkets(kTickPageSeed);
    }
    void TearDown() override
    {
        table.destroy();
        loopbacktest::CloseStandInSession();
        CommSiteRecord() = savedSite;
        if (!writtenIni.empty())
            std::filesystem::remove(writtenIni);
        ClearAllBourses();
        gridtabletest::ChildFrameFixture::TearDown();
    }

    CGridTrendDetail table;
    CommSiteInfo savedSite;
    std::string writtenIni;
};

TEST_F(TickPageStandIn, TheTicksOfAShareFillFromTheAnswerAndGrowWithThePushes)
{
    quoteserver::Options options;
    options.seed = kTickPageSeed;
    // Ten o'clock, a market minute a second: every push is a new trade.
    options.marketTime = 1000;
    options.minuteMs = 1000;
    quoteserver::Server server(options);
    ASSERT_TRUE(server.Start());
    loopbacktest::WriteStandInServer(server.Port(), &writtenIni);

    loopbacktest::AnswerNotify notify([this](const CommEventRecord& answer) { table.OnAnswerPacket(&answer); });
    commtest::CommDataWindow window{notify, "TickPageStandInFrame"};
    ASSERT_TRUE(loopbacktest::ConnectStandIn(window.id(), notify)) << "no connection to the stand-in";

    const RequestInfo record = Record(97, 0x1101, "600000");
    table.SetRequestInfo(&record);
    ASSERT_TRUE(table.Create(plat::Rect{0, 0, 400, 600}, &host, 1101));
    GridTableInfo info;
    info.flags = kTableColumns;
    table.SetupTable(&info);
    ASSERT_NE(table.GetCurrentStock(), nullptr);
    // The detail page's round: the table's request, with the page's code registered for pushes.
    const std::uint8_t serial = NextRequestSerial(1);
    std::vector<KtRequestBuffer> buffers;
    std::vector<std::uint16_t> lengths;
    std::uint16_t length = 0;
    auto request = table.BuildRequest(&length, serial, 0, nullptr, &buffers, &lengths);
    ASSERT_TRUE(request);
    buffers.insert(buffers.begin(), KtRequestBuffer(request.get(), request.get() + length));
    lengths.insert(lengths.begin(), length);
    SendBatchedRequests(serial, buffers, lengths, {table.GetCurrentStock()->key}, kBatchSendNow);

    // The day until the clock's minute: four trades a minute since the open.
    ASSERT_TRUE(loopbacktest::PumpUntil([&] { return !table.GetTicks().empty(); })) << "no tick answer";
    const std::size_t answered = table.GetTicks().size();
    EXPECT_GE(answered, 4u);
    EXPECT_GT(table.GetRowCount(), table.GetFixedRowCount());
    ASSERT_TRUE(loopbacktest::PumpUntil([&] { return table.GetTicks().size() >= answered + 2; }, 8000))
        << "the list stays at " << table.GetTicks().size();
    // Pushed trades follow the answered ones in time.
    const auto& ticks = table.GetTicks();
    EXPECT_GE(ticks.back()->minuteIndex, ticks[answered - 1]->minuteIndex);
    server.Stop();
}

}  // namespace

#endif
