// The finance graphic figure: units chosen for the title, value and date labels, tips and the
// pixels of its bars.
#include "chart/figures/KtGraphicFinanceFigure.h"

#include <QImage>
#include <cstring>

#include <gtest/gtest.h>

#include "chart/objects/ChartObjectsTestSupport.h"
#include "platform/paint/Dc.h"

namespace GraphicFinanceFigureTest_local {

std::uint32_t FloatWord(float f)
{
    std::uint32_t w = 0;
    std::memcpy(&w, &f, sizeof w);
    return w;
}

// Rows of (date, value) for field index 0.
std::vector<std::vector<std::uint32_t>> Rows(const std::vector<std::pair<int, float>>& values)
{
    std::vector<std::vector<std::uint32_t>> rows;
    for (const auto& [date, value] : values)
        rows.push_back({std::uint32_t(date), FloatWord(value), FloatWord(-1.0f)});
    return rows;
}

void Fill(CKtGraphicFinanceFigure& figure, int divisor, const char* unit,
          const std::vector<std::pair<int, float>>& values, const char* title)
{
    FinanceUnitDescriptor d;
    d.divisor = divisor;
    d.unitText = unit;
    figure.SetFieldIndex(0);
    figure.SetUnitInfo(&d);
    const auto rows = Rows(values);
    figure.SetData(&rows);
    figure.SetTitle(title);
}

TEST(GraphicFinanceFigure, StartsWithItsDefaults)
{
    CKtGraphicFinanceFigure figure;
    EXPECT_EQ(figure.GetHelpID(), "[财务图示]");
    EXPECT_EQ(figure.GetFieldIndex(), -1);
    EXPECT_EQ(figure.GetDecimals(), 2);
    EXPECT_EQ(figure.GetUnitDivisor(), 10000);
    EXPECT_EQ(figure.GetUnitText(), "万");
    EXPECT_EQ(figure.GetBorderColour(), plat::rgb(128, 0, 0));
    GFFITEMEX item;
    EXPECT_EQ(item.barColour, plat::rgb(0, 192, 0));
    EXPECT_EQ(item.valueTextColour, plat::rgb(0, 212, 0));
    EXPECT_EQ(item.dateTextColour, plat::rgb(0, 128, 128));
    EXPECT_EQ(item.reserved1[0], 15555);
    EXPECT_EQ(item.reserved1[1], 7);
}

TEST(GraphicFinanceFigure, UnitOfTheTitleByDescriptor)
{
    struct Case {
        const char* name;
        int divisor;
        const char* unit;
        float smallest;
        const char* title;
        int displayDivisor;
    } cases[] = {
        {"thousands, a quarter million", 1000, "千元", 250000.0f, "营业收入(亿元)", 100000},
        {"thousands, above 1000", 1000, "千元", 5000.0f, "营业收入(百万元)", 1000},
        {"thousands, small", 1000, "千元", 500.0f, "营业收入(千元)", 1000},
        {"ten thousands, 5000", 10000, "万股", 5000.0f, "营业收入(百万股)", 100},
        {"ten thousands, large", 10000, "万股", 50000.0f, "营业收入(亿股)", 10000},
        {"ten thousands, small", 10000, "万股", 50.0f, "营业收入(万股)", 10000},
        {"percent keeps the divisor", 1000, "%", 250000.0f, "营业收入(%)", 1000},
        {"other divisor", 1, "元", 250000.0f, "营业收入(元)", 1},
    };
    for (const Case& c : cases) {
        CKtGraphicFinanceFigure figure;
        Fill(figure, c.divisor, c.unit, {{20221231, c.smallest * 4}, {20230331, c.smallest}, {20230630, 0.0f}},
             "营业收入");
        EXPECT_EQ(figure.GetTitle(), c.title) << c.name;
        EXPECT_EQ(figure.GetUnitDivisor(), c.displayDivisor) << c.name;
    }
}

TEST(GraphicFinanceFigure, ValueLabels)
{
    CKtGraphicFinanceFigure figure;
    Fill(figure, 1000, "千元", {{20231231, 1000000.0f}, {20230930, 250000.0f}}, "营业收入");
    std::string date;
    std::string value;
    figure.FormatItemTexts(1, date, value);
    EXPECT_EQ(value, "2.50");
    Fill(figure, 10000, "万股", {{20231231, 5000.0f}, {20230930, -70000.0f}}, "总股本");
    figure.FormatItemTexts(0, date, value);
    EXPECT_EQ(value, "50.00");
    figure.FormatItemTexts(1, date, value);
    EXPECT_EQ(value, "-700.00");

    struct Case {
        double value;
        int decimals;
        int divisor;
        const char* expected;
    } cases[] = {
        {0.0, 2, 100, "__"},      {12.0, 2, 100, "0.12000"}, {-12.0, 2, 100, "-0.12000"},
        {1234.0, 2, 100, "12.34"}, {100.0, 2, 100, "1.00"},   {1299.0, 0, 100, "12"},
        {-5.0, 2, 0, "-5.00"},
    };
    for (const Case& c : cases) {
        std::string out;
        FormatFinanceValue(out, c.value, c.decimals, c.divisor, false);
        EXPECT_EQ(out, c.expected) << c.value << " " << c.decimals;
    }
}

TEST(GraphicFinanceFigure, NoItemsAndAllZero)
{
    CKtGraphicFinanceFigure figure;
    Fill(figure, 1000, "千元", {}, "营业收入");
    EXPECT_EQ(figure.GetTitle(), "营业收入");
    int divisor = 1;
    EXPECT_EQ(figure.GetDisplayUnit(&divisor), 0);

    Fill(figure, 1000, "千元", {{20231231, 0.0f}, {20221231, 0.0f}}, "营业收入");
    for (int i = 0; i < figure.GetItemCount(); ++i) {
        std::string date;
        std::string value;
        figure.FormatItemTexts(i, date, value);
        EXPECT_EQ(value, "__");
    }
}

TEST(GraphicFinanceFigure, DateLabelsAndTips)
{
    CKtGraphicFinanceFigure figure;
    Fill(figure, 1000, "千元", {{20231231, 250000.0f}, {20230331, 500000.0f}}, "营业收入");
    std::string date;
    std::string value;
    figure.FormatItemTexts(0, date, value);
    EXPECT_EQ(date, "2023");
    figure.FormatItemTexts(1, date, value);
    EXPECT_EQ(date, "20230331");

    const plat::Rect rect{0, 0, 200, 100};
    figure.SetRect(&rect, nullptr);
    std::string tip;
    EXPECT_EQ(figure.GetTipTextAt(tip, {10, 50}), 1);
    EXPECT_EQ(tip, "营业收入  日期：20231231  数据：250000.000000 (千元)");
    EXPECT_EQ(figure.GetTipTextAt(tip, {150, 50}), 1);
    EXPECT_EQ(tip.rfind("营业收入  日期：20230331", 0), 0u);
    EXPECT_EQ(figure.GetTipTextAt(tip, {300, 50}), 0);
    EXPECT_EQ(tip, "");
    EXPECT_EQ(figure.HitItem({199, 50}), 1);
    // Three columns of 66 pixels leave two pixels that are in no column: the tip is the title.
    Fill(figure, 1000, "千元", {{20231231, 1.0f}, {20221231, 2.0f}, {20211231, 3.0f}}, "营业收入");
    EXPECT_EQ(figure.HitItem({199, 50}), -1);
    EXPECT_EQ(figure.GetTipTextAt(tip, {199, 50}), 1);
    EXPECT_EQ(tip, figure.GetTitle());
}

TEST(GraphicFinanceFigure, PositiveAndNegativeBarPixels)
{
    charttest::EnsureApp();
    CKtGraphicFinanceFigure figure;
    Fill(figure, 1, "元", {{20231231, 100.0f}, {20221231, -50.0f}}, "");
    const plat::Rect rect{0, 0, 200, 200};
    figure.SetRect(&rect, nullptr);
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::gray);
    {
        plat::Dc dc(image);
        figure.Draw(&dc, &rect);
    }
    auto at = [&](int x, int y) { return plat::fromPixel(image.pixel(x, y)); };
    // Column width 100, bar width and depth 12: the front faces are centred 6 pixels left.
    int top = -1;
    for (int y = 0; y < 200 && top < 0; ++y)
        if (at(40, y) == plat::rgb(0, 192, 0))
            top = y;
    ASSERT_GE(top, 0);
    EXPECT_EQ(at(40, top - 1), plat::rgb(0, 153, 0)); // the shaded top face
    const plat::Color lower = at(40, top + 60);
    EXPECT_EQ(plat::redOf(lower), 0);
    EXPECT_LT(plat::greenOf(lower), 192);
    EXPECT_GT(plat::greenOf(lower), 0);

    int grey = -1;
    for (int y = 0; y < 200 && grey < 0; ++y)
        if (at(140, y) == plat::rgb(212, 212, 212))
            grey = y;
    ASSERT_GT(grey, top); // half the height
    EXPECT_GT(plat::redOf(at(140, grey + 20)), 212);
    int white = 0;
    for (int y = 0; y < grey - 12; ++y)
        for (int x = 100; x < 160; ++x)
            white += at(x, y) == plat::rgb(255, 255, 255);
    EXPECT_GT(white, 0); // the negative value's label
    int whiteAbovePositive = 0;
    for (int y = 0; y < top - 12; ++y)
        for (int x = 1; x < 60; ++x)
            whiteAbovePositive += at(x, y) == plat::rgb(255, 255, 255);
    EXPECT_EQ(whiteAbovePositive, 0);
    EXPECT_EQ(at(0, 0), plat::rgb(128, 0, 0)); // the frame
}

TEST(GraphicFinanceFigure, TitleNeedsAViewWithAnInstrumentOrADataSource)
{
    charttest::EnsureApp();
    CKtGraphicFinanceFigure figure;
    Fill(figure, 1000, "千元", {{20231231, 250000.0f}}, "营业收入");
    const plat::Rect rect{0, 0, 200, 200};
    figure.SetRect(&rect, nullptr);
    QImage image(200, 200, QImage::Format_RGB32);
    plat::Dc dc(image);
    figure.Draw(&dc, &rect);
    EXPECT_EQ(figure.GetTitleHeight(), 0);
    charttest::RecordingView view;
    figure.SetFigureView(&view);
    int source = 1;
    figure.SetDataSource(&source);
    figure.Draw(&dc, &rect);
    EXPECT_GT(figure.GetTitleHeight(), 8);
    EXPECT_EQ(plat::fromPixel(image.pixel(3, 2)), plat::rgb(128, 0, 0)); // the title band
    EXPECT_EQ(figure.GetItemRect(0).top, figure.GetTitleHeight());
}

TEST(GraphicFinanceFigure, ItemColoursAndRedraws)
{
    charttest::EnsureApp();
    CKtGraphicFinanceFigure figure;
    Fill(figure, 1, "元", {{20231231, 1.0f}, {20221231, 2.0f}, {20211231, 3.0f}}, "");
    figure.SetItemColours(1, plat::rgb(1, 2, 3), plat::Color(-1), plat::rgb(7, 8, 9), false);
    EXPECT_EQ(figure.GetItem(1)->barColour, plat::rgb(1, 2, 3));
    EXPECT_EQ(figure.GetItem(1)->topColour, plat::rgb(1, 2, 3));
    EXPECT_EQ(figure.GetItem(1)->sideColour, plat::rgb(7, 8, 9));
    EXPECT_EQ(figure.GetItem(0)->barColour, CKtGraphicFinanceFigure::kDefaultBarColour);
    figure.SetItemColours(-1, plat::rgb(50, 60, 70), plat::rgb(1, 1, 1), plat::Color(-1), false);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(figure.GetItem(i)->barColour, plat::rgb(50, 60, 70));
        EXPECT_EQ(figure.GetItem(i)->topColour, plat::rgb(1, 1, 1));
        EXPECT_EQ(figure.GetItem(i)->sideColour, plat::rgb(50, 60, 70));
    }
    figure.SetItemColours(7, 0, 0, 0, true); // no such item, no owner window: nothing
    figure.SetDisplayMode(3, true);
    EXPECT_EQ(figure.GetDisplayModeValue(), 3);
    int source = 0;
    figure.SetDataSource(&source);
    figure.SetDataSource(nullptr); // null is not stored
    EXPECT_EQ(figure.GetDataSource(), &source);
    figure.SetUnitInfo(nullptr);
    EXPECT_EQ(figure.GetUnitText(), "元");
    figure.Release();
    EXPECT_EQ(figure.GetItemCount(), 0);
}

} // namespace GraphicFinanceFigureTest_local
