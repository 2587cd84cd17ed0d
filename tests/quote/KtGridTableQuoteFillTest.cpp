// The quote grid's row fill from real-time records for every market class, the converted
// prices of the virtual-currency grid, the decimals rule and the price under a point.
#include "tests/quote/GridTableTestSupport.h"

#include "common/ValueFormat.h"
#include "common/instruments/NegativeIndex.h"
#include "platform/base/File.h"
#include "quote/KtExchangeRate.h"
#include "quote/StockPriceAtPoint.h"

#include <cstring>

namespace kt_grid_table_quote_fill_local {

using gridtabletest::GridTableFixture;

// A record body of `size` bytes and its head from byte 8.
struct Quote {
    std::vector<std::uint8_t> body;
    std::uint8_t header[24] = {};

    explicit Quote(int size = 112) : body(static_cast<std::size_t>(size), 0) {}
    Quote& Set(std::size_t at, std::int32_t v)
    {
        std::memcpy(body.data() + at, &v, 4);
        return *this;
    }
    Quote& SetDouble(std::size_t at, double v)
    {
        std::memcpy(body.data() + at, &v, 8);
        return *this;
    }
    Quote& Last(std::int32_t v) { return Set(12, v); }
    Quote& CurrentVolume(std::int32_t v)
    {
        std::memcpy(header + 4, &v, 4);
        return *this;
    }
};

const std::vector<std::uint16_t> kFillColumns = {
    quotecol::kName, quotecol::kCode, 10076, 10049, 10055, 10056, 10160, 10161, 10057, 10050, 10053, 10054,
    10048, 10180, 10059, 10173, 10171, 10172, 10182, 10052, 10175, 10077, 10070};

class KtGridTableQuoteFillTest : public GridTableFixture {
protected:
    void SetUp() override
    {
        GridTableFixture::SetUp();
        grid.layout = kFillColumns;
        grid.rawColumns = kFillColumns;
        grid.Setup(kTableColumns);
        grid.SetStocksFromArray({Share(0)}, 1);
        grid.Setup(kTableColumns | kTableQuoteRows, 2);
    }
    void TearDown() override
    {
        if (CKtExchangeRate* rates = GetExchangeRate()) {
            rates->currencyList.clear();
            rates->rateItems.clear();
            rates->displayPosition = -1;
        }
        GridTableFixture::TearDown();
    }
    StockUserInfo& Instrument(std::uint16_t market, const std::string& code, std::int32_t preClose)
    {
        stock.key = CodeInfo(market, code);
        stock.setName("测试");
        stock.preClose = preClose;
        return stock;
    }
    void Fill(StockUserInfo& s, Quote& q, std::int32_t d, std::int16_t k)
    {
        grid.fillBodySize = static_cast<int>(q.body.size());
        grid.FillRow(1, &s, d, k, s.preClose, q.body.data(), q.header, nullptr, 0x18);
        grid.fillBodySize = 0;
    }
    std::string Cell(std::uint16_t id)
    {
        const int col = grid.LookupColumnIndex(id);
        EXPECT_GE(col, 0) << id;
        return col < 0 ? std::string("<none>") : grid.GetItemText(1, col);
    }

    StockUserInfo stock;
};

TEST_F(KtGridTableQuoteFillTest, AnUnchangedPriceShowsItsZeroTexts)
{
    struct Case {
        std::int16_t decimals;
        const char* change;
    };
    for (const Case c : {Case{2, "0.00"}, Case{0, "0"}, Case{3, "0.000"}}) {
        StockUserInfo& s = Instrument(0x1101, "600000", 1000);
        Quote q;
        q.Last(1000);
        Fill(s, q, 100, c.decimals);
        EXPECT_EQ(Cell(10076), " ") << c.decimals;
        EXPECT_EQ(Cell(10057), "0.00") << c.decimals;
        EXPECT_EQ(Cell(10050), c.change) << c.decimals;
    }
}

TEST_F(KtGridTableQuoteFillTest, NoTradeYetShowsPlaceholders)
{
    StockUserInfo& s = Instrument(0x1101, "600000", 1000);
    Quote q;
    Fill(s, q, 100, 2);
    EXPECT_EQ(Cell(10049), NoValueText());
    EXPECT_EQ(Cell(10057), NoValueText());
    EXPECT_EQ(Cell(10050), NoValueText());
    EXPECT_EQ(Cell(10076), "-");
    // Without a previous close outside the negative-quote markets: no change either.
    StockUserInfo& t = Instrument(0x1101, "600000", 0);
    Quote r;
    r.Last(1100);
    Fill(t, r, 100, 2);
    EXPECT_EQ(Cell(10057), NoValueText());
    EXPECT_EQ(Cell(10050), NoValueText());
}

TEST_F(KtGridTableQuoteFillTest, StocksShowPricesVolumesAndChanges)
{
    StockUserInfo& s = Instrument(0x1101, "600000", 1000);
    Quote q;
    q.Last(1100).Set(0, 990).Set(4, 1120).Set(8, 980).Set(24, 1099).Set(28, 5000).Set(64, 1101).Set(68, 700);
    q.Set(104, 100).Set(16, 99999).Set(20, 300).Set(72, 500);
    q.CurrentVolume(2500);
    Fill(s, q, 100, 2);
    EXPECT_EQ(Cell(10049), "+11.00");
    EXPECT_EQ(Cell(10048), "-9.90");
    EXPECT_EQ(Cell(10053), "+11.20");
    EXPECT_EQ(Cell(10055), "+10.99");
    EXPECT_EQ(Cell(10056), "+11.01");
    EXPECT_EQ(Cell(10160), "+50");
    EXPECT_EQ(Cell(10161), "+7");
    EXPECT_EQ(Cell(10057), "+10.00");
    EXPECT_EQ(Cell(10050), "+1.00");
    EXPECT_EQ(Cell(10059), " 10.00");
    EXPECT_EQ(Cell(10171), "99999");
    EXPECT_EQ(Cell(10182), "-200");
    EXPECT_EQ(Cell(10052), "+25");
    EXPECT_EQ(Cell(10070), "+14.00");
    EXPECT_EQ(Cell(10173), NoValueText());
    EXPECT_EQ(Cell(10180), NoValueText());
    EXPECT_EQ(Cell(quotecol::kCode), "600000");
    EXPECT_EQ(Cell(quotecol::kName), "测试");
    // A lot field of 0 counts as 1.
    q.Set(104, 0);
    Fill(s, q, 100, 2);
    EXPECT_EQ(Cell(10160), "+5000");
}

// Each class's record keeps its best ask in its own place: a stock's at 64 (32 holds its second
// bid), a future's at 32, a Hong Kong share's at 28 (32 holds its dividend yield, 36 and 56 the
// first levels of its queues).
TEST_F(KtGridTableQuoteFillTest, TheAskComesFromTheRecordOfItsClass)
{
    struct Case {
        std::uint16_t market;
        const char* code;
        int size;
        std::size_t bidVolumeAt, askAt, askVolumeAt, lotAt;
    };
    for (const Case c : {Case{0x1101, "600000", 112, 28, 64, 68, 104}, Case{0x1201, "000001", 112, 28, 64, 68, 104},
                         Case{0x4101, "A0601", 96, 28, 32, 36, 68}, Case{0x2101, "00001", 108, 36, 28, 56, 104}}) {
        StockUserInfo& s = Instrument(c.market, c.code, 1000);
        Quote q(c.size);
        q.Last(1000).Set(24, 999);
        if (c.askAt != 32) q.Set(32, 998);  // the second bid, or the dividend yield
        q.Set(c.bidVolumeAt, 500).Set(c.askAt, 1001).Set(c.askVolumeAt, 3000).Set(c.lotAt, 100);
        Fill(s, q, 100, 2);
        EXPECT_EQ(Cell(10056), "+10.01") << c.code;
        EXPECT_EQ(Cell(10161), "+30") << c.code;
        EXPECT_EQ(Cell(10055), "-9.99") << c.code;
        EXPECT_EQ(Cell(10160), "+5") << c.code;
    }
}

TEST_F(KtGridTableQuoteFillTest, TotalVolumesUseTheirUnits)
{
    struct Case {
        std::uint32_t volume;
        const char* text;
    };
    for (const Case c : {Case{99999, "99999"}, Case{100000, "10.00万"}, Case{123456789, "1.23亿"}, Case{0, " －"}}) {
        StockUserInfo& s = Instrument(0x1101, "600000", 1000);
        Quote q;
        q.Last(1100).Set(16, static_cast<std::int32_t>(c.volume));
        Fill(s, q, 100, 2);
        EXPECT_EQ(Cell(10171), c.text) << c.volume;
    }
}

TEST_F(KtGridTableQuoteFillTest, FuturesChangeAgainstThePreviousSettlement)
{
    StockUserInfo& s = Instrument(0x4101, "A0601", 29900);
    Quote q(96);
    q.Last(30300).Set(40, 30000).Set(4, 30400).Set(8, 30100);
    Fill(s, q, 10, 1);
    EXPECT_EQ(Cell(10050), "+30.0");
    EXPECT_EQ(Cell(10057), "+1.00");
    EXPECT_EQ(Cell(10180), " 3000.0");
    EXPECT_EQ(Cell(10070), "+1.00");  // (high - low) x 100 / settlement
    // Without a settlement the previous close is the reference.
    q.Set(40, 0);
    Fill(s, q, 10, 1);
    EXPECT_EQ(Cell(10050), "+40.0");
    EXPECT_EQ(Cell(10180), NoValueText());
}

TEST_F(KtGridTableQuoteFillTest, APriceRisesAndFallsAsItsChangeDoes)
{
    // The mark (and so the colour) of each price against the change's own reference: a futures
    // contract's previous settlement 3000.0 below its previous close 3050.0, a share's close.
    struct Case {
        std::uint16_t market;
        const char* code;
        std::int32_t last;
        const char* change;
        char price, arrow, high, low;
    };
    const Case cases[] = {
        {0x4101, "A0601", 30300, "+30.0", '+', '+', '+', '-'},  // between the two references
        {0x4101, "A0601", 30500, "+50.0", '+', '+', '+', '-'},  // at the previous close
        {0x4101, "A0601", 29900, "-10.0", '-', '-', '+', '-'},
        {0x1101, "600000", 30300, "-20.0", '-', '-', '-', '-'},  // a share has no settlement
    };
    for (const Case& c : cases) {
        StockUserInfo& s = Instrument(c.market, c.code, 30500);
        Quote q(c.market == 0x4101 ? 96 : 112);
        q.Last(c.last).Set(4, 30450).Set(8, 29950);
        if (c.market == 0x4101) q.Set(40, 30000);
        Fill(s, q, 10, 1);
        EXPECT_EQ(Cell(10050), c.change) << c.code << " " << c.last;
        EXPECT_EQ(Cell(10049).front(), c.price) << c.code << " " << c.last << " " << Cell(10049);
        EXPECT_EQ(Cell(10076).front(), c.arrow) << c.code << " " << c.last;
        EXPECT_EQ(Cell(10053).front(), c.high) << c.code << " " << c.last << " " << Cell(10053);
        EXPECT_EQ(Cell(10054).front(), c.low) << c.code << " " << c.last << " " << Cell(10054);
        // The previous close is no rise or fall of itself.
        EXPECT_EQ(Cell(10059).front(), ' ') << c.code << " " << Cell(10059);
    }
}

TEST_F(KtGridTableQuoteFillTest, AGlobalIndexShowsNoOrderBook)
{
    StockUserInfo& s = Instrument(0x5100, "DJI", 1000);
    Quote q(96);
    q.Last(1100).Set(24, 1099).Set(28, 10).Set(32, 1101).Set(36, 10);
    Fill(s, q, 100, 2);
    for (std::uint16_t id : {10055, 10056, 10160, 10161}) EXPECT_EQ(Cell(id), NoValueText()) << id;
    StockUserInfo& t = Instrument(0x5200, "HSI", 1000);
    Fill(t, q, 100, 2);
    EXPECT_EQ(Cell(10055), "+10.99");
}

TEST_F(KtGridTableQuoteFillTest, AnIndexOfTheStockMarketsShowsNoBestPrices)
{
    // The index record keeps the rising, falling and listed counts where a share's bid is.
    struct Case {
        std::uint16_t market;
        const char* code;
        bool book;
    };
    for (const Case c : {Case{0x1100, "000001", false}, Case{0x1200, "399001", false}, Case{0x1101, "600000", true}}) {
        StockUserInfo& s = Instrument(c.market, c.code, 3000000);
        Quote q(c.book ? 112 : 80);
        q.Last(3010000).Set(24, (20 << 16) | 0).Set(28, 300);
        if (c.book) q.Set(24, 3009990).Set(64, 3010000).Set(68, 500);
        Fill(s, q, 1000, 2);
        EXPECT_EQ(Cell(quotecol::kPrice), "+3010.00") << c.code;
        for (std::uint16_t id : {10055, 10056, 10160, 10161})
            if (c.book)
                EXPECT_NE(Cell(id), NoValueText()) << c.code << " " << id;
            else
                EXPECT_EQ(Cell(id), NoValueText()) << c.code << " " << id;
    }
}

TEST_F(KtGridTableQuoteFillTest, TheInverseRateOfForexChoosesItsDecimals)
{
    struct Case {
        std::int32_t last;
        std::int32_t divisor;
        const char* text;
    };
    for (const Case c : {Case{68272, 10000, "0.1464"}, Case{110250, 1000, "0.0090"}, Case{91, 10000, "109.89"}}) {
        StockUserInfo& s = Instrument(0x8100, "USDCNY", c.last);
        Quote q(56);
        q.Last(c.last);
        Fill(s, q, c.divisor, 4);
        // Unchanged against the previous close: no marker.
        EXPECT_EQ(Cell(10077), std::string(" ") + c.text) << c.last;
        EXPECT_EQ(Cell(10171), NoValueText());
    }
    // A divisor of 100000 squares past 32 bits: computed wide, shown while it fits.
    StockUserInfo& s = Instrument(0x8100, "USDJPY", 0);
    Quote q(56);
    q.Last(1);
    Fill(s, q, 100000, 4);
    EXPECT_EQ(Cell(10077), NoValueText());
    q.Last(10000000);
    Fill(s, q, 100000, 4);
    EXPECT_EQ(Cell(10077), " 0.0100");
}

TEST_F(KtGridTableQuoteFillTest, TheVirtualCurrencyGridConvertsAtTheDisplayRate)
{
    CKtExchangeRate* rates = EnsureExchangeRate();
    rates->currencyList = {{"USD", "$"}};
    rates->rateItems = {{CodeInfo(0x8801, "USD"), 6.4, 6.5}};
    rates->displayPosition = 0;
    grid.requestInfo.market = 0x8801;
    StockUserInfo& s = Instrument(0x8801, "BTC", 900);
    Quote q(56);
    q.Last(1000).SetDouble(24, 12345678.9).SetDouble(32, 5000).SetDouble(40, 1000).SetDouble(48, 0);
    Fill(s, q, 100, 2);
    EXPECT_EQ(Cell(10049), "+65.00");
    EXPECT_EQ(grid.GetCell(1, grid.LookupColumnIndex(10049))->secondText, "$");
    EXPECT_EQ(Cell(10050), "+6.50");
    // A small converted value gets more decimals.
    s.preClose = 2000;
    q.Last(1).Set(4, 0);
    Fill(s, q, 100, 2);
    EXPECT_EQ(Cell(10049), "-0.06500");
    // A position outside the list converts nothing.
    rates->displayPosition = 3;
    q.Last(1000);
    Fill(s, q, 100, 2);
    EXPECT_EQ(Cell(10049), "-10.00");
    EXPECT_EQ(grid.GetCell(1, grid.LookupColumnIndex(10049))->secondText, "");
}

TEST_F(KtGridTableQuoteFillTest, FigureColumnsOfVirtualCurrencies)
{
    grid.layout = {quotecol::kName, 10084, 10085, 10086, 10087};
    grid.rawColumns = {10084, 10085, 10086, 10087};
    grid.Setup(kTableColumns);
    grid.SetStocksFromArray({Share(0)}, 1);
    grid.Setup(kTableColumns | kTableQuoteRows, 2);
    if (grid.LookupColumnIndex(10084) < 0) GTEST_SKIP() << "no figure columns in the dictionary";
    StockUserInfo& s = Instrument(0x8801, "BTC", 900);
    Quote q(56);
    q.Last(1000).SetDouble(24, 12345678.9).SetDouble(32, 5000).SetDouble(40, 1000).SetDouble(48, 0);
    Fill(s, q, 100, 2);
    EXPECT_EQ(Cell(10084), "0.1235亿");
    EXPECT_EQ(Cell(10085), "0.50万");
    EXPECT_EQ(Cell(10086), "1000");
    EXPECT_EQ(Cell(10087), NoValueText());
    StockUserInfo& t = Instrument(0x8101, "EUR", 900);
    Fill(t, q, 100, 2);
    EXPECT_EQ(Cell(10084), NoValueText());
}

TEST_F(KtGridTableQuoteFillTest, OverrideTextsReplaceValuesButNotTheCode)
{
    ASSERT_TRUE(plat::writeFileAtomic(box.dir() + "Setting/NegativeIndex.ini", "[SHOWVALUE]\r\n1100=\r\n"));
    ASSERT_TRUE(plat::writeFileAtomic(box.dir() + "Setting/1100.ini",
                                      "[INFO]\r\n600000=10053=停牌\x02" "10058=XX\x02" "10057=yy\r\n"));
    LoadNegativeIndexList();
    StockUserInfo& s = Instrument(0x1101, "600000", 1000);
    Quote q;
    q.Last(1000).Set(4, 1100);
    Fill(s, q, 100, 2);
    EXPECT_EQ(Cell(10053), "停牌");
    EXPECT_EQ(Cell(quotecol::kCode), "600000");
    EXPECT_EQ(Cell(10057), "0.00");  // the unchanged case comes first
    std::filesystem::remove(box.dir() + "Setting/NegativeIndex.ini");
    LoadNegativeIndexList();
}

TEST_F(KtGridTableQuoteFillTest, ThePriceUnderAPointIsReadWithoutItsMarker)
{
    const int col = grid.LookupColumnIndex(10049);
    ASSERT_GE(col, 0);
    grid.SetItemText(1, col, "-12.34");
    plat::Rect rect;
    ASSERT_TRUE(grid.geometry.GetCellClientRect(1, col, &rect));
    StockPriceAtPoint result;
    ASSERT_TRUE(grid.HitTestCell(nullptr, rect.left + 2, rect.top + 2, &result));
    EXPECT_FLOAT_EQ(result.price, 12.34f);
    EXPECT_EQ(result.code.codeText(), "600000");
    EXPECT_EQ(result.preClose, Share(0)->preClose);
    // Another column gives the price of the row.
    const int change = grid.LookupColumnIndex(10057);
    ASSERT_TRUE(grid.geometry.GetCellClientRect(1, change, &rect));
    ASSERT_TRUE(grid.HitTestCell(nullptr, rect.left + 2, rect.top + 2, &result));
    EXPECT_FLOAT_EQ(result.price, 12.34f);
    EXPECT_FALSE(grid.HitTestCell(nullptr, rect.left + 2, rect.top + 2, nullptr));
    grid.SetItemText(1, col, "");
    EXPECT_FALSE(grid.HitTestCell(nullptr, rect.left + 2, rect.top + 2, &result));
}

TEST(AdjustDecimalsTest, SmallValuesGetMoreDecimals)
{
    struct Case {
        double value;
        int decimals;
        int multiplier;
    };
    for (const Case c : {Case{1.0, 2, 7}, Case{-1.0, 2, 7}, Case{0.0, 2, 7}, Case{0.5, 4, 1}, Case{-0.05, 5, 10},
                         Case{0.005, 6, 100}, Case{1e-12, 14, 1000000000}}) {
        int decimals = 2;
        int multiplier = 7;
        AdjustDecimals(c.value, &decimals, &multiplier);
        EXPECT_EQ(decimals, c.decimals) << c.value;
        EXPECT_EQ(multiplier, c.multiplier) << c.value;
    }
}

} // namespace kt_grid_table_quote_fill_local
