// The price ladder: how trades split into the two sides, the selection keys and clicks, the
// labels and bars it draws and the requests it builds.
#include "chart/right/DrawSpread.h"

#include <QImage>
#include <cstring>

#include <gtest/gtest.h>

#include "app/KtControlApp.h"
#include "chart/PainterTestSupport.h"
#include "chart/intraday/IntradayTestSupport.h"
#include "chart/objects/ChartObjectsTestSupport.h"
#include "chart/objects/KtRequest.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "data/comm/MarketInitQueue.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Messages.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "tools/quoteserver/QuoteServer.h"
#include "tools/quoteserver/TickAnswers.h"

namespace PriceLadderTest_local {

class CountingView : public charttest::RecordingView {
public:
    void RequestPageData() override { ++pageRequests; }
    int pageRequests = 0;
};

StockTick Trade(std::int32_t price, std::uint32_t cumulative, std::int32_t bid, std::int32_t ask)
{
    StockTick t;
    t.price = price;
    t.volume = cumulative;
    t.bid = bid;
    t.ask = ask;
    return t;
}

class PriceLadder : public ::testing::Test {
protected:
    void SetUp() override
    {
        paintertest::Settings();
        app.SetProfileFile(box.dir() + "Brannock.ini");
        const auto packet = quoteserver::MarketInitAnswer(5, false);
        MarketInitStages staged = StageMarketInitPacket(packet.data(), int(packet.size()));
        ASSERT_TRUE(staged.walkedAll);
        ApplyMarketInitStages(staged);
        std::vector<StockUserInfo*> all;
        CollectAllStocks(&all, 0x1000);
        for (StockUserInfo* s : all)
            if (s && s->key.market == 0x1101)
                share = s;
        ASSERT_TRUE(share);
        view.SetStockManager(&manager);
        ladder.SetView(&view);
        ladder.AddStyle(CDrawSpread::kFramePane);
        ladder.SetStockInfo(share);
        ladder.GetStock()->preClose = 10000;
    }

    void Apply(std::vector<StockTick> ticks, std::uint16_t type = 0x0601)
    {
        ladder.ApplyTicks({int(ticks.size()), type, ticks.data()}, &view, 0);
    }

    void Place(int w = 300, int h = 400)
    {
        plat::Rect r{0, 0, w, h};
        ladder.SetRect(&r, &view);
    }

    const PriceVolumeEntry& Level(int i) { return *ladder.GetLevels()[std::size_t(i)]; }

    instrtest::Sandbox box;
    CKtControlApp app;
    CKtBaseMainFrame manager;
    CountingView view;
    StockUserInfo* share = nullptr;
    CDrawSpread ladder{plat::Rect{}, plat::Rect{60, 30, 30, 40}};
};

TEST_F(PriceLadder, TradesSplitBetweenTheSidesByTheirPrice)
{
    struct Case {
        const char* what;
        StockTick tick;
        std::int32_t bid, ask;
    };
    const Case cases[] = {
        {"half-way, 7 gives 3 each", Trade(10010, 7, 10000, 10020), 3, 3},
        {"half-way, 1 gives two zeros", Trade(10010, 1, 10000, 10020), 0, 0},
        {"at the bid", Trade(10000, 5, 10000, 10020), 5, 0},
        {"at the ask", Trade(10020, 5, 10000, 10020), 0, 5},
        {"nearer the ask", Trade(10015, 5, 10000, 10020), 0, 5},
        {"nearer the bid", Trade(10004, 5, 10000, 10020), 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Apply({c.tick});
        ASSERT_EQ(ladder.GetLevels().size(), 1u);
        EXPECT_EQ(Level(0).bidVolume, c.bid);
        EXPECT_EQ(Level(0).askVolume, c.ask);
    }

    // Levels stay sorted high to low; a volume that did not grow only moves the last volume;
    // a zero cumulative volume is skipped.
    Apply({Trade(10010, 100, 10000, 10020), Trade(10030, 300, 10030, 10040), Trade(9990, 250, 9980, 9990),
           Trade(9970, 0, 9960, 9970), Trade(10030, 400, 10030, 10040)});
    ASSERT_EQ(ladder.GetLevels().size(), 2u);
    EXPECT_EQ(Level(0).price, 10030);
    EXPECT_EQ(Level(0).bidVolume, 350);
    EXPECT_EQ(Level(1).price, 10010);
    EXPECT_EQ(Level(1).askVolume, 50);
    EXPECT_EQ(ladder.GetLastVolume(), 400u);
    EXPECT_EQ(ladder.GetCentrePrice(), 10000);
    EXPECT_EQ(ladder.GetMaxVolume(), 350);

    // A push adds to the levels of the day.
    Apply({Trade(9990, 450, 9990, 10000)}, kReplyQuotePush);
    ASSERT_EQ(ladder.GetLevels().size(), 3u);
    EXPECT_EQ(Level(2).bidVolume, 50);

    // Without a view, so without a stock-list provider, nothing changes.
    std::vector<StockTick> more{Trade(9000, 900, 9000, 9010)};
    ladder.ApplyTicks({1, kReplyQuotePush, more.data()}, nullptr, 0);
    EXPECT_EQ(ladder.GetLevels().size(), 3u);
}

TEST_F(PriceLadder, SelectionByKeysAndClicks)
{
    Place();
    QImage image = paintertest::BlackImage(300, 400);
    plat::Dc dc{image};

    // One level: neither the arrows nor a click show the cursor.
    Apply({Trade(10010, 100, 10000, 10020)});
    ladder.Draw(&dc, nullptr);
    EXPECT_EQ(ladder.OnToolKey(plat::VK_UP, 1, 0, &view), 1);
    EXPECT_FALSE(ladder.IsCursorShown());
    const plat::Rect grid = ladder.GetGridRect();
    ladder.HitTest(150, grid.bottom - 2, &view, 1, 0);
    EXPECT_FALSE(ladder.IsCursorShown());

    Apply({Trade(10050, 100, 10000, 10050), Trade(10000, 200, 10000, 10050), Trade(9950, 300, 9950, 10000)});
    ladder.Draw(&dc, nullptr);
    ASSERT_EQ(ladder.GetLastIndex(), 2);
    EXPECT_EQ(ladder.OnToolKey(plat::VK_END, 1, 0, &view), 0);  // hidden: not used
    EXPECT_EQ(ladder.OnToolKey(plat::VK_UP, 1, 0, &view), 1);
    EXPECT_TRUE(ladder.IsCursorShown());
    EXPECT_EQ(ladder.GetSelected(), 2);  // the lowest price
    ladder.OnToolKey(plat::VK_HOME, 1, 0, &view);
    EXPECT_EQ(ladder.GetSelected(), 0);
    ladder.OnToolKey(plat::VK_UP, 1, 0, &view);
    EXPECT_EQ(ladder.GetSelected(), 2);  // wraps to the last
    ladder.OnToolKey(plat::VK_DOWN, 1, 0, &view);
    EXPECT_EQ(ladder.GetSelected(), 0);
    ladder.OnToolKey(plat::VK_END, 1, 0, &view);
    EXPECT_EQ(ladder.GetSelected(), 2);
    EXPECT_EQ(ladder.OnToolKey(plat::VK_ESCAPE, 1, 0, &view), 1);
    EXPECT_FALSE(ladder.IsCursorShown());
    EXPECT_EQ(ladder.OnToolKey(plat::VK_ESCAPE, 1, 0, &view), 0);
    ladder.OnToolKey(plat::VK_DOWN, 1, 0, &view);
    EXPECT_EQ(ladder.GetSelected(), 0);  // the highest price
    ladder.OnToolKey(plat::VK_ESCAPE, 1, 0, &view);

    // The wheel: one notch up is one Up press.
    EXPECT_TRUE(ladder.OnMouseWheel(0, 120, 100, 100));
    EXPECT_EQ(ladder.GetSelected(), 2);
    EXPECT_FALSE(ladder.OnMouseWheel(0, 120, 1000, 1000));
    ladder.OnToolKey(plat::VK_ESCAPE, 1, 0, &view);

    // A click above the highest level selects nothing; below the lowest, the lowest.
    ladder.HitTest(150, grid.top + 1, &view, 1, 0);
    EXPECT_FALSE(ladder.IsCursorShown());
    ladder.HitTest(150, grid.bottom - 1, &view, 1, 0);
    EXPECT_TRUE(ladder.IsCursorShown());
    EXPECT_EQ(ladder.GetSelected(), 2);
    EXPECT_EQ(ladder.PointToLevel(grid.top + 1), -1);
}

TEST(PriceLadderLabels, PricesAtTheUnitAndDecimals)
{
    EXPECT_EQ(CDrawSpread::PriceLabel(12345, 1000, 3), "12.345");
    EXPECT_EQ(CDrawSpread::PriceLabel(12345, 1000, 2), "12.34");
    EXPECT_EQ(CDrawSpread::PriceLabel(12005, 1000, 3), "12.005");
    EXPECT_EQ(CDrawSpread::PriceLabel(1500, 1000, 1), "1.5");
    EXPECT_EQ(CDrawSpread::PriceLabel(1500, 1000, 0), "1");
    for (auto [height, thickness] : {std::pair{100, 1}, {300, 2}, {500, 3}, {700, 5}, {900, 7}, {1400, 10}})
        EXPECT_EQ(CDrawSpread::PickBarThickness(height), thickness) << height;
}

TEST_F(PriceLadder, GridEvenRowsAndBarsOnTheirRows)
{
    // 330 - 70 = 260 pixels: 14 rows of 18; 278 pixels: 15 rows become 16.
    Place(300, 348);
    Apply({Trade(10050, 100, 10000, 10050), Trade(9950, 300, 9950, 10000)});
    QImage image = paintertest::BlackImage(300, 348);
    plat::Dc dc{image};
    ladder.Draw(&dc, nullptr);
    EXPECT_EQ(ladder.GetRowLines().size() - 1, 16u);
    EXPECT_EQ((ladder.GetColumnLines().size() - 1) % 2, 0u);
    image.save(QString::fromStdString(std::string(ORVEX_BINARY_DIR) + "/tests/right-price-ladder.png"));

    const plat::Rect grid = ladder.GetGridRect();
    const int centreX = ladder.GetColumnLines()[(ladder.GetColumnLines().size()) / 2];
    const auto& bars = ladder.GetBarPositions();
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_LT(bars[0], bars[1]);  // higher price higher up
    const auto at = [&](int x, int y) { return plat::fromPixel(image.pixel(x, y)); };
    // Ask bar of 10050 left of the centre in the rise colour, bid bar of 9950 right in the fall colour.
    const auto entry = [](const char* name) { return GetPublicData()->FindColorEntry(name)->crColor; };
    EXPECT_EQ(at(centreX - 6, bars[0]), entry("上涨"));
    EXPECT_EQ(at(centreX + 6, bars[1]), entry("下跌"));
    EXPECT_NE(at(centreX + 6, bars[0]), entry("下跌"));
    EXPECT_GT(bars[1], grid.top);
    EXPECT_LT(bars[1], grid.bottom);

    // Painting only the grid (no price labels) still stands the bars on their rows.
    const std::vector<int> before = bars;
    QImage part = paintertest::BlackImage(300, 348);
    plat::Dc dc2{part};
    const plat::Rect area{grid.left + 1, 0, 300, 348};
    ladder.Draw(&dc2, &area);
    EXPECT_EQ(ladder.GetBarPositions(), before);
    EXPECT_FALSE(ladder.GetRowPrices().empty());
    EXPECT_GT(ladder.GetRowPrices().back(), 10000);
}

TEST_F(PriceLadder, RequestsLiveAndHistory)
{
    int length = 0;
    StockUserInfo* asked = nullptr;
    std::uint8_t* p = ladder.GetRequestData(&asked, 7, &length, 0, 0, nullptr, nullptr);
    ASSERT_TRUE(p);
    ASSERT_EQ(length, 28);
    std::vector<std::uint8_t> b(p, p + length);
    EXPECT_EQ(charttest::U16At(b, 0), 0x0601);
    EXPECT_EQ(b[2], 7);
    EXPECT_EQ(charttest::U16At(b, 16), 1);
    EXPECT_EQ(charttest::U16At(b, 20), share->key.market);
    EXPECT_EQ(std::memcmp(&b[22], share->key.code, 6), 0);
    EXPECT_EQ(asked, ladder.GetStock());
    EXPECT_EQ(view.pageRequests, 1);

    Apply({Trade(10010, 100, 10000, 10020)});
    ladder.AddStyle(CDrawSpread::kStyleHistory);
    p = ladder.GetRequestData(&asked, 8, &length, 0, 0, nullptr, nullptr);
    ASSERT_EQ(length, 44);
    b.assign(p, p + length);
    EXPECT_TRUE(ladder.GetLevels().empty());
    EXPECT_EQ(charttest::U16At(b, 0), 0x0604);
    EXPECT_EQ(charttest::U16At(b, 16), 3);
    EXPECT_EQ(charttest::U16At(b, 28), 0xFFFF);
    EXPECT_EQ(charttest::U16At(b, 30), 0);
    EXPECT_EQ(view.pageRequests, 1);
}

TEST_F(PriceLadder, AnswersAndPushes)
{
    const std::uint8_t serial = NextRequestSerial(0);
    // A day's tick answer with a count past the bytes: only whole ticks are read.
    std::vector<std::uint8_t> answer(20 + 2 * StockTick::kSize, 0);
    intradaytest::Put16(answer, 0, 0x0601);
    answer[2] = serial;
    intradaytest::Put32(answer, 4, ladder.GetHandle());
    share->key.toBytes(&answer[8]);
    intradaytest::Put32(answer, 16, 50);
    for (int i = 0; i < 2; ++i) {
        const std::size_t at = 20 + std::size_t(i) * StockTick::kSize;
        intradaytest::Put32(answer, at + 4, std::uint32_t(10000 + 10 * i));
        intradaytest::Put32(answer, at + 8, std::uint32_t(100 * (i + 1)));
        intradaytest::Put32(answer, at + 12, 10000);
        intradaytest::Put32(answer, at + 16, 10010);
    }
    CommEventRecord e;
    e.word4 = 4;
    e.total = e.received = std::int32_t(answer.size());
    e.data = answer.data();
    ladder.OnReceiveData(&e, &view);
    ASSERT_EQ(ladder.GetLevels().size(), 2u);
    EXPECT_EQ(Level(0).askVolume, 100);
    EXPECT_EQ(Level(1).bidVolume, 100);

    // In history style the day's answer is not taken.
    ladder.AddStyle(CDrawSpread::kStyleHistory);
    intradaytest::Put32(answer, 20 + 8, 999);
    ladder.OnReceiveData(&e, &view);
    EXPECT_EQ(Level(1).bidVolume, 100);
}

TEST_F(PriceLadder, HongKongTicksAddTheirOwnVolumeAndQuotePushesAreIgnored)
{
    ladder.GetStock()->key.market = 0x2101;
    Apply({Trade(10010, 300, 10010, 10020), Trade(10010, 200, 10010, 10020)});
    ASSERT_EQ(ladder.GetLevels().size(), 1u);
    EXPECT_EQ(Level(0).bidVolume, 500) << "each tick's volume, not a growth";

    // A quote push (0x0A01) for the instrument changes nothing.
    std::vector<std::uint8_t> push(20 + 8 + 24 + 112, 0);
    intradaytest::Put16(push, 0, 0x0A01);
    intradaytest::Put32(push, 16, 1);
    ladder.GetStock()->key.toBytes(&push[20]);
    intradaytest::Put32(push, 20 + 32 + 12, 10050);
    intradaytest::Put32(push, 20 + 32 + 16, 9000);
    CommEventRecord e;
    e.word4 = 4;
    e.total = e.received = std::int32_t(push.size());
    e.data = push.data();
    ladder.OnReceiveData(&e, &view);
    EXPECT_EQ(ladder.GetLevels().size(), 1u);

    // The same push for a Shanghai instrument is one trade.
    ladder.GetStock()->key.market = 0x1101;
    ladder.GetStock()->key.toBytes(&push[20]);
    ladder.OnReceiveData(&e, &view);
    EXPECT_EQ(ladder.GetLevels().size(), 2u);
}

TEST_F(PriceLadder, TheStandInAnswersTheDaysTrades)
{
    int length = 0;
    std::uint8_t* p = ladder.GetRequestData(nullptr, NextRequestSerial(0), &length, 0, 0, nullptr, nullptr);
    const std::vector<std::uint8_t> request(p, p + length);
    constexpr int kClockMinute = 30;
    std::vector<std::uint8_t> answer = quoteserver::DayTradesAnswer(request, 7, kClockMinute);
    ASSERT_GE(answer.size(), 20u);
    const std::uint32_t count = charttest::U32At(answer, 16);
    ASSERT_EQ(answer.size(), 20 + 24 * std::size_t(count));
    ASSERT_GT(count, 0u);
    intradaytest::Put32(answer, 4, ladder.GetHandle());
    CommEventRecord e;
    e.word4 = 4;
    e.total = e.received = std::int32_t(answer.size());
    e.data = answer.data();
    ladder.OnReceiveData(&e, &view);
    ASSERT_FALSE(ladder.GetLevels().empty());
    EXPECT_EQ(ladder.GetLastVolume(), charttest::U32At(answer, 20 + 24 * (count - 1) + 8));
    for (std::size_t i = 1; i < ladder.GetLevels().size(); ++i)
        EXPECT_GT(Level(int(i) - 1).price, Level(int(i)).price);
    EXPECT_TRUE(quoteserver::DayTradesAnswer(std::vector<std::uint8_t>(request.begin(), request.begin() + 27), 7).empty());
    std::vector<std::uint8_t> other = request;
    other[0] = 0x03;
    EXPECT_TRUE(quoteserver::DayTradesAnswer(other, 7).empty());
}

} // namespace PriceLadderTest_local
