#include "tests/frame/GridChildFrameFixture.h"
#include "tests/quote/detail/DetailTestSupport.h"

#include "common/instruments/FinanceData.h"
#include "common/instruments/MarketTypes.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "host/TopWindows.h"
#include "quote/right/DefFinance.h"
#include "quote/right/DefRightChartValue.h"
#include "quote/right/GridFinance.h"
#include "tools/quoteserver/DetailAnswers.h"
#include "tools/quoteserver/IntradayAnswers.h"

#include <algorithm>
#include <cstring>

using namespace detailtest;

namespace {

TEST(FinanceValueText, CutsTrailingZerosAndKeepsSmallValuesDecimals)
{
    const struct {
        int id;
        double value;
        const char* text;
    } cases[] = {
        {11151, 123456, "12.34亿"}, {11151, 8000, "8000万"},   {11172, 98765, "9876.5万"},
        {11172, 1234567, "12.34亿"}, {11195, 0.005, "0.005元"}, {11195, 0.25, "0.25元"},
        {11195, 1.50, "1.5元"},      {11195, 2.00, "2元"},      {11199, -3.2, " -3.2％"},
        {11199, 0, ""},              {11151, -20000, " -2亿"},  {11181, 100000, "1亿"},
        {11196, 13.2699, "13.26元"},
    };
    for (const auto& c : cases) {
        std::string unit;
        double divisor = 0;
        CDefFinance::ChooseFinanceUnit(c.id, float(c.value), &unit, &divisor);
        EXPECT_EQ(FormatFinanceValue(float(c.value), divisor, unit), c.text) << c.id << " " << c.value;
    }
}

class FinancePanelTest : public gridtabletest::ChildFrameFixture {
protected:
    void SetUp() override
    {
        gridtabletest::ChildFrameFixture::SetUp();
        LoadCurFinance({});
        HisFinanceData* record = FinanceRecordForEdit("600000");
        ASSERT_NE(record, nullptr);
        record->flag = 1;
        record->values[2] = 123456.0f;  // 总股本 (万)
        record->values[8] = 50000.0f;   // 流通A股 (万)
        record->values[34] = 0.5f;      // 每股收益
        record->values[38] = -3.2f;     // 净资收益率%
    }
    void TearDown() override
    {
        FreeFinanceMap(true);
        gridtabletest::ChildFrameFixture::TearDown();
    }
    std::string Row(CKtGridCtrl* grid, int row, int col) { return grid ? grid->GetItemText(row, col) : "?"; }
};

TEST_F(FinancePanelTest, TheFinanceHostWritesThirtySevenRowsAndClearsThemForAStockWithoutData)
{
    CDefFinance panel;
    ASSERT_TRUE(panel.CreatePanel(host, plat::Rect{0, 0, 200, 600}, CDefFinance::kPanelId));
    panel.SetStock(Share(0));
    auto* grid = dynamic_cast<CGridFinance*>(panel.GetGrid());
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetRowCount(), 37);
    const int name = grid->GetColumnIndexById(financecol::kField);
    const int value = grid->GetColumnIndexById(financecol::kData);
    EXPECT_EQ(Row(grid, 0, name), "总股本");
    EXPECT_EQ(Row(grid, 0, value), "12.34亿");
    EXPECT_EQ(Row(grid, 1, name), "流通A股");
    EXPECT_EQ(Row(grid, 1, value), "5亿");
    EXPECT_EQ(Row(grid, 2, value), " -3.2％");
    EXPECT_EQ(Row(grid, 33, name), "每股收益(元)");
    EXPECT_EQ(Row(grid, 33, value), "0.5元");
    EXPECT_EQ(Row(grid, 14, name), "总资产");
    EXPECT_EQ(Row(grid, 22, name), "每股公积金");
    EXPECT_EQ(Row(grid, 7, value), "");
    panel.SetStock(Share(1));
    ASSERT_EQ(grid->GetRowCount(), 37);
    EXPECT_EQ(Row(grid, 0, name), "总股本");
    EXPECT_EQ(Row(grid, 0, value), "");
    EXPECT_EQ(Row(grid, 33, value), "");
}

class ValuePanelTest : public FinancePanelTest {
protected:
    void SetUp() override
    {
        FinancePanelTest::SetUp();
        ASSERT_TRUE(panel.CreatePanel(host, plat::Rect{0, 0, 200, 600}, CDefRightChartValue::kPanelId));
        panel.SetStock(Share(0));
        grid = dynamic_cast<CGridFinance*>(panel.GetGrid());
        ASSERT_NE(grid, nullptr);
        unit = GetPriceUnit(&Share(0)->key);
    }
    CodeInfo Code() const { return CodeInfo(0x1101, "600000"); }
    // A 0x0606 answer: last price, cumulative volume, amount, trades.
    void ValueAnswer(CGridFinance& target, std::int32_t last, std::uint32_t volume, std::uint32_t owner,
                     std::size_t size = ValuePanelRecord::kSize, const CodeInfo* code = nullptr)
    {
        auto b = Header(CGridFinance::kValueRequest, owner, code ? *code : Code(), ValuePanelRecord::kSize - 20);
        pkt::Put<std::int32_t>(b.data(), ValuePanelRecord::kMinutesAt, -1);
        pkt::Put<std::uint32_t>(b.data(), ValuePanelRecord::kVolumeAt, volume);
        const float amount = 1.2e8f;
        std::memcpy(b.data() + ValuePanelRecord::kAmountAt, &amount, 4);
        pkt::Put<std::int32_t>(b.data(), ValuePanelRecord::kLastAt, last);
        pkt::Put<std::int32_t>(b.data(), ValuePanelRecord::kTradesAt, 100);
        b.resize(size);
        Event e(std::move(b));
        target.OnAnswerPacket(e.get());
    }
    std::string Value(int row) { return grid->GetItemText(row, grid->GetColumnIndexById(financecol::kData)); }

    CDefRightChartValue panel;
    CGridFinance* grid = nullptr;
    int unit = 1;
};

TEST_F(ValuePanelTest, ARequestPassAsksTheLimitsBesideTheValueRecord)
{
    StockUserInfo* stock = nullptr;
    std::uint16_t length = 0;
    std::vector<std::vector<std::uint8_t>> packets;
    std::vector<std::uint16_t> lengths;
    auto request = panel.BuildPanelRequest(&stock, 0x1234, &length, &packets, &lengths);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(stock, Share(0));
    ASSERT_EQ(length, 28);
    EXPECT_EQ(pkt::U16(request.get(), 0), CGridFinance::kValueRequest);
    EXPECT_EQ(request[2], 0x34);
    EXPECT_EQ(pkt::Get<std::uint32_t>(request.get(), 4), grid->GetOwnerWord());
    EXPECT_EQ(pkt::U16(request.get(), 16), 1);
    EXPECT_EQ(CodeInfo::fromBytes(request.get() + 20), Code());
    ASSERT_EQ(packets.size(), 1u);
    ASSERT_EQ(lengths, std::vector<std::uint16_t>{28});
    EXPECT_EQ(pkt::U16(packets[0].data(), 0), CGridFinance::kLimitRequest);
    // Without the lists only the value request is made.
    EXPECT_NE(panel.BuildPanelRequest(&stock, 1, &length, nullptr, nullptr), nullptr);
}

TEST_F(ValuePanelTest, TheValueAnswerGivesRatiosAndPushesCountTrades)
{
    ValueAnswer(*grid, 12 * unit, 10000000, grid->GetOwnerWord());
    ASSERT_NE(grid->GetValueRecord(), nullptr);
    ASSERT_GE(grid->GetRowCount(), 18);
    EXPECT_EQ(grid->GetItemText(2, grid->GetColumnIndexById(financecol::kField)), "市盈率");
    EXPECT_NE(Value(2).find("24.00"), std::string::npos) << Value(2);
    EXPECT_NE(Value(3).find("2.00%"), std::string::npos) << Value(3);
    EXPECT_NE(Value(4).find("5.00亿"), std::string::npos) << Value(4);
    EXPECT_EQ(Value(6), "100笔");
    // Minutes of -1: the per-minute rows are the whole day's.
    EXPECT_EQ(Value(9), "100000手");
    EXPECT_EQ(Value(10), "12000.00万");
    EXPECT_EQ(grid->GetValueRecord()->Trades(), 100);
    // The limits arriving later fill the two rows above, leaving the value rows in place.
    auto limits = Header(CGridFinance::kLimitRequest, grid->GetOwnerWord(), Code(), 16);
    pkt::Put<std::int32_t>(limits.data(), 28, 13 * unit);
    pkt::Put<std::int32_t>(limits.data(), 32, 11 * unit);
    Event limitAnswer(std::move(limits));
    grid->OnAnswerPacket(limitAnswer.get());
    EXPECT_EQ(grid->GetItemText(0, grid->GetColumnIndexById(financecol::kField)), "涨停价");
    EXPECT_EQ(grid->GetItemText(1, grid->GetColumnIndexById(financecol::kField)), "跌停价");
    EXPECT_NE(Value(0).find("13"), std::string::npos) << Value(0);
    EXPECT_EQ(grid->GetItemText(2, grid->GetColumnIndexById(financecol::kField)), "市盈率");
    EXPECT_EQ(grid->GetRowCount(), 18);

    Event same(StockQuotePush(Code(), 12 * unit, 10000000, 0, 0, 5));
    grid->OnAnswerPacket(same.get());
    EXPECT_EQ(grid->GetValueRecord()->Trades(), 101);
    Event older(StockQuotePush(Code(), 11 * unit, 9000000, 0, 0, 5));
    grid->OnAnswerPacket(older.get());
    EXPECT_EQ(grid->GetValueRecord()->Trades(), 101);
    EXPECT_EQ(grid->GetValueRecord()->Last(), 12 * unit);
}

// A push's amount is the body's float where a share's body keeps it; a contract's body keeps its
// open interest there (its 总金额 read 0.00万 after the first push), so the push's new lots add
// at its last price.
TEST_F(ValuePanelTest, APushTakesTheAmountOnlyFromABodyThatHoldsOne)
{
    ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海期货", 0x4200, 20051215, 2, {{"铜", 0x4201, 1, 0, 0}},
                                                    {{"沪铜2701", 0x4201, "CU2701", 70000, 0}})),
              nullptr);
    instrtest::WireType board{"主板", 0x2101, 1, 0};
    board.unit = 1000;
    board.decimals = 3;
    ASSERT_NE(instrtest::Load(instrtest::WireMarket("香港", 0x2100, 20051215, 1, {board}, {{"腾讯", 0x2101, "00700", 20000, 0}})),
              nullptr);
    struct Case {
        CodeInfo code;
        std::size_t bodySize;
        const char* amountAfter;
    };
    const float pushed = 2.4e8f;
    // A Hong Kong share's body keeps its money where a mainland share's does.
    for (const Case& c : {Case{Code(), kStockRecordBytes, "24000.00万"}, Case{CodeInfo(0x2101, "00700"), kStockRecordBytes, "24000.00万"},
                          Case{CodeInfo(0x4201, "CU2701"), 96, "13400.20万"}}) {
        SCOPED_TRACE(c.code.market);
        StockUserInfo* stock = GetStockByCode(c.code.codeText(), c.code.market);
        ASSERT_NE(stock, nullptr);
        panel.SetStock(stock);
        ValueAnswer(*grid, 70000, 1000, grid->GetOwnerWord(), ValuePanelRecord::kSize, &c.code);
        ASSERT_EQ(Value(5), "12000.00万");
        auto b = Header(kReplyQuotePush, 0, c.code, kRealTimeHeadSize + c.bodySize);
        pkt::Put<std::int32_t>(b.data(), 16, 1);
        std::uint8_t* record = b.data() + 20;
        c.code.toBytes(record);
        std::uint8_t* body = record + kRealTimeHeadSize;
        pkt::Put<std::int32_t>(body, kBodyLast, 70010);
        pkt::Put<std::uint32_t>(body, kBodyTotalVolume, 1200);
        if (c.bodySize == kStockRecordBytes)
            std::memcpy(body + 20, &pushed, 4);
        else
            pkt::Put<std::int32_t>(body, 20, 23627);  // the contract's open interest
        Event push(std::move(b));
        grid->OnAnswerPacket(push.get());
        EXPECT_EQ(grid->GetValueRecord()->Trades(), 101) << "the push was taken";
        EXPECT_EQ(Value(5), c.amountAfter);
    }
}

TEST_F(ValuePanelTest, TheStandInsAnswersFillTheEighteenRows)
{
    constexpr std::uint32_t kSeed = 7;
    const std::uint16_t market = quoteserver::IntradayMarketOf("600000", kSeed);
    ASSERT_NE(market, 0);
    StockUserInfo* stock = nullptr;
    std::uint16_t length = 0;
    std::vector<std::vector<std::uint8_t>> packets;
    std::vector<std::uint16_t> lengths;
    auto value = panel.BuildPanelRequest(&stock, NextRequestSerial(0), &length, &packets, &lengths);
    ASSERT_NE(value, nullptr);
    ASSERT_EQ(packets.size(), 1u);
    packets.emplace_back(value.get(), value.get() + length);
    for (std::vector<std::uint8_t> request : packets) {
        // The stand-in seeds the code under its own market word.
        CodeInfo(market, "600000").toBytes(request.data() + 8);
        CodeInfo(market, "600000").toBytes(request.data() + 20);
        std::vector<std::uint8_t> answer = quoteserver::DetailAnswer(request, kSeed);
        ASSERT_FALSE(answer.empty()) << std::hex << pkt::U16(request.data(), 0);
        Code().toBytes(answer.data() + 8);
        Event e(std::move(answer));
        grid->OnAnswerPacket(e.get());
    }
    ASSERT_EQ(grid->GetRowCount(), 18);
    EXPECT_EQ(grid->GetItemText(0, grid->GetColumnIndexById(financecol::kField)), "涨停价");
    EXPECT_FALSE(Value(0).empty());
    EXPECT_EQ(grid->GetItemText(17, grid->GetColumnIndexById(financecol::kField)), "一年最低");
    ASSERT_NE(grid->GetValueRecord(), nullptr);
    EXPECT_GT(grid->GetValueRecord()->Trades(), 0);
    EXPECT_EQ(Value(6), std::to_string(grid->GetValueRecord()->Trades()) + "笔");
}

TEST_F(ValuePanelTest, TheAnswersReachTheGridAsTheProgramHandsThemOn)
{
    // The program hands every answer to its top windows: the value grid has to be among them.
    const std::vector<plat::Window*> tops = GetTopWindows();
    EXPECT_NE(std::find(tops.begin(), tops.end(), grid), tops.end());
    auto b = Header(CGridFinance::kValueRequest, grid->GetOwnerWord(), Code(), ValuePanelRecord::kSize - 20);
    pkt::Put<std::int32_t>(b.data(), ValuePanelRecord::kTradesAt, 42);
    pkt::Put<std::int32_t>(b.data(), ValuePanelRecord::kLastAt, 12 * unit);
    Event answer(std::move(b));
    SendToTopWindows(*answer.get());
    ASSERT_NE(grid->GetValueRecord(), nullptr);
    EXPECT_EQ(Value(6), "42笔");
}

TEST_F(ValuePanelTest, AnswersOfOtherOwnersOrShortOnesChangeNothing)
{
    ValueAnswer(*grid, 12 * unit, 10000000, grid->GetOwnerWord() + 1);
    ValueAnswer(*grid, 12 * unit, 10000000, grid->GetOwnerWord(), 40);
    EXPECT_EQ(grid->GetValueRecord(), nullptr);
    // A limit answer needs its 36 bytes.
    Event shortLimits(Header(CGridFinance::kLimitRequest, grid->GetOwnerWord(), Code(), 12));
    grid->OnAnswerPacket(shortLimits.get());
    EXPECT_EQ(grid->GetRowCount(), 0);
}

// The index tab's chart asks its index's limits and figures under the pane's owner too: the
// share's panel showed the index's 涨停价 (3326.82 for a share at 35.71) after that tab.
TEST_F(ValuePanelTest, AnswersOfAnotherInstrumentChangeNothing)
{
    const CodeInfo other = Share(1)->key;
    ValueAnswer(*grid, 3000 * unit, 10000000, grid->GetOwnerWord(), ValuePanelRecord::kSize, &other);
    EXPECT_EQ(grid->GetValueRecord(), nullptr);
    auto limits = Header(CGridFinance::kLimitRequest, grid->GetOwnerWord(), other, 16);
    pkt::Put<std::int32_t>(limits.data(), 28, 3300 * unit);
    pkt::Put<std::int32_t>(limits.data(), 32, 2700 * unit);
    Event limitAnswer(std::move(limits));
    grid->OnAnswerPacket(limitAnswer.get());
    EXPECT_EQ(grid->GetRowCount(), 0);
    ValueAnswer(*grid, 12 * unit, 10000000, grid->GetOwnerWord());
    EXPECT_NE(grid->GetValueRecord(), nullptr) << "the share's own answer";
}

TEST_F(ValuePanelTest, UnderTheFinanceHostAnswersAndPushesAreIgnored)
{
    CDefFinance finance;
    ASSERT_TRUE(finance.CreatePanel(host, plat::Rect{0, 0, 200, 600}, CDefFinance::kPanelId));
    finance.SetStock(Share(0));
    auto* other = dynamic_cast<CGridFinance*>(finance.GetGrid());
    ASSERT_NE(other, nullptr);
    ValueAnswer(*other, 12 * unit, 10000000, other->GetOwnerWord());
    Event push(StockQuotePush(Code(), 12 * unit, 10000000, 0, 0, 5));
    other->OnAnswerPacket(push.get());
    EXPECT_EQ(other->GetValueRecord(), nullptr);
}

} // namespace
