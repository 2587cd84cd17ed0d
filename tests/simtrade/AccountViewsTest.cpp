// The trading window's tabs: account values, order-list rows and their formats.
#include "simtrade/views/AccountViews.h"

#include "common/comm/ExchangeConfig.h"

#include <gtest/gtest.h>

namespace {

// A row of n fields: field k is "f<k>", with the instrument, side and prices set.
std::string Row(std::size_t n, const std::string& name, const std::string& price = "1.2")
{
    std::string row;
    for (std::size_t k = 0; k < n; ++k) {
        std::string f = "f" + std::to_string(k);
        if (k == 5) f = name;
        if (k == 6) f = "0";
        if (k >= 8 && k <= 12) f = price;
        if (k == 13 || k == 15) f = "3.14159";
        row += (k ? "|" : "") + f;
    }
    return row;
}

std::vector<CodeItem> Instruments()
{
    CodeItem eur;
    eur.code = eur.name = "EURUSD";
    eur.text = "欧元美元";
    CodeItem odd;
    odd.code = odd.name = "ABCDEF";
    odd.text = "其他";
    return {eur, odd};
}

} // namespace

TEST(AccountViews, RowsNeedTheirFieldCountAndShowTheirInstrumentsDecimals)
{
    const auto items = Instruments();
    EXPECT_TRUE(ListRows(1, "header\n" + Row(16, "EURUSD") + "\n", items).empty());
    const auto rows = ListRows(1, "header\n" + Row(17, "EURUSD") + "\n" + Row(17, "ABCDEF") + "\n" + Row(17, "ZZZ") + "\n", items);
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_EQ(rows[0].size(), 13u);
    EXPECT_EQ(rows[0][0], "f2");
    EXPECT_EQ(rows[0][3], "欧元美元");
    EXPECT_EQ(rows[0][4], "买");
    EXPECT_EQ(rows[0][6], "1.2000");
    EXPECT_EQ(rows[0][11], "3.14");
    EXPECT_EQ(rows[1][6], "1.2");   // outside the decimals table
    EXPECT_EQ(rows[2][6], "1.2");   // not listed: the row before's decimals
    EXPECT_EQ(rows[2][3], "ZZZ");
    // Deals show field 0 as their id, pending orders field 2; both need 14 fields.
    EXPECT_EQ(ListRows(3, Row(14, "EURUSD"), items).at(0).at(0), "f0");
    EXPECT_EQ(ListRows(2, Row(14, "EURUSD"), items).at(0).at(0), "f2");
    EXPECT_TRUE(ListRows(2, Row(13, "EURUSD"), items).empty());
    // Each deals column takes its own field: entry 8, held 12, deal 9, result 10.
    const auto deal = ListRows(3, "7|f1|f2|f3|t4|EURUSD|1|3|1.1|1.3|5|f11|1.4|f13", items);
    ASSERT_EQ(deal.size(), 1u);
    EXPECT_EQ(deal[0], (std::vector<std::string>{"7", "t4", "EURUSD", "欧元美元", "卖", "3", "1.1000", "1.4000",
                                                 "1.3000", "5.00"}));
    EXPECT_TRUE(ListRows(0, Row(20, "EURUSD"), items).empty());
}

TEST(AccountViews, ColumnsDecimalsAndAccountValues)
{
    EXPECT_EQ(TabColumns(1).size(), 13u);
    EXPECT_EQ(TabColumns(2).size(), 11u);
    EXPECT_EQ(TabColumns(3).size(), 10u);
    EXPECT_EQ(TabColumns(1), (std::vector<std::string>{"持仓单号", "建仓时间", "商品代码", "商品名称", "买/卖", "持仓数量",
                                                     "建仓价", "止损价", "止盈价", "持仓价", "平仓价", "当日浮动盈亏",
                                                     "占用保证金"}));
    EXPECT_EQ(TabColumns(2), (std::vector<std::string>{"委托单号", "时间", "商品代码", "商品名称", "买/卖", "数量", "委托价",
                                                     "止损价", "止盈价", "冻结保证金", "冻结手续费"}));
    EXPECT_EQ(TabColumns(3), (std::vector<std::string>{"成交单号", "成交时间", "商品代码", "商品名称", "买/卖", "数量",
                                                     "入场价", "持仓价", "成交价", "盈亏"}));
    EXPECT_TRUE(TabColumns(0).empty());
    const auto widths = ColumnWidths(3, 900);
    ASSERT_EQ(widths.size(), 10u);
    EXPECT_EQ(widths[0], 880 * 80 / 880);
    EXPECT_EQ(widths[1], 880 * 120 / 880);
    EXPECT_EQ(widths[3], 120);
    EXPECT_EQ(widths[9], 80);
    // Positions: weights 80, 120, 80, 120 and nine of 80 share 1000 - 20.
    EXPECT_EQ(ColumnWidths(1, 1000), (std::vector<int>{70, 105, 70, 105, 70, 70, 70, 70, 70, 70, 70, 70, 70}));

    EXPECT_EQ(DecimalsOf("eurusd"), 4);
    EXPECT_EQ(DecimalsOf("USDJPY"), 3);
    EXPECT_EQ(DecimalsOf("Oil"), 2);
    EXPECT_EQ(DecimalsOf("ABC"), 0);
    EXPECT_EQ(FormatPrice("1.23456", 4), "1.2346");
    EXPECT_EQ(FormatPrice("abc", 2), "0.00");
    EXPECT_EQ(FormatPrice("1.2x", 0), "1.2x");

    const auto fields = AccountFields("13900000000|1|2|3|4|5|6|7", "Tom");
    ASSERT_EQ(fields.size(), 8u);
    EXPECT_EQ(fields[0], (std::pair<std::string, std::string>{"账户名称", "Tom"}));
    const char* labels[8] = {"账户名称", "当前权益", "浮动盈亏", "可用保证金", "占用保证金", "冻结保证金", "冻结手续费", "风险率（%）"};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(fields[i].first, labels[i]) << i;
        if (i > 0) { EXPECT_EQ(fields[i].second, std::to_string(i)) << i; }  // values as received, in order
    }
    EXPECT_TRUE(AccountFields("a|1|2|3|4|5|6", "Tom").empty());
    EXPECT_TRUE(AccountFields("|1|2|3|4|5|6|7", "Tom").empty());
    EXPECT_EQ(AccountFields("a|1|2|3|4|5||", "Tom").size(), 8u);  // empty fields count
}
