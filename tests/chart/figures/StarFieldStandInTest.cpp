// The star-field page against the stand-in quote server's column-value answers.
#include "chart/figures/CutStarField.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/KtControlApp.h"
#include "chart/PainterTestSupport.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/StockUserInfo.h"
#include "data/comm/MarketInitQueue.h"
#include "tools/quoteserver/QuoteServer.h"

namespace starfieldstandintest_local {

constexpr std::uint32_t kSeed = 5;

class StarFieldStandIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        paintertest::Settings();
        app.SetProfileFile(box.dir() + "Brannock.ini");
        const auto packet = quoteserver::MarketInitAnswer(kSeed, false);
        MarketInitStages staged = StageMarketInitPacket(packet.data(), int(packet.size()));
        ASSERT_TRUE(staged.walkedAll);
        ApplyMarketInitStages(staged);
        page = std::make_unique<CCutStarField>(plat::Rect{0, 0, 400, 300}, &view, nullptr);
    }
    // The instruments of the market word the client's tables hold.
    std::vector<StockUserInfo*> MarketStocks(std::uint16_t market)
    {
        std::vector<StockUserInfo*> all, out;
        CollectAllStocks(&all, 0x1000);
        for (StockUserInfo* s : all)
            if (s && s->key.market == market)
                out.push_back(s);
        return out;
    }
    // The page's request, answered by the stand-in and handed back to the page.
    std::vector<std::uint8_t> AskStandIn()
    {
        const std::vector<std::uint8_t> request = page->BuildRequest(nullptr, 3);
        const std::vector<std::uint8_t> answer = quoteserver::StarFieldAnswer(request, kSeed);
        if (!answer.empty())
            page->HandlePacket(answer.data(), int(answer.size()));
        return answer;
    }

    instrtest::Sandbox box;
    CKtControlApp app;
    charttest::RecordingView view;
    std::unique_ptr<CCutStarField> page;
};

TEST_F(StarFieldStandIn, APageOfTheAShareMarketGetsOneStarPerInstrument)
{
    const std::vector<StockUserInfo*> shares = MarketStocks(0x1101);
    ASSERT_EQ(shares.size(), 20u);
    page->Category().market = 0x1101;
    page->StockList() = shares;
    page->SetAxisColumns(10049, 10057);  // latest price against rise %
    const std::vector<std::uint8_t> answer = AskStandIn();
    ASSERT_GT(answer.size(), 28u);
    int count = 0;
    StarFieldItem* items = page->GetItems(&count);
    ASSERT_EQ(count, 20);
    std::vector<std::string> codes;
    for (int i = 0; i < count; ++i) {
        ASSERT_NE(items[i].stock, nullptr);
        EXPECT_EQ(items[i].stock->key.market, 0x1101);
        EXPECT_GT(items[i].x.value, 0.0) << "a latest price from the seeded quote";
        codes.push_back(items[i].stock->key.codeText());
    }
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(std::unique(codes.begin(), codes.end()), codes.end()) << "one star per instrument";
    for (int i = 1; i < count; ++i)
        EXPECT_LE(items[i - 1].x.value, items[i].x.value);
}

TEST_F(StarFieldStandIn, TheAnswerHonoursBothMasksAndEveryForm)
{
    const std::vector<StockUserInfo*> shares = MarketStocks(0x1201);
    page->Category().market = 0x1201;
    page->StockList() = shares;
    std::vector<std::uint8_t> request = page->BuildRequest(nullptr, 1);
    ASSERT_EQ(request.size(), 44u);
    // Two quote words and three extension words a record.
    const std::uint32_t mask1 = 0x9, mask2 = 0x25;
    std::memcpy(&request[20], &mask1, 4);
    std::memcpy(&request[24], &mask2, 4);
    const auto answer = quoteserver::StarFieldAnswer(request, kSeed);
    ASSERT_GE(answer.size(), 28u);
    EXPECT_EQ(charttest::U16At(answer, 0), 0x0202);
    EXPECT_EQ(charttest::U32At(answer, 16), mask1);
    EXPECT_EQ(charttest::U32At(answer, 20), mask2);
    EXPECT_EQ(charttest::U32At(answer, 24), 20u * (8 + 4 * 2 + 4 * 3));
    EXPECT_EQ(answer.size(), 28u + charttest::U32At(answer, 24));

    // All of type 1 of every exchange: both A-share markets and Shenzhen's two boards, as 所有A股
    // lists them.
    request[28] = 0x01;
    request[29] = 0x13;
    EXPECT_EQ(charttest::U32At(quoteserver::StarFieldAnswer(request, kSeed), 24), 50u * (8 + 8 + 12));
    // A block the stand-in does not keep, and a request of another type.
    request[28] = 0x00;
    request[29] = 0x04;
    EXPECT_EQ(charttest::U32At(quoteserver::StarFieldAnswer(request, kSeed), 24), 0u);
    request[0] = 0x03;
    EXPECT_TRUE(quoteserver::StarFieldAnswer(request, kSeed).empty());
    EXPECT_TRUE(quoteserver::StarFieldAnswer(std::vector<std::uint8_t>(20, 0), kSeed).empty());
}

TEST_F(StarFieldStandIn, AListAsksForItsOwnCodesOnly)
{
    std::vector<StockUserInfo*> shares = MarketStocks(0x1101);
    shares.resize(3);
    page->Category().second = kStarCategoryList;
    page->StockList() = shares;
    page->SetAxisColumns(10049, 10057);
    AskStandIn();
    int count = 0;
    page->GetItems(&count);
    EXPECT_EQ(count, 3);
}

} // namespace starfieldstandintest_local
