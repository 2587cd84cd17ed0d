// The arithmetic of block analysis: the code index, the block statistics, the value formats, the
// definitions file and the export text.
#include "formula/blockanalysis/BlockStatistics.h"

#include "common/instruments/StockUserInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace formula;

namespace formulatest {
namespace {

struct Tab {
    std::vector<std::unique_ptr<StockUserInfo>> own;
    BlockTypeInfo tab;
    TabStockSortData index;

    StockUserInfo* Stock(uint16_t market, const char* code, std::vector<double> values, double weight = 1)
    {
        own.push_back(std::make_unique<StockUserInfo>());
        own.back()->key = CodeInfo(market, code);
        tab.stocks.push_back(own.back().get());
        tab.results.push_back(std::make_unique<BlockCalcRet>(std::move(values)));
        tab.otherData.push_back(std::make_unique<BlockOtherData>());
        tab.otherData.back()->value = weight;
        return own.back().get();
    }
    void Block(const char* name, std::vector<StockUserInfo*> stocks)
    {
        tab.blocks.push_back(std::make_unique<BlockInfo>());
        tab.blocks.back()->name = name;
        tab.blocks.back()->stocks = std::move(stocks);
    }
};

std::vector<ListColHandName> Columns(std::vector<int> methods)
{
    std::vector<ListColHandName> c(2);
    c[0].name = "板块名";
    c[1].name = "股票数";
    for (int m : methods) {
        ListColHandName p;
        p.name = "p" + std::to_string(c.size());
        p.method = m;
        c.push_back(p);
    }
    return c;
}

ListDrowData Rows(const BlockTypeInfo& tab)
{
    ListDrowData data;
    for (const auto& b : tab.blocks)
        data.rows.push_back({b->name, {double(b->stocks.size())}});
    return data;
}

TEST(BlockStatistics, MeansWeightedMeansAndSumsOverTheBlocks)
{
    Tab t;
    std::vector<StockUserInfo*> ten;
    for (int i = 0; i < 10; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "6000%02d", i);
        // The last two have no values: out of the sums, in the divisor of the mean.
        ten.push_back(t.Stock(0x1101, code, i < 8 ? std::vector<double>{double(i + 1), double(i + 1), double(i + 1)}
                                                  : std::vector<double>{},
                              2));
    }
    t.Block("十股", ten);
    StockUserInfo* lone = t.Stock(0x1101, "600100", {5, 5, 5}, 0);
    t.Block("零权", {lone});
    t.Block("空", {});
    t.index.Rebuild(t.tab.stocks);
    ListDrowData data = Rows(t.tab);
    std::vector<int> progress;
    ComputeBlockStatistics(t.tab, t.index, Columns({kMethodMean, kMethodWeighted, kMethodSum}), data,
                           [&](int p) { progress.push_back(p); });
    EXPECT_EQ(data.columns, 5);
    EXPECT_EQ(data.rows[0].values, (std::vector<double>{10, 36.0 / 10, 72.0 / 16, 36}));
    // A weight sum of 0 gives 0, not a non-finite mean.
    EXPECT_EQ(data.rows[1].values, (std::vector<double>{1, 5, 0, 5}));
    EXPECT_EQ(data.rows[2].values, (std::vector<double>{0, 0, 0, 0}));
    // The empty block sends no progress.
    EXPECT_EQ(progress, (std::vector<int>{100, 133}));
}

TEST(BlockStatistics, FourBlocksReportAQuarterEach)
{
    Tab t;
    for (const char* code : {"000001", "000002", "000003", "000004"})
        t.Block(code, {t.Stock(0x1201, code, {1})});
    t.index.Rebuild(t.tab.stocks);
    ListDrowData data = Rows(t.tab);
    std::vector<int> progress;
    ComputeBlockStatistics(t.tab, t.index, Columns({kMethodMean}), data, [&](int p) { progress.push_back(p); });
    EXPECT_EQ(progress, (std::vector<int>{100, 125, 150, 175}));
}

TEST(BlockStatistics, OneCodeOfTwoMarketsKeepsItsOwnValues)
{
    Tab t;
    StockUserInfo* sz = t.Stock(0x1201, "000001", {200});
    StockUserInfo* sh = t.Stock(0x1101, "000001", {100});
    t.Block("沪", {sh});
    t.Block("深", {sz});
    t.index.Rebuild(t.tab.stocks);
    EXPECT_EQ(t.index.Find(sh->key), 1);
    EXPECT_EQ(t.index.Find(sz->key), 0);
    EXPECT_EQ(t.index.Find(CodeInfo(0x1101, "000002")), -1);
    // Sorted by the numeric code, then the market.
    ASSERT_EQ(t.index.Entries().size(), 2u);
    EXPECT_EQ(t.index.Entries()[0].code.market, 0x1101);
    EXPECT_EQ(t.index.Entries()[0].key, 1);
    ListDrowData data = Rows(t.tab);
    ComputeBlockStatistics(t.tab, t.index, Columns({kMethodSum}), data, {});
    EXPECT_EQ(data.rows[0].values[1], 100);
    EXPECT_EQ(data.rows[1].values[1], 200);
}

TEST(BlockStatistics, ValuesShorterThanTheProjectsCountAsNone)
{
    Tab t;
    t.Block("b", {t.Stock(0x1101, "600000", {7}), t.Stock(0x1101, "600001", {1, 2})});
    t.index.Rebuild(t.tab.stocks);
    ListDrowData data = Rows(t.tab);
    ComputeBlockStatistics(t.tab, t.index, Columns({kMethodSum, kMethodSum}), data, {});
    EXPECT_EQ(data.rows[0].values, (std::vector<double>{2, 1, 2}));
}

TEST(BlockStatistics, CodeKeysReadTheLeadingDigits)
{
    const struct {
        const char* code;
        int32_t key;
    } cases[] = {{"000001", 1}, {"600000", 600000}, {"12AB34", 12}, {"AB", 0}, {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CodeKey(CodeInfo(0x1101, c.code)), c.key) << c.code;
}

TEST(BlockStatistics, FormatsAndTheirZeroForms)
{
    const struct {
        double v;
        int format;
        const char* text;
    } cases[] = {{12.7, 0, "12"},      {-12.7, 0, "-12"},  {0, 0, "0"},      {3.14159, 1, "3.14"},   {0, 1, "0.00"},
                 {3.14159, 2, "3.142"}, {0, 2, "0.000"},   {123.45, 3, "1.234500e+02"}, {0, 3, "0"}, {2.5, 4, "2.500"},
                 {0, 4, "0"},          {2.5, 9, "2.50"},   {0, 9, "0"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatBlockValue(c.v, c.format), c.text) << c.v << " " << c.format;
}

TEST(BlockDefinitions, ProjectsRoundTripAndWholeLinesAreKept)
{
    std::vector<ListColHandName> read = Columns({});
    ParseBlockDefinitions("[涨幅]\n;ZF\n1-0\n", read);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[2].name, "涨幅");
    EXPECT_EQ(read[2].formula, "ZF");
    EXPECT_EQ(read[2].format, 1);
    EXPECT_EQ(read[2].method, 0);
    EXPECT_EQ(FormatBlockDefinitions(read), "[涨幅]\n;ZF\n1-0\n");

    std::vector<ListColHandName> blanks = Columns({});
    ListColHandName p;
    p.name = "均 线";
    p.formula = "MA (CLOSE, 5)";
    p.format = 2;
    p.method = 2;
    blanks.push_back(p);
    std::vector<ListColHandName> back = Columns({});
    ParseBlockDefinitions(FormatBlockDefinitions(blanks), back);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[2].name, "均 线");
    EXPECT_EQ(back[2].formula, "MA (CLOSE, 5)");
    EXPECT_EQ(back[2].format, 2);
    EXPECT_EQ(back[2].method, 2);
}

TEST(BlockDefinitions, LinesBeforeTheFirstSectionAndMissingDigitsChangeNothing)
{
    std::vector<ListColHandName> read = Columns({});
    ParseBlockDefinitions("3-2\r\n;XX\r\n  [甲]\r\n;A\r\n\r\n[乙]\r\n2-1\r\n[坏\r\n", read);
    EXPECT_EQ(read[0].name, "板块名");
    EXPECT_EQ(read[0].formula, "");
    EXPECT_EQ(read[0].format, 1);
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[2].name, "甲");
    EXPECT_EQ(read[2].formula, "A");
    // A section without a digit line: format 1, method 0.
    EXPECT_EQ(read[2].format, 1);
    EXPECT_EQ(read[2].method, 0);
    EXPECT_EQ(read[3].name, "乙");
    EXPECT_EQ(read[3].format, 2);
    EXPECT_EQ(read[3].method, 1);
    EXPECT_EQ(read[3].width, kProjectColumnWidth);
}

TEST(BlockExport, TheNamesWidthInGbkBytesDecidesItsTabs)
{
    std::vector<ListColHandName> columns = Columns({kMethodMean, kMethodSum});
    ListDrowData data;
    data.columns = 3; // only the first project computed
    data.rows.push_back({"四个汉字", {12, 1.5, 9}});
    data.rows.push_back({"两字", {3, 0.25, 9}});
    EXPECT_EQ(FormatBlockExport(columns, data), "板块名\t\t股票数\t\tp2\t\tp3\t\t\r\n"
                                                "四个汉字\t12\t\t1.50\t\t\r\n"
                                                "两字\t\t3\t\t0.25\t\t\r\n");
}

} // namespace
} // namespace formulatest
