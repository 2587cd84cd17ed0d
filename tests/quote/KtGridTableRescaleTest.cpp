// Rescaling the shown prices of the virtual-currency grid after a change of the display rate.
#include "tests/frame/GridChildFrameFixture.h"

#include "common/ValueFormat.h"
#include "quote/KtExchangeRate.h"
#include "common/instruments/RealTimeRecord.h"
#include "view/TableBaseWnd.h"

#include <cstring>

namespace kt_grid_table_rescale_local {

using gridtabletest::ChildFrameFixture;

// A grid whose instruments have a fixed price unit and decimals.
class RescaleGrid : public gridtabletest::TestGridTable {
public:
    bool GetQuotePriceFormat(const CodeInfo* code, std::int32_t* u, std::int16_t* d) override
    {
        if (!code || !GetCurrentChildFrame()) return false;
        if (u) *u = unit;
        if (d) *d = decimals;
        return true;
    }
    std::int32_t unit = 100;
    std::int16_t decimals = 4;
};

const std::vector<std::uint16_t> kRescaleColumns = {quotecol::kName, quotecol::kCode, 10049, 10055, 10056,
                                                    10050, 10053, 10054, 10048, 10180, 10059, 10173,
                                                    10077, 10057, 10085, 10087};

class KtGridTableRescaleTest : public ChildFrameFixture {
protected:
    void SetUp() override
    {
        ChildFrameFixture::SetUp();
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("虚拟币", 0x8800, 20051215, 1, {{"币", 0x8801, 3, 0}},
                                                        {{"甲币", 0x8801, "AAA", 1000, 0},
                                                         {"乙币", 0x8801, "BBB", 1000, 0},
                                                         {"丙币", 0x8801, "CCC", 1000, 0}})),
                  nullptr);
        rg.layout = kRescaleColumns;
        rg.rawColumns = kRescaleColumns;
        rg.Create(plat::Rect{0, 0, 600, 500}, &host, 1002);
        rg.Setup(kTableColumns);
        std::vector<StockUserInfo*> list{Coin("AAA"), Coin("BBB"), Coin("CCC")};
        for (StockUserInfo* s : list) ASSERT_NE(s, nullptr);
        rg.SetStocksFromArray(list, 3);
        rg.Setup(kTableColumns | kTableQuoteRows, 4);
        rg.requestInfo.market = 0x8801;
        SetRate(2.0);
    }
    void TearDown() override
    {
        if (CKtExchangeRate* rates = GetExchangeRate()) {
            rates->currencyList.clear();
            rates->rateItems.clear();
            rates->displayPosition = -1;
        }
        rg.destroy();
        ChildFrameFixture::TearDown();
    }
    static StockUserInfo* Coin(const std::string& code) { return GetStockByCode(code, 0x8801); }
    void SetRate(double rate)
    {
        CKtExchangeRate* rates = EnsureExchangeRate();
        rates->currencyList = {{"USD", "$"}};
        rates->rateItems = {{CodeInfo(0x8801, "USD"), rate, rate}};
        rates->displayPosition = 0;
    }
    int Col(std::uint16_t id) { return rg.LookupColumnIndex(id); }
    void Put(int row, std::uint16_t id, const std::string& text)
    {
        const int col = Col(id);
        ASSERT_GE(col, 0) << id;
        rg.SetCellMarkupText(row, col, text, kCellByIndex, nullptr);
    }
    std::string Get(int row, std::uint16_t id)
    {
        const int col = Col(id);
        return col < 0 ? std::string("<none>") : rg.GetItemText(row, col);
    }

    RescaleGrid rg;
};

TEST_F(KtGridTableRescaleTest, CellsOfOneRowTakeTheRatio)
{
    // Previous close 10.00 at rate 2: 20, so values above 20 get "+".
    struct Case {
        std::uint16_t id;
        const char* before;
        double ratio;
        const char* after;
    };
    const Case cases[] = {
        {10049, "+2.5000", 2.0, "-5.0000"},     {10049, "+25.0000", 2.0, "+50.0000"},
        {10049, "0.025", 2.0, "-0.05000"},      {10049, "0.25", 2.0, "-0.5000"},
        {10049, "0", 2.0, "-0.0000"},           {10050, "-0.0100", 2.0, "-0.02000"},
        {10050, "+0.0100", 2.0, "+0.02000"},    {10050, "0.0000", 2.0, "0.0000"},
        {10077, "0.5000", 2.0, "+0.2500"},      {10077, "0.0100", 2.0, "-0.005000"},
        {10049, NoValueText().c_str(), 2.0, NoValueText().c_str()},
        {10049, "", 2.0, ""},                   {10049, "停牌", 2.0, "停牌"},
    };
    for (const Case& c : cases) {
        Put(1, c.id, c.before);
        rg.RescalePriceCells(c.ratio);
        EXPECT_EQ(Get(1, c.id), c.after) << c.id << " " << c.before;
    }
}

TEST_F(KtGridTableRescaleTest, AmountsKeepTheirUnits)
{
    if (Col(10085) < 0) GTEST_SKIP() << "no amount columns in the dictionary";
    struct Case {
        const char* before;
        double ratio;
        const char* after;
    };
    const Case cases[] = {
        {"1.50万", 2.0, "3.00万"},     {"2.0000亿", 1.1, "2.2000亿"}, {"500万", 2.0, "1000.00万"},
        {"500", 2.0, "1000"},          {"-300", 2.0, "-600"},         {NoValueText().c_str(), 2.0, NoValueText().c_str()},
    };
    for (const Case& c : cases) {
        Put(1, 10085, c.before);
        rg.RescalePriceCells(c.ratio);
        EXPECT_EQ(Get(1, 10085), c.after) << c.before;
    }
}

TEST_F(KtGridTableRescaleTest, NothingChangesOutsideItsCase)
{
    Put(1, 10049, "+2.5000");
    for (double ratio : {0.0, -1.0}) {
        rg.RescalePriceCells(ratio);
        EXPECT_EQ(Get(1, 10049), "+2.5000");
    }
    rg.requestInfo.market = 0x1101;
    rg.RescalePriceCells(2.0);
    EXPECT_EQ(Get(1, 10049), "+2.5000");
    // No current child frame.
    rg.requestInfo.market = 0x8801;
    SetMainFrameWindow(nullptr);
    rg.RescalePriceCells(2.0);
    EXPECT_EQ(Get(1, 10049), "+2.5000");
    SetMainFrameWindow(&main);
    // Columns outside the table keep their texts.
    Put(1, 10057, "+1.00");
    rg.RescalePriceCells(2.0);
    EXPECT_EQ(Get(1, 10057), "+1.00");
    EXPECT_EQ(Get(1, 10049), "-5.0000");
}

TEST_F(KtGridTableRescaleTest, RowsPastTheLastAreSkipped)
{
    rg.displayOptions.columnSets = 3;  // the last visible row is multiplied past the list
    for (int row = 1; row <= 3; ++row) Put(row, 10049, "+30.0000");
    rg.RescalePriceCells(2.0);
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(Get(row, 10049), "+60.0000") << row;
}

// Filling at rate r and rescaling by k shows what a fill at r*k shows.
TEST_F(KtGridTableRescaleTest, RescaledRowsAgreeWithTheRowFill)
{
    struct Case {
        std::int32_t last;
        double rate;
        double k;
        const char* price;  // 现价 at rate r*k against the previous close 10.00
    };
    const Case cases[] = {{1500, 2.0, 1.5, "+45.0000"},
                          {500, 2.0, 0.5, "-5.0000"},
                          {1000, 4.0, 0.25, "10.0000"},
                          {1200, 1.0, 2.0, "+24.0000"}};
    for (const Case& c : cases) {
        StockUserInfo* s = Coin("AAA");
        std::vector<std::uint8_t> body(kForexBodySize, 0);
        auto set32 = [&](std::size_t at, std::int32_t v) { std::memcpy(body.data() + at, &v, 4); };
        auto set64 = [&](std::size_t at, double v) { std::memcpy(body.data() + at, &v, 8); };
        set32(kBodyOpen, c.last - 100);
        set32(kBodyHigh, c.last + 200);
        set32(kBodyLow, c.last - 200);
        set32(kBodyLast, c.last);
        set32(kForexBid, c.last - 10);
        set32(kForexAsk, c.last + 10);
        set64(kForexFigures + 8, 5000.0);
        set64(kForexFigures + 24, 200.0);
        std::uint8_t header[24] = {};
        auto fill = [&] {
            rg.fillBodySize = static_cast<int>(body.size());
            rg.FillRow(1, s, rg.unit, rg.decimals, s->preClose, body.data(), header, nullptr, 0x18);
            rg.fillBodySize = 0;
        };
        SetRate(c.rate * c.k);
        fill();
        std::vector<std::string> expected;
        for (std::uint16_t id : kRescaleColumns) expected.push_back(Get(1, id));
        EXPECT_EQ(expected[2], c.price) << c.last;
        SetRate(c.rate);
        fill();
        SetRate(c.rate * c.k);
        rg.RescalePriceCells(c.k);
        for (std::size_t i = 0; i < kRescaleColumns.size(); ++i)
            EXPECT_EQ(Get(1, kRescaleColumns[i]), expected[i]) << kRescaleColumns[i] << " last " << c.last;
    }
}

TEST_F(KtGridTableRescaleTest, TheTableWindowPassesTheRatioOn)
{
    CTableBaseWnd table;
    table.SetGrid(&rg);
    Put(1, 10049, "+30.0000");
    EXPECT_EQ(table.RefreshPrices(2.0), 0);
    EXPECT_EQ(Get(1, 10049), "+60.0000");
    table.RescalePriceCells(0.5);
    EXPECT_EQ(Get(1, 10049), "+30.0000");
    rg.destroy();
    table.RescalePriceCells(2.0);  // the grid's window is gone: not called
}

} // namespace kt_grid_table_rescale_local
