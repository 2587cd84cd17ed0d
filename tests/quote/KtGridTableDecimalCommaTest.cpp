// The quote grid's texts and a settings value under a decimal-comma locale: shown, stored and
// read back with the point.
#include "tests/quote/GridTableTestSupport.h"

#include "chart/drawing/DrawLine.h"
#include "common/ValueFormat.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "platform/base/Profile.h"
#include "quote/StockPriceAtPoint.h"
#include "tests/platform/base/DecimalCommaLocale.h"

#include <cstring>
#include <memory>

namespace kt_grid_table_decimal_comma_local {

using gridtabletest::GridTableFixture;

class DecimalCommaLocaleTest : public GridTableFixture {
protected:
    void SetUp() override
    {
        comma = std::make_unique<numbertest::ScopedDecimalComma>();
        ORVEX_REQUIRE_DECIMAL_COMMA(*comma);
        GridTableFixture::SetUp();
    }
    void TearDown() override
    {
        if (comma->ok())
            GridTableFixture::TearDown();
        comma.reset();
    }
    // One share with the price, change and change-percent columns; the price column's index.
    int ShowShare()
    {
        const std::vector<std::uint16_t> columns = {quotecol::kName, quotecol::kCode, 10049, 10050, 10057};
        grid.layout = columns;
        grid.rawColumns = columns;
        grid.Setup(kTableColumns);
        grid.SetStocksFromArray({Share(0)}, 1);
        grid.Setup(kTableColumns | kTableQuoteRows, 2);
        return grid.LookupColumnIndex(10049);
    }
    // The price under the pointer, as the grid reads it from the cell's text.
    float PriceAt(int col)
    {
        plat::Rect rect;
        EXPECT_TRUE(grid.geometry.GetCellClientRect(1, col, &rect));
        StockPriceAtPoint result;
        EXPECT_TRUE(grid.HitTestCell(nullptr, rect.left + 2, rect.top + 2, &result));
        return result.price;
    }
    std::unique_ptr<numbertest::ScopedDecimalComma> comma;
};

TEST_F(DecimalCommaLocaleTest, TheGridShowsAndReadsPricesWithThePoint)
{
    const int price = ShowShare();
    ASSERT_GE(price, 0);
    StockUserInfo stock;
    stock.key = CodeInfo(0x1101, "600000");
    stock.setName("测试");
    stock.preClose = 1000;
    std::vector<std::uint8_t> body(112, 0);
    const std::int32_t last = 1250;
    std::memcpy(body.data() + 12, &last, 4);
    std::uint8_t header[24] = {};
    grid.fillBodySize = int(body.size());
    grid.FillRow(1, &stock, 100, 2, stock.preClose, body.data(), header, nullptr, 0x18);
    grid.fillBodySize = 0;

    EXPECT_EQ(grid.GetItemText(1, price), "+12.50");
    EXPECT_EQ(grid.GetItemText(1, grid.LookupColumnIndex(10050)), "+2.50");
    EXPECT_EQ(grid.GetItemText(1, grid.LookupColumnIndex(10057)), "+25.00");

    EXPECT_FLOAT_EQ(PriceAt(price), 12.5f);
}

TEST_F(DecimalCommaLocaleTest, SettingsValuesKeepThePointAndReadBack)
{
    const std::string file = box.dir() + "Setting/UserSeting/x.ini";
    ASSERT_EQ(GetPublicData()->WriteIniString("数值", "价格", FormatFixedDecimals(12.5, 2), file), 1);
    const std::string stored = IniReadString("数值", "价格", "", file);
    EXPECT_EQ(stored, "12.50");
    // Read back through the grid's own reading of a price text.
    const int price = ShowShare();
    ASSERT_GE(price, 0);
    grid.SetItemText(1, price, stored);
    EXPECT_FLOAT_EQ(PriceAt(price), 12.5f);

    // The drawing lines' "Percent" list.
    const double ratios[] = {12.5, 0.382};
    ASSERT_TRUE(CDrawLine::SaveRatioValues("线", ratios, 2, file));
    EXPECT_EQ(plat::profile::readString("线", "Percent", "", file), "12.500000;0.382000;");
}

}  // namespace kt_grid_table_decimal_comma_local
