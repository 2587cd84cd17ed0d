// The block distribution chart: the value range and its classes, the scales, the value unit,
// the two histograms and the markers of a double-clicked instrument.
#include "formula/blockanalysis/BlockAnalysisFixture.h"

#include "formula/blockanalysis/DlgBlockPicAnalysis.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ListBox.h"
#include "platform/ui/TestSupport.h"

#include <QImage>

using namespace formula;

namespace formulatest {
namespace {

struct Group {
    std::vector<std::unique_ptr<StockUserInfo>> own;
    BlockTypeInfo tab;
    TabStockSortData index;

    StockUserInfo* Stock(const std::string& code, const std::string& name, std::vector<double> values)
    {
        own.push_back(std::make_unique<StockUserInfo>());
        own.back()->key = CodeInfo(0x1101, code);
        own.back()->name = name;
        tab.stocks.push_back(own.back().get());
        tab.results.push_back(std::make_unique<BlockCalcRet>(std::move(values)));
        tab.otherData.push_back(std::make_unique<BlockOtherData>());
        return own.back().get();
    }
};

TEST(PicRange, TheRangeStartsFromTheValuesAndItsTopGrowsByAHundredth)
{
    const struct {
        std::vector<double> values;
        double minimum, maximum;
        int classes[3];
    } cases[] = {
        {{10, 20, 30}, 10, 30.3, {0, 49, 98}},
        // All negative: the top still moves up, so the largest value has a class.
        {{-10, -20, -30}, -30, -9.9, {99, 49, 0}},
        {{200000, 300000, 100000}, 100000, 303000, {49, 98, 0}},
        {{0, 0, 0}, 0, 1, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        Group g;
        for (size_t i = 0; i < c.values.size(); ++i)
            g.Stock("60000" + std::to_string(i), "s", {7, c.values[i]});
        g.Stock("600009", "none", {});
        const PicValueRange r = PicRangeOf(g.tab, 1);
        EXPECT_DOUBLE_EQ(r.minimum, c.minimum) << c.values[0];
        EXPECT_DOUBLE_EQ(r.maximum, c.maximum) << c.values[0];
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(r.ClassOf(c.values[i]), c.classes[i]) << c.values[i];
    }
    PicValueRange r{10, 30.3};
    EXPECT_NEAR(r.Width(), 0.203, 1e-12);
    EXPECT_EQ(r.ClassOf(30.3), -1);
    EXPECT_EQ(r.ClassOf(9.99), -1);
}

TEST(PicRange, ScalesDivisorsAndUnits)
{
    std::array<int32_t, kPicClasses> classes{};
    classes[5] = 9;
    EXPECT_EQ(PicScaleOf(classes), 10);
    classes[7] = 25;
    EXPECT_EQ(PicScaleOf(classes), 28);
    EXPECT_EQ(PicDivisorOf(-50, 12345), 1000);
    EXPECT_EQ(PicUnitLabel(1000), "X1千");
    const struct {
        int64_t divisor;
        const char* label;
    } units[] = {{1, "X1"}, {10, "X10"}, {100, "X1百"}, {100000, "X10万"}, {10000000, "X10百万"}, {1000000000, "X10亿"}};
    for (const auto& u : units)
        EXPECT_EQ(PicUnitLabel(u.divisor), u.label) << u.divisor;
    EXPECT_EQ(PicDivisorOf(-99, 99), 1);
    EXPECT_EQ(PicDivisorOf(-150, 3), 10);
}

class DlgBlockPicTest : public BlockAnalysisTest {
protected:
    void SetUp() override
    {
        BlockAnalysisTest::SetUp();
        a = g.Stock("600000", "浦发银行", {0, 10});
        b = g.Stock("600001", "甲", {0, 20});
        c = g.Stock("600002", "乙乙", {0, 30});
        g.Stock("600003", "无值", {});
        g.tab.blocks.push_back(BlockMain::Block("银行", {a, c, g.tab.stocks[3]}));
        g.index.Rebuild(g.tab.stocks);
        chart = std::make_unique<CDlgBlockPicAnalysis>(host.get(), &g.tab, &g.index, 0, 3);
        ASSERT_TRUE(chart->Create(host.get()));
        chart->show(plat::SW_SHOW);
    }
    void TearDown() override
    {
        chart.reset();
        BlockAnalysisTest::TearDown();
    }
    bool RowHas(const QImage& img, int y, QColor colour, int from, int to)
    {
        for (int x = from; x < to; ++x)
            if (img.pixelColor(x, y) == colour)
                return true;
        return false;
    }

    Group g;
    StockUserInfo* a = nullptr;
    StockUserInfo* b = nullptr;
    StockUserInfo* c = nullptr;
    std::unique_ptr<CDlgBlockPicAnalysis> chart;
};

TEST_F(DlgBlockPicTest, TheBlocksInstrumentsAreListedAndCountedWithTheGroup)
{
    EXPECT_EQ(chart->text(), "银行");
    auto* list = chart->itemAs<plat::ListBox>(kIdPicList);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getCount(), 3);
    EXPECT_EQ(list->getText(0), "浦发银行 (10.000)");
    EXPECT_EQ(list->getText(2), "无值 (0.000)");
    EXPECT_EQ(chart->GroupClasses()[0], 1);
    EXPECT_EQ(chart->GroupClasses()[49], 1);
    EXPECT_EQ(chart->GroupClasses()[98], 1);
    EXPECT_EQ(chart->BlockClasses()[0], 1);
    EXPECT_EQ(chart->BlockClasses()[98], 1);
    EXPECT_EQ(chart->BlockScale(), 2);
    EXPECT_EQ(chart->GroupScale(), 2);
}

TEST_F(DlgBlockPicTest, GreenGroupAndRedBlockLinesAndTheMarkersOfADoubleClickedClass)
{
    const plat::Rect r = chart->ChartRect();
    const int PL = r.left + 35, PB = r.bottom - 20;
    const double v = double(r.height() - 40) / 100;
    QImage img = plat::test::renderWindow(*chart);
    // Class 49 holds only a group member; class 98 a member of the block too (red over green).
    const int y49 = int(PB - 49 * v), y98 = int(PB - 98 * v);
    EXPECT_TRUE(RowHas(img, y49, QColor(0, 255, 0), PL, PL + 40));
    EXPECT_FALSE(RowHas(img, y49, QColor(255, 0, 0), PL, r.right - 6));
    EXPECT_TRUE(RowHas(img, y98, QColor(255, 0, 0), PL, PL + 40));

    auto* list = chart->itemAs<plat::ListBox>(kIdPicList);
    list->setCurSel(1); // 乙乙 (30.000)
    chart->send(plat::WM_COMMAND, plat::makeWParam(kIdPicList, plat::LBN_DBLCLK), 0);
    EXPECT_EQ(chart->SelectedClass(), 98);
    ASSERT_EQ(main.drags.size(), 1u);
    EXPECT_EQ(main.drags[0].first, plat::WParam(plat::registerMessage(kMsgCompileDragData)));
    EXPECT_EQ(CodeInfo::fromBytes(reinterpret_cast<const uint8_t*>(main.drags[0].second.code)), c->key);
    img = plat::test::renderWindow(*chart);
    const int y = r.bottom - (int(98 * v) + 20);
    EXPECT_EQ(img.pixelColor(r.right - 3, y - 2), QColor(255, 255, 255));
    EXPECT_EQ(img.pixelColor(r.right - 3, r.top + 30), QColor(255, 0, 0));
    // An entry that names no instrument of the group does nothing.
    main.drags.clear();
    list->addString("别的 (1.000)");
    list->setCurSel(3);
    chart->send(plat::WM_COMMAND, plat::makeWParam(kIdPicList, plat::LBN_DBLCLK), 0);
    EXPECT_TRUE(main.drags.empty());
    EXPECT_EQ(chart->SelectedClass(), 98);
}

} // namespace
} // namespace formulatest
