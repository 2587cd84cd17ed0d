// The large-font quote panel: its request, the answers and pushes it takes, and its change
// sentence in pixels.
#include "chart/figures/XKtDrawRTable.h"

#include <QImage>
#include <cstring>

#include <gtest/gtest.h>

#include "app/KtControlApp.h"
#include "chart/PainterTestSupport.h"
#include "chart/objects/KtRequest.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/StockUserInfo.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "data/comm/MarketInitQueue.h"
#include "platform/paint/Dc.h"
#include "common/instruments/RealTimeRecordSize.h"
#include "tools/quoteserver/QuoteServer.h"

namespace XKtDrawRTableTest_local {

constexpr std::uint32_t kSeed = 9;

class QuotePanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        paintertest::Settings();
        app.SetProfileFile(box.dir() + "Brannock.ini");
        const auto packet = quoteserver::MarketInitAnswer(kSeed, false);
        MarketInitStages staged = StageMarketInitPacket(packet.data(), int(packet.size()));
        ASSERT_TRUE(staged.walkedAll);
        ApplyMarketInitStages(staged);
        std::vector<StockUserInfo*> all;
        CollectAllStocks(&all, 0x1000);
        for (StockUserInfo* s : all)
            if (s && s->key.market == 0x1101 && stocks.size() < 3)
                stocks.push_back(s);
        ASSERT_EQ(stocks.size(), 3u);
        view.SetStockManager(&manager);
        panel = std::make_unique<CXKtDrawRTable>(plat::Rect{});
        panel->SetView(&view);
        panel->UpdateData(stocks[1], 1, &view);
        view.invalidations.clear();
    }

    // A 0x0201 request for the three instruments, the panel's in the middle, and its answer.
    std::vector<std::uint8_t> ThreeInstrumentAnswer()
    {
        int length = 0;
        std::uint8_t* own = panel->GetRequestData(nullptr, NextRequestSerial(0), &length, 0, 0, nullptr, nullptr);
        std::vector<std::uint8_t> request(own, own + length);
        request.resize(20 + 3 * 8);
        request[16] = 3;
        for (int i = 0; i < 3; ++i)
            stocks[std::size_t(i)]->key.toBytes(request.data() + 20 + 8 * i);
        return quoteserver::QuoteListAnswer(request, kSeed);
    }

    // Where the panel's record (the second) starts in a quote list answer.
    static std::size_t SecondRecordAt(const std::vector<std::uint8_t>& answer)
    {
        const CodeInfo first = CodeInfo::fromBytes(answer.data() + 20);
        return 20 + std::size_t(kQuoteRecordPrefix + RealTimeRecordSize(&first));
    }

    void Feed(const std::vector<std::uint8_t>& packet)
    {
        CommEventRecord event;
        event.size = 40;
        event.word4 = 4;
        event.total = std::int32_t(packet.size());
        event.received = event.total;
        event.data = packet.data();
        panel->OnReceiveData(&event, &view);
    }

    bool QuoteIsZero() const
    {
        for (int i = 0; i < CXKtDrawRTable::kQuoteSize; ++i)
            if (panel->GetQuote()[i] != 0)
                return false;
        return true;
    }

    instrtest::Sandbox box;
    CKtControlApp app;
    CKtBaseMainFrame manager;
    charttest::RecordingView view;
    std::vector<StockUserInfo*> stocks;
    std::unique_ptr<CXKtDrawRTable> panel;
};

TEST_F(QuotePanel, AsksForOneRealTimeQuoteOfItsInstrument)
{
    EXPECT_TRUE(panel->HasStyle(0x10000000));
    EXPECT_EQ(panel->HasStyle(0xF00), 0u);
    int length = -1;
    const std::uint8_t* p = panel->GetRequestData(nullptr, 0x5A, &length, 0, 0, nullptr, nullptr);
    ASSERT_EQ(length, 28);
    const std::vector<std::uint8_t> request(p, p + length);
    EXPECT_EQ(charttest::U16At(request, 0), 0x0201);
    EXPECT_EQ(request[2], 0x5A);
    EXPECT_EQ(charttest::U32At(request, 4), panel->GetHandle());
    EXPECT_EQ(charttest::U16At(request, 16), 1);
    std::uint8_t code[8];
    stocks[1]->key.toBytes(code);
    EXPECT_EQ(std::memcmp(request.data() + 8, code, 8), 0);
    EXPECT_EQ(std::memcmp(request.data() + 20, code, 8), 0);

    CXKtDrawRTable empty(plat::Rect{});
    length = -1;
    EXPECT_EQ(empty.GetRequestData(nullptr, 1, &length, 0, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(length, 0);
}

TEST_F(QuotePanel, UpdateWithTheSameCountKeepsTheArray)
{
    StockUserInfo* before = panel->GetStockAt(0);
    panel->UpdateData(stocks[2], 1, &view);
    EXPECT_EQ(panel->GetStockAt(0), before);
    EXPECT_TRUE(panel->GetStock()->key == stocks[2]->key);
    ASSERT_EQ(view.invalidations.size(), 1u);
    EXPECT_EQ(view.invalidations[0].object, panel.get());
    panel->UpdateData(nullptr, 1, &view);
    EXPECT_EQ(view.invalidations.size(), 1u);
}

TEST_F(QuotePanel, TakesItsRecordOfAThreeInstrumentAnswer)
{
    const std::vector<std::uint8_t> answer = ThreeInstrumentAnswer();
    ASSERT_GT(answer.size(), 28u);
    ASSERT_EQ(charttest::U16At(answer, 16), 3);
    const std::size_t at = SecondRecordAt(answer);
    const int part = RealTimeRecordSize(&stocks[1]->key);
    ASSERT_GT(part, 0);
    ASSERT_LE(at + kQuoteRecordPrefix + part, answer.size());
    Feed(answer);
    EXPECT_EQ(std::memcmp(panel->GetQuote() + 32, answer.data() + at + 32, std::size_t(std::min(part, 112))), 0);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(panel->GetQuote()[i], 0);
    EXPECT_EQ(view.invalidations.size(), 1u);
}

TEST_F(QuotePanel, ARecordCutShortIsNotRead)
{
    const std::vector<std::uint8_t> answer = ThreeInstrumentAnswer();
    const std::size_t at = SecondRecordAt(answer);
    // Exactly sized copies, so a read past the end would be caught by the address checker.
    for (std::size_t cut : {at + 10, at + 40, at + kQuoteRecordPrefix + 20}) {
        std::vector<std::uint8_t> shortAnswer(answer.begin(), answer.begin() + std::ptrdiff_t(cut));
        Feed(shortAnswer);
        EXPECT_TRUE(QuoteIsZero()) << cut;
    }
    EXPECT_EQ(view.invalidations.size(), 3u); // repainted, matched or not
}

TEST_F(QuotePanel, PushesOfOtherInstrumentsChangeNothing)
{
    std::vector<std::uint8_t> other(8);
    stocks[0]->key.toBytes(other.data());
    Feed(quoteserver::AskedCodesPush({other}, kSeed, 3));
    EXPECT_TRUE(QuoteIsZero());
    EXPECT_TRUE(view.invalidations.empty());

    std::vector<std::uint8_t> own(8);
    stocks[1]->key.toBytes(own.data());
    const auto push = quoteserver::AskedCodesPush({other, own}, kSeed, 3);
    Feed(push);
    EXPECT_FALSE(QuoteIsZero());
    EXPECT_EQ(view.invalidations.size(), 1u);
}

TEST_F(QuotePanel, ChangeSentenceColours)
{
    charttest::EnsureApp();
    const std::vector<std::uint8_t> base = ThreeInstrumentAnswer();
    const std::size_t latestAt = SecondRecordAt(base) + 32 + CXKtDrawRTable::kLatestAt;
    const std::int32_t preClose = stocks[1]->preClose;
    ASSERT_GT(preClose, 0);
    struct Case {
        const char* name;
        std::int32_t latest;
        bool up;
    } cases[] = {
        {"equal to the previous close", preClose, false},
        {"no trade yet", 0, false},
        {"below", preClose - 50, false},
        {"above", preClose + 50, true},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> answer = base;
        for (int i = 0; i < 4; ++i)
            answer[latestAt + std::size_t(i)] = std::uint8_t(std::uint32_t(c.latest) >> (8 * i));
        Feed(answer);
        ASSERT_EQ(panel->QuoteValue(CXKtDrawRTable::kLatestAt), c.latest) << c.name;
        QImage image(420, 320, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            plat::Dc dc(image);
            const plat::Rect r{0, 0, 420, 320};
            panel->Draw(&dc, &r);
        }
        int green = 0;
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const plat::Color p = plat::fromPixel(image.pixel(x, y));
                green += p == plat::rgb(0, 255, 0);
                red += p == plat::rgb(255, 0, 0);
            }
        EXPECT_EQ(red > 0, c.up) << c.name;
        EXPECT_EQ(green > 0, !c.up) << c.name;
    }
}

TEST_F(QuotePanel, WithoutAStockManagerOnlyTheTitleIsDrawn)
{
    charttest::EnsureApp();
    view.SetStockManager(nullptr);
    QImage image(420, 320, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        plat::Dc dc(image);
        const plat::Rect r{0, 0, 420, 320};
        panel->Draw(&dc, &r);
    }
    int grey = 0;
    int green = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const plat::Color p = plat::fromPixel(image.pixel(x, y));
            grey += p == plat::rgb(150, 150, 150);
            green += p == plat::rgb(0, 255, 0);
        }
    EXPECT_GT(grey, 0);
    EXPECT_EQ(green, 0);
}

} // namespace XKtDrawRTableTest_local
