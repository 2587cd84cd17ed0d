// The intraday page of a page view fills its day from the stand-in quote server on loopback,
// through the built communication library and the data manager's session road, and draws it.
#include "chart/intraday/CutStockTrend.h"
#include "tests/frame/session/StandInLoopback.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/KtControlApp.h"
#include "chart/PainterTestSupport.h"
#include "chart/intraday/CutSHSZIndex.h"
#include "chart/intraday/DrawTStockTrend.h"
#include "chart/objects/ChartObjectsTestSupport.h"
#include "chart/objects/KtRequest.h"
#include "common/settings/KtConfigBase.h"
#include "data/comm/ApiCommunication.h"
#include "data/comm/CommDataManager.h"
#include "data/comm/CommDataWindow.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "common/comm/DataAnswer.h"
#include "data/comm/MarketInitQueue.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/system/Protect.h"
#include "platform/ui/App.h"
#include "platform/ui/Window.h"
#include "tools/quoteserver/IntradayAnswers.h"
#include "tools/quoteserver/QuoteServer.h"
#include "view/ViewCutPage.h"

#if defined(ORVEX_TESSEL_LIB)

namespace stocktrendstandintest_local {

constexpr std::uint32_t kSeed = 1;

using loopbacktest::PumpUntil;

// Hands the answers of the quote connections to the page view, as the child frame does.
struct PageViewNotify : loopbacktest::AnswerNotify {
    explicit PageViewNotify(CViewCutPage& view)
        : loopbacktest::AnswerNotify([this, &view](const CommEventRecord& answer) {
              ++dataEvents;
              CommEventRecord copy = answer;
              view.OnAcceptData(0, &copy);
          })
    {
    }
    int dataEvents = 0;
};

// The frame lists the page's code for the push registrations.
class PageCodesFrame : public CKtBaseMainFrame {
public:
    int BuildPageCodes(std::vector<StockUserInfo*>* codes, int, PagePacketList*, std::vector<std::uint16_t>*) override
    {
        if (codes && stock)
            codes->push_back(stock);
        return stock ? 1 : 0;
    }
    StockUserInfo* stock = nullptr;
};

// The page view of a session, its data-event hand-off and the frame window of its connection.
struct PageSession {
    CViewCutPage pageView;
    PageViewNotify notify{pageView};
    commtest::CommDataWindow window{notify, "IntradayStandInFrame"};
};

class StockTrendStandIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        paintertest::Settings();
        savedSite = CommSiteRecord();
        const auto base = std::filesystem::temp_directory_path() / ("orvex-trend-" + std::to_string(::getpid()));
        std::filesystem::remove_all(base);
        std::filesystem::create_directories(base / "Setting");
        dir = base.string() + "/";
        plat::setProgramDirForTests(dir);
        plat::setProtectKeyDir(dir + "key");
        app.SetProfileFile(dir + "Setting/Brannock.ini");
        loopbacktest::UseBuiltCommLibrary(dir + "built/");
        // The market tables as the session installs them from the stand-in's answer.
        loopbacktest::InstallStandInMarkets(kSeed);
    }
    void TearDown() override
    {
        loopbacktest::CloseStandInSession();
        // The process-wide site record and settings file go back to what the other tests saw.
        CommSiteRecord() = savedSite;
        if (!writtenIni.empty())
            std::filesystem::remove(writtenIni);
        ClearAllBourses();
        plat::setProtectKeyDir("");
        plat::setProgramDirForTests("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The settings path is the process's first one; an earlier test may have fixed it.
    void WriteStandIn(std::uint16_t port) { loopbacktest::WriteStandInServer(port, &writtenIni); }

    // Connects the session's window to the stand-in; false (with a failure) when it cannot.
    bool Connect(PageSession& session)
    {
        if (!loopbacktest::ConnectStandIn(session.window.id(), session.notify)) {
            ADD_FAILURE() << "no connection to the stand-in";
            return false;
        }
        return true;
    }

    // Connects the session's window to the stand-in and opens the page of 600000 in its view,
    // laid out and asking its data; null (with a failure) when a step fails.
    CCutStockTrend* OpenTrendPage(PageSession& session, PageCodesFrame* pushFrame = nullptr)
    {
        formula::FormulaParamInfo code;
        code.market = 0x1101;
        std::memcpy(code.code, "600000", 6);
        code.second = kTrendSubNone;
        session.pageView.SetCurrentCode(&code);
        if (!Connect(session))
            return nullptr;
        const CodeInfo key(0x1101, "600000");
        StockUserInfo* stock = FindStockInfo(&key);
        if (pushFrame)
            pushFrame->stock = stock;
        if (!stock || !session.pageView.MakePane().StockTrend(stock)) {
            ADD_FAILURE() << "no page of 600000";
            return nullptr;
        }
        auto* page = dynamic_cast<CCutStockTrend*>(session.pageView.GetCurrentPane());
        if (!page) {
            ADD_FAILURE() << "the pane is no intraday page";
            return nullptr;
        }
        const plat::Rect area{0, 0, 480, 300};
        page->SetPageRect(&area, &session.pageView, 0);
        page->AskData();
        return page;
    }

    std::string dir;
    std::string writtenIni;
    CommSiteInfo savedSite;
    CKtControlApp app;
    CKtBaseMainFrame frame;
};

TEST_F(StockTrendStandIn, APageGetsItsDayThroughOneCombinedRequestAndDrawsIt)
{
    quoteserver::Options options;
    options.seed = kSeed;
    quoteserver::Server server(options);
    ASSERT_TRUE(server.Start());
    WriteStandIn(server.Port());

    PageSession session;
    CViewCutPage& pageView = session.pageView;
    PageViewNotify& notify = session.notify;
    CCutStockTrend* page = OpenTrendPage(session);
    ASSERT_NE(page, nullptr);
    const quoteserver::SeededDay day = quoteserver::IntradayDay(0x1101, "600000", kSeed);
    ASSERT_EQ(day.minutes.size(), 240u);
    const bool filled = PumpUntil([&] { return page->GetFilled() == 240; });
    if (!filled) {
        for (const quoteserver::Seen& seen : server.Received())
            std::fprintf(stderr, "seen %04x %zu\n", unsigned(charttest::U16At(seen.payload, 0)), seen.payload.size());
        std::fprintf(stderr, "events %d page objects %zu visible %d\n", notify.dataEvents,
                     pageView.GetDrawObjectList()->size(), int(page->IsVisible()));
    }
    ASSERT_TRUE(filled) << page->GetFilled();

    // One combined request carried the page's requests.
    int combined = 0;
    for (const quoteserver::Seen& seen : server.Received())
        if (seen.payload.size() >= 2 && charttest::U16At(seen.payload, 0) == 0x8FFE) {
            bool trend = false;
            const int n = charttest::U16At(seen.payload, 16);
            std::size_t at = 18 + 2 * std::size_t(n);
            for (int i = 0; i < n; ++i) {
                const std::size_t len = charttest::U16At(seen.payload, 18 + 2 * std::size_t(i));
                if (at + 2 <= seen.payload.size() && charttest::U16At(seen.payload, at) == 0x0E06)
                    trend = true;
                at += len;
            }
            combined += trend;
        }
    EXPECT_EQ(combined, 1);

    // The day equals what the stand-in prints for the code.
    std::istringstream printed(quoteserver::PrintDay("600000", kSeed));
    std::string line;
    int minute = 0;
    while (std::getline(printed, line)) {
        int index = 0, price = 0, volume = 0, average = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%d\t%d\t%d\t%d", &index, &price, &volume, &average), 4);
        ASSERT_LT(index, page->GetFilled());
        EXPECT_EQ(page->Minutes()[std::size_t(index)].price, price) << index;
        EXPECT_EQ(page->Volumes()[std::size_t(index)], volume) << index;
        EXPECT_EQ(page->AvgPrices()[std::size_t(index)], average) << index;
        ++minute;
    }
    EXPECT_EQ(minute, 240);

    // Rendered off screen: the price line's colour at minute 30, the average line's at its average.
    QImage image = paintertest::BlackImage(480, 300);
    plat::Dc dc{image};
    page->Draw(&dc, nullptr);
    CDrawTStockTrend* trend = page->GetTrendFigure();
    const plat::Point pricePoint = trend->PointOf(30, page->Minutes()[30].price);
    // The average line where the price line passes well away from it (drawn over it, the price
    // line would hide it): the day, and so the place, follows the stand-in's clock.
    int apart = -1;
    for (int m = 10; m < 230 && apart < 0; ++m) {
        bool clear = true;
        for (int k = m - 1; k <= m + 1; ++k)
            clear = clear && std::abs(trend->PointOf(k, page->Minutes()[std::size_t(k)].price).y -
                                      trend->PointOf(m, page->AvgPrices()[std::size_t(m)]).y) > 3;
        if (clear) apart = m;
    }
    ASSERT_GE(apart, 0) << "the price line never leaves the average";
    const plat::Point averagePoint = trend->PointOf(apart, page->AvgPrices()[std::size_t(apart)]);
    ASSERT_GE(pricePoint.x, 0);
    const auto colourAt = [&](plat::Point p) { return plat::fromPixel(image.pixel(p.x, p.y)); };
    const auto qrgb = [](plat::Color c) { return c; };
    const plat::Color priceColour = GetPublicData()->FindColorEntry("分时图, 价格线")->crColor;
    const plat::Color averageColour = GetPublicData()->FindColorEntry("均线")->crColor;
    if (pricePoint.y != trend->PointOf(30, page->AvgPrices()[30]).y) {
        EXPECT_EQ(colourAt(pricePoint), qrgb(priceColour)) << pricePoint.x << "," << pricePoint.y;
    }
    EXPECT_EQ(colourAt(averagePoint), qrgb(averageColour)) << averagePoint.x << "," << averagePoint.y;
    server.Stop();
}

TEST_F(StockTrendStandIn, ARunningPageFollowsThePushesAndOpensTheNextMinute)
{
    PageCodesFrame pushFrame;
    quoteserver::Options options;
    options.seed = kSeed;
    options.marketTime = 1000;  // minute 30 of the day
    options.minuteMs = 1000;
    quoteserver::Server server(options);
    ASSERT_TRUE(server.Start());
    WriteStandIn(server.Port());

    PageSession session;
    CCutStockTrend* page = OpenTrendPage(session, &pushFrame);
    ASSERT_NE(page, nullptr);
    // The day up to the clock's minute.
    ASSERT_TRUE(PumpUntil([&] { return page->GetFilled() >= 31; })) << page->GetFilled();
    const int first = page->GetFilled();
    EXPECT_LE(first, 32);
    const quoteserver::SeededDay day = quoteserver::IntradayDay(0x1101, "600000", kSeed);

    // The running minute follows the quote pushes: a minute the pushes opened closes, once the
    // next one opens, at the price and with the volume the day's history gives it (no jump between
    // them). (It once had to stand at its close from its first push.)
    ASSERT_TRUE(PumpUntil([&] { return page->GetFilled() > first + 1; }, 6000))
        << "no minute opened after " << first;
    const int opened = first;
    ASSERT_LT(opened, int(day.minutes.size()));
    EXPECT_EQ(page->Minutes()[std::size_t(opened)].price, day.minutes[std::size_t(opened)].price) << opened;
    EXPECT_EQ(page->Volumes()[std::size_t(opened)], day.minutes[std::size_t(opened)].volume) << opened;
    server.Stop();
}

// The Shanghai/Shenzhen index page asks both index days in one round, fills them and its titles
// follow the running pushes of the market clock.
TEST_F(StockTrendStandIn, TheShanghaiShenzhenPageFillsBothDaysAndFollowsThePushes)
{
    quoteserver::Options options;
    options.seed = kSeed;
    options.marketTime = 1000;  // minute 30 of the day
    options.minuteMs = 1000;
    quoteserver::Server server(options);
    ASSERT_TRUE(server.Start());
    WriteStandIn(server.Port());

    PageSession session;
    ASSERT_TRUE(Connect(session));
    ASSERT_TRUE(session.pageView.MakePane().ShSzIndex(nullptr));
    auto* page = dynamic_cast<CCutSHSZIndex*>(session.pageView.GetCurrentPane());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->IsActive()) << "the stand-in lists 1A0001 and 2A01";
    const plat::Rect area{0, 0, 480, 300};
    page->SetPageRect(&area, &session.pageView, 0);
    page->AskData();
    ASSERT_TRUE(PumpUntil([&] { return page->Series(0).count >= 31 && page->Series(1).count >= 31; }))
        << page->Series(0).count << " " << page->Series(1).count;
    const quoteserver::SeededDay days[2] = {quoteserver::IntradayDay(0x1100, "1A0001", kSeed),
                                            quoteserver::IntradayDay(0x1200, "2A01  ", kSeed)};
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(page->Series(k).minutes[10].value, days[k].minutes[10].price) << k;

    // The running pushes open each index's next minutes and close them at the prices of the
    // day's history (a minute's close is there once the next one opens).
    const int firstCounts[2] = {page->Series(0).count, page->Series(1).count};
    const auto pushed = [&](int k) {
        const IndexMinuteSeries& s = page->Series(k);
        const int closed = s.count - 2;
        if (s.count <= firstCounts[k] + 1 || closed >= int(days[k].minutes.size()))
            return false;
        return s.minutes[std::size_t(closed)].value == days[k].minutes[std::size_t(closed)].price;
    };
    ASSERT_TRUE(PumpUntil([&] { return pushed(0) && pushed(1); }, 4000))
        << page->Series(0).count << " " << page->Series(1).count;
    QImage image = paintertest::BlackImage(480, 300);
    plat::Dc dc{image};
    page->Draw(&dc, nullptr);
    for (int k = 0; k < 2; ++k) {
        const IndexMinuteSeries& s = page->Series(k);
        ASSERT_EQ(page->LastTitleItems(k).size(), 3u) << k;
        EXPECT_DOUBLE_EQ(page->LastTitleItems(k)[1].dValue, s.minutes[std::size_t(s.count - 1)].value / 1000.0) << k;
    }
    server.Stop();
}

// The stand-in's index days: the lead, ADL, long/short and buying/selling records of a day.
TEST(StandInIndexAnswers, TheIndexDaysCarryTheirRecords)
{
    std::vector<std::uint8_t> request(28, 0);
    request[16] = 1;
    const CodeInfo code(0x1100, "1A0001");
    code.toBytes(request.data() + 8);
    code.toBytes(request.data() + 20);
    const quoteserver::SeededDay day = quoteserver::IntradayDay(0x1100, "1A0001", kSeed);
    ASSERT_EQ(day.minutes.size(), 240u);
    for (const auto& [type, size] : std::vector<std::pair<std::uint16_t, std::size_t>>{
             {0x0702, 16}, {0x0704, 12}, {0x0705, 16}, {0x0706, 16}}) {
        request[0] = std::uint8_t(type);
        request[1] = std::uint8_t(type >> 8);
        const std::vector<std::uint8_t> answer = quoteserver::IntradayAnswer(request, kSeed);
        ASSERT_EQ(answer.size(), 100 + size * 240) << std::hex << type;
        EXPECT_EQ(charttest::U16At(answer, 0), type);
        EXPECT_EQ(charttest::U16At(answer, 96), 240);
        std::int32_t value = 0;
        std::memcpy(&value, answer.data() + 100 + size * 5, 4);
        EXPECT_EQ(value, day.minutes[5].price) << std::hex << type;
    }
    const auto push = quoteserver::RunningQuotePush({std::vector<std::uint8_t>(request.begin() + 8, request.begin() + 16)},
                                                    kSeed, 3, 0, 0);
    ASSERT_EQ(push.size(), 20u + 32 + 80) << "an index item carries the 80-byte body";
    std::int32_t rising = 0;
    std::memcpy(&rising, push.data() + 52 + 44, 2);
    EXPECT_GT(rising, 0) << "the rising count at body byte 44";
}

} // namespace stocktrendstandintest_local

#endif
