// Capital, finance items, real-time values, the market index's bars, WINNER and the order book,
// with a stand-in host answering the data requests.
#include "SeriesFixture.h"

#include "formula/engine/SharedObjectTable.h"

namespace formula::test {
namespace {

inline constexpr uint16_t kShanghaiStock = 0x1101;
inline constexpr uint16_t kShanghaiBShare = 0x1102;
inline constexpr uint16_t kShanghaiIndex = 0x1100;
inline constexpr uint16_t kShenzhenStock = 0x1201;

class MarketFunctionsTest : public SeriesTest {
protected:
    void SetUp() override
    {
        SeriesTest::SetUp();
        PutFloat(0, 1.0f); // a loaded record
        PutFloat(4, 4.5f);
        PutFloat(8, 8.25f);
        PutFloat(28, 30.0f);  // 11155 "B股", FINANCE(5)
        PutFloat(36, 200.0f); // 11157 "流通A股", FINANCE(7)
        PutFloat(48 + 4 * 23, 0.5f); // 11195 "每股收益(元)"
        quote.previousClose = 1000;
        quote.latest = 1100;
        quote.high = 1200;
        quote.low = 900;
        quote.totalVolume = 12345;
        quote.amount = 250000.0f;
        quote.handSize = 100;
        for (int i = 0; i < 5; ++i) {
            quote.bidPrice[i] = 1090 - 10 * i;
            quote.askPrice[i] = 1110 + 10 * i;
            quote.bidVolume[i] = 1000u * uint32_t(i + 1);
            quote.askVolume[i] = 500u * uint32_t(i + 1);
        }
        quote.innerVolume = 4200;
        quote.averageVolume5 = 7000;
        quote.elapsedMinutes = 30;
        quote.dayMinutes = 240;
        quote.outerVolume = 5300;
        quote.capital = &capital;
        capital.circulating = 50000;
        capital.earningsPerShare = 0.5;
        SetCompileDataSender([this](uintptr_t code, void* arg) { return Answer(code, arg); });
        SetMarket(kShanghaiStock, "600000");
    }
    void TearDown() override
    {
        SetCompileDataSender(nullptr);
        SeriesTest::TearDown();
    }

    void* Answer(uintptr_t code, void* arg)
    {
        switch (code) {
        case kRequestFinance: return hasFinance ? finance.data() : nullptr;
        case kRequestPriceUnit: return reinterpret_cast<void*>(intptr_t(100));
        case kRequestRealTime: return hasQuote ? &quote : nullptr;
        case kRequestStockByCode: {
            const auto* asked = static_cast<const uint8_t*>(arg);
            askedIndex.assign(reinterpret_cast<const char*>(asked + 2), strnlen(reinterpret_cast<const char*>(asked + 2), 6));
            std::memcpy(known, asked, sizeof known);
            return known;
        }
        case kRequestBars: return indexBars.records ? &indexBars : nullptr;
        default: return nullptr;
        }
    }
    void PutFloat(int at, float v) { std::memcpy(finance.data() + at, &v, sizeof v); }
    void SetMarket(uint16_t market, const char* code)
    {
        DataSourceCodeBlock& block = source.CodeBlock();
        block.fill(0);
        block[kBlockMarketOffset] = uint8_t(market & 0xFF);
        block[kBlockMarketOffset + 1] = uint8_t(market >> 8);
        std::memcpy(block.data() + kBlockCodeOffset, code, std::strlen(code));
    }

    std::array<uint8_t, kFinanceRecordSize> finance{};
    bool hasFinance = true;
    RealTimeQuote quote;
    CapitalRecord capital;
    bool hasQuote = true;
    uint8_t known[kCodeInfoSize] = {};
    std::string askedIndex;
    CompileBarsAnswer indexBars{};
};

TEST_F(MarketFunctionsTest, FinanceItems)
{
    Load({1, 2});
    struct Case { const char* text; double want; };
    const Case cases[] = {
        {"FINANCE(-1)", 4.5}, {"FINANCE(0)", 8.25}, {"FINANCE(5)", 30}, {"FINANCE(38)", kMissingData},
        {"FINANCE(-2)", kMissingData},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Single(c.text), c.want) << c.text;
}

TEST_F(MarketFunctionsTest, CapitalByMarket)
{
    Load({1, 2});
    SetMarket(kShanghaiStock, "600000");
    EXPECT_EQ(Single("CAPITAL"), 20000.0); // "流通A股" in ten-thousands, in hands
    SetMarket(kShanghaiBShare, "900901");
    EXPECT_EQ(Single("CAPITAL"), 3000.0);  // "B股"
    SetMarket(kShanghaiIndex, "000001");
    EXPECT_EQ(Single("CAPITAL"), 0.0);
    // Without a finance record the missing-data value, not multiplied.
    hasFinance = false;
    SetMarket(kShanghaiStock, "600000");
    Load({1, 2});
    EXPECT_EQ(Single("CAPITAL"), kMissingData);
    EXPECT_EQ(Single("FINANCE(1)"), kMissingData);
}

TEST_F(MarketFunctionsTest, RealTimeValues)
{
    Load({1, 2});
    struct Case { const char* text; double want; };
    const Case cases[] = {
        {"DYNAINFO(3)", 10}, {"DYNAINFO(7)", 11}, {"DYNAINFO(8)", 123}, {"DYNAINFO(10)", 25},
        {"DYNAINFO(11)", 250000.0 / 12345}, {"DYNAINFO(12)", 1}, {"DYNAINFO(13)", 30}, {"DYNAINFO(14)", 10},
        {"DYNAINFO(15)", (15000.0 - 7500) * 10000 / 22500 / 100}, {"DYNAINFO(16)", 75},
        {"DYNAINFO(18)", 10}, {"DYNAINFO(21)", 11.1}, {"DYNAINFO(22)", 42}, {"DYNAINFO(23)", 53},
        {"DYNAINFO(27)", 30}, {"DYNAINFO(36)", 11.3}, {"DYNAINFO(37)", 12345 / 5.0 / 10000},
        {"DYNAINFO(39)", 22}, {"DYNAINFO(38)", 70}, {"DYNAINFO(17)", 12345.0 * 100 * 240 / (7000.0 * 31) / 100},
        {"DYNAINFO(1)", kMissingData}, {"DYNAINFO(2)", kMissingData}, {"DYNAINFO(24)", kMissingData},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Single(c.text), c.want, 1e-9) << c.text;
}

TEST_F(MarketFunctionsTest, QuoteColumnsShareTheNumbers)
{
    struct Case { int column, number; };
    const Case cases[] = {{10059, 3}, {10049, 7}, {10071, 15}, {10060, 17}, {10063, 21}, {10124, 39}, {10000, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(DynaNumberOfColumn(c.column), c.number) << c.column;
}

TEST_F(MarketFunctionsTest, RealTimeGuards)
{
    Load({1, 2});
    // A hand size of 0 counts as 100 shares.
    quote.handSize = 0;
    EXPECT_EQ(Single("DYNAINFO(8)"), 123.0);
    // Equal bid and ask volumes, no volume yet, no quote at all.
    for (int i = 0; i < 5; ++i)
        quote.askVolume[i] = quote.bidVolume[i];
    EXPECT_EQ(Single("DYNAINFO(15)"), kMissingData);
    quote.totalVolume = 0;
    EXPECT_EQ(Single("DYNAINFO(11)"), kMissingData);
    quote.averageVolume5 = 0;
    EXPECT_EQ(Single("DYNAINFO(17)"), kMissingData);
    quote.capital = nullptr;
    EXPECT_EQ(Single("DYNAINFO(37)"), kMissingData);
    EXPECT_EQ(Single("DYNAINFO(39)"), kMissingData);
    quote.previousClose = 0;
    EXPECT_EQ(Single("DYNAINFO(13)"), kMissingData);
    EXPECT_EQ(Single("DYNAINFO(14)"), kMissingData);
    hasQuote = false;
    EXPECT_EQ(Single("DYNAINFO(7)"), kMissingData);
}

TEST_F(MarketFunctionsTest, OrderBookFunctions)
{
    Load({1, 2});
    struct Case { const char* text; double want; };
    const Case cases[] = {
        {"ASKPRICE(1)", 11.1}, {"ASKPRICE(3)", 11.3}, {"BIDPRICE(2)", 10.8}, {"ASKVOL(1)", 5},
        {"BIDVOL(2)", 20}, {"BIDVOL(3)", 30}, {"BUYVOL", 53}, {"SELLVOL", 42},
        {"ASKPRICE(4)", NV}, {"ASKPRICE(0)", NV},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Single(c.text), c.want, 1e-9) << c.text;
}

TEST_F(MarketFunctionsTest, IndexOfAShenzhenCodeIsTheShenzhenIndex)
{
    Load({1, 2, 3});
    SetMarket(kShenzhenStock, "000001");
    // The index has the first and third dates only.
    std::vector<Bar> bars(2);
    bars[0].date = uint32_t(plat::addDays(20100101, 0));
    bars[1].date = uint32_t(plat::addDays(20100101, 2));
    bars[0].close = 300000;
    bars[1].close = 310000;
    const auto images = BarImages(bars);
    indexBars = CompileBarsAnswer{images.data(), 2, kBarRecordSize};
    EXPECT_TRUE(SameSeries(Eval("INDEXC"), {3000, NV, 3100}));
    EXPECT_EQ(askedIndex, "2A01");
    SetMarket(kShanghaiStock, "600000");
    Eval("INDEXC");
    EXPECT_EQ(askedIndex, "1A0001");
    indexBars = CompileBarsAnswer{};
    EXPECT_EQ(Single("INDEXO"), NV);
}

TEST_F(MarketFunctionsTest, WinnerAboveAndBelowEveryPrice)
{
    Load({10, 12, 11, 15}, {}, {1000, 2000, 1500, 3000});
    EXPECT_TRUE(SameSeries(Eval("WINNER(1000)"), {1, 1, 1, 1}));
    EXPECT_TRUE(SameSeries(Eval("WINNER(0.0001)"), {0, 0, 0, 0}));
    const std::vector<double> mid = Eval("WINNER(C)");
    ASSERT_EQ(mid.size(), 4u);
    for (double v : mid)
        EXPECT_TRUE(v >= 0 && v <= 1) << v;
    hasFinance = false;
    Load({10, 12});
    EXPECT_EQ(Single("WINNER(C)"), NV); // no capital
    EXPECT_EQ(Single("PROFFIN(1,2)"), NV);
}

TEST_F(MarketFunctionsTest, WinnerGrowsWithThePrice)
{
    std::vector<Bar> bars(4);
    const int32_t highs[] = {1200, 1300, 1250, 1400}, lows[] = {1000, 1100, 1050, 1150};
    for (int i = 0; i < 4; ++i) {
        bars[size_t(i)].date = uint32_t(plat::addDays(20100101, i));
        bars[size_t(i)].high = highs[i];
        bars[size_t(i)].low = lows[i];
        bars[size_t(i)].open = bars[size_t(i)].close = (highs[i] + lows[i]) / 2;
        bars[size_t(i)].volume = 5000;
    }
    images = BarImages(bars);
    source.LoadBars(images.data(), 4, 1, 1, 0, 100, 2, kFieldAll, 0);
    const std::vector<double> low = Eval("WINNER(10.5)"), mid = Eval("WINNER(12)"), high = Eval("WINNER(13.99)");
    ASSERT_EQ(mid.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_LE(low[i], mid[i]) << i;
        EXPECT_LE(mid[i], high[i]) << i;
        EXPECT_GE(low[i], 0.0);
        EXPECT_LE(high[i], 1.0);
    }
    EXPECT_NEAR(high[0], 1.0, 1e-6); // the whole capital lies below the top of the range
    EXPECT_GT(mid[3], 0.0);
    EXPECT_LT(mid[3], 1.0);
}

} // namespace
} // namespace formula::test
