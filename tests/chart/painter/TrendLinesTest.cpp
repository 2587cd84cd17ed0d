// The intraday price line with its fill, the average line and the stick series, in pixels.
#include "chart/painter/KtLinear.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "chart/KtBaseDC.h"
#include "chart/PainterTestSupport.h"
#include "common/TempProgramDir.h"
#include "platform/base/Path.h"

namespace trendlinestest_local {

using namespace paintertest;

constexpr plat::Color kPriceLine = 0xFFFFFF;
constexpr plat::Color kAverage = plat::rgb(255, 255, 84);
constexpr plat::Color kVolumeUp = plat::rgb(255, 0, 0);
constexpr plat::Color kVolumeDown = plat::rgb(0, 255, 0);
constexpr int kBars = 100;

// Ten-byte minute records: the price, then the flags.
std::vector<std::uint8_t> MinuteRecords(const std::vector<std::int32_t>& prices)
{
    std::vector<std::uint8_t> out(prices.size() * kMinuteRecordSize, 0);
    for (std::size_t i = 0; i < prices.size(); ++i)
        std::memcpy(out.data() + i * kMinuteRecordSize, &prices[i], 4);
    return out;
}

class TrendLines : public ::testing::Test {
protected:
    void SetUp() override
    {
        guard.UseTestColors();
        guard.SetColor("分时图, 价格线", kPriceLine);
        guard.SetColor("均线", kAverage);
        guard.SetColor("成交量涨", kVolumeUp);
        guard.SetColor("成交量跌", kVolumeDown);
        // Plot (40, 20, 280, 110): 240 wide, 90 high; bar i at device x 40 + 2i.
        figure = std::make_unique<TestFigure>(plat::Rect{0, 0, 300, 120}, true);
        figure->SetParent(&page);
        LayOut(*figure, 0x000F0000, {40, 20, 20, 10}, 300, 120);
        for (int i = 0; i < kBars; ++i)
            x.push_back({float(40 + 2 * i), i});
        painter().BeginDraw(&dc);
    }
    void TearDown() override { painter().EndDraw(); }
    CKtLinear& painter() { return *figure->GetLinear(); }
    TrendLineArgs PriceArgs(const std::vector<std::uint8_t>& records)
    {
        TrendLineArgs a;
        a.pX = x.data();
        a.pItems = records.data();
        a.nCount = int(records.size() / kMinuteRecordSize);
        a.nMax = 200;
        a.nMin = 100;
        a.pLine = guard.pd()->FindColorEntry("分时图, 价格线");
        return a;
    }
    // The colour template of the current page style.
    void UseTemplate(const char* name)
    {
        std::filesystem::create_directories(plat::programDir() + "Setting");
        std::ofstream(plat::programDir() + "Setting/windowstyle.ini")
            << "[页面风格]\n配色模板=" << name << "\n字体模板=默认\n";
        savedStyle = guard.pd()->GetPageStyle().strName;
        guard.pd()->GetPageStyle().strName = "测试";
    }

    SettingsGuard guard;
    TempProgramDir dir;
    TimePage page;
    std::unique_ptr<TestFigure> figure;
    std::vector<BarPos> x;
    QImage image = BlackImage(300, 120);
    plat::Dc dc{image};
    std::string savedStyle;
};

TEST_F(TrendLines, PriceAndAverageLinesAtTheirHeightsWithGapsLeftOpen)
{
    std::vector<std::int32_t> prices(kBars, 150);
    prices[30] = prices[31] = kChartNoValue;
    const std::vector<std::uint8_t> records = MinuteRecords(prices);
    painter().DrawTrendPriceLine(PriceArgs(records));
    // 150 of 100..200 is 45 of 90 rows: y 65.
    EXPECT_EQ(PixelAt(image, 60, 65), kPriceLine);
    EXPECT_EQ(PixelAt(image, 101, 65), 0u);  // the gap is not bridged
    EXPECT_EQ(PixelAt(image, 120, 65), kPriceLine);
    EXPECT_EQ(PixelAt(image, 60, 70), 0u);   // no fill without the option

    std::vector<std::int32_t> average(kBars, 120);
    TrendLineArgs a = PriceArgs(records);
    a.pItems = average.data();
    a.pLine = guard.pd()->FindColorEntry("均线");
    painter().DrawAverageLine(a);
    EXPECT_EQ(PixelAt(image, 60, 92), kAverage);
}

TEST_F(TrendLines, AnEqualRangeDrawsNothing)
{
    const std::vector<std::uint8_t> records = MinuteRecords(std::vector<std::int32_t>(kBars, 150));
    TrendLineArgs a = PriceArgs(records);
    a.nMax = a.nMin = 150;
    painter().DrawTrendPriceLine(a);
    EXPECT_FALSE(AnyPixel(image, {0, 0, 300, 120}, [](plat::Color c) { return c != 0; }));
}

TEST_F(TrendLines, TheFillFadesUnderTheLineOnlyForTheClassicTemplates)
{
    guard.pd()->SetOptions(kOptPriceLineGradient, 0);
    const std::vector<std::uint8_t> records = MinuteRecords(std::vector<std::int32_t>(kBars, 150));
    UseTemplate("黑色经典");
    painter().DrawTrendPriceLine(PriceArgs(records));
    const plat::Color under = PixelAt(image, 60, 70);
    EXPECT_NE(under, 0u);
    EXPECT_NE(under, kPriceLine);
    EXPECT_EQ(plat::redOf(under), plat::greenOf(under));
    EXPECT_EQ(plat::greenOf(under), plat::blueOf(under));

    image.fill(Qt::black);
    UseTemplate("蓝色风格");
    painter().DrawTrendPriceLine(PriceArgs(records));
    EXPECT_EQ(PixelAt(image, 60, 65), kPriceLine);
    EXPECT_EQ(PixelAt(image, 60, 70), 0u);
    guard.pd()->GetPageStyle().strName = savedStyle;
}

TEST_F(TrendLines, SelectionMarksKeepATenthOfThePlotApart)
{
    const std::vector<std::uint8_t> records = MinuteRecords(std::vector<std::int32_t>(kBars, 150));
    TrendLineArgs a = PriceArgs(records);
    a.nMarkColor = 0xFF;
    painter().DrawTrendPriceLine(a);
    // The first mark at offset 26 (more than 24 from the left): an inverted 6 x 6 square.
    EXPECT_EQ(PixelAt(image, 66, 63), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(image, 60, 63), 0u);
    EXPECT_EQ(PixelAt(image, 50, 63), 0u);
    EXPECT_EQ(PixelAt(image, 92, 63), 0xFFFFFFu);  // the next at offset 52
    EXPECT_EQ(PixelAt(image, 80, 63), 0u);
}

TEST_F(TrendLines, VolumeSticksFollowThePriceDirection)
{
    std::vector<std::int32_t> prices(kBars, 150), volumes(kBars, 0);
    volumes[20] = 50;
    prices[21] = 140;
    volumes[21] = 50;
    prices[22] = 140;
    volumes[22] = 0;  // exactly nMin: no stick
    prices[23] = 140;
    volumes[23] = 50;
    StickArgs s;
    s.pX = x.data();
    s.pPrices = prices.data();
    s.pValues = volumes.data();
    s.nCount = kBars;
    s.nMax = 100;
    s.nMin = 0;
    s.pUp = guard.pd()->FindColorEntry("成交量涨");
    s.pDown = guard.pd()->FindColorEntry("成交量跌");
    painter().DrawVolumeBarsEx(s);
    EXPECT_EQ(PixelAt(image, 80, 100), kVolumeUp);
    EXPECT_EQ(PixelAt(image, 80, 67), kVolumeUp);   // height 44: from y 109 up to y 67
    EXPECT_EQ(PixelAt(image, 80, 66), 0u);
    EXPECT_EQ(PixelAt(image, 82, 100), kVolumeDown);
    EXPECT_EQ(PixelAt(image, 84, 100), 0u);
    EXPECT_EQ(PixelAt(image, 86, 100), kVolumeUp);  // an equal price keeps the up colour
    image.fill(Qt::black);
    s.nMax = 0;
    painter().DrawVolumeBarsEx(s);
    EXPECT_FALSE(AnyPixel(image, {0, 0, 300, 120}, [](plat::Color c) { return c != 0; }));
}

TEST_F(TrendLines, CenteredSticksRiseAndFallFromTheMiddle)
{
    std::vector<std::int32_t> values(kBars, 0);
    values[30] = 100;   // x 100
    values[35] = -100;  // x 110
    CenteredStickArgs c;
    c.pX = x.data();
    c.pValues = values.data();
    c.nCount = kBars;
    c.nMax = 200;
    c.pUp = guard.pd()->FindColorEntry("成交量涨");
    c.pDown = guard.pd()->FindColorEntry("成交量跌");
    painter().DrawCenteredSticks(c);
    // The middle is y 65; 100 of 200 reaches half the height, 45 rows, above it.
    EXPECT_EQ(PixelAt(image, 100, 20), kVolumeUp);
    EXPECT_EQ(PixelAt(image, 100, 19), 0u);
    EXPECT_EQ(PixelAt(image, 100, 64), kVolumeUp);
    EXPECT_EQ(PixelAt(image, 110, 100), kVolumeDown);
    EXPECT_EQ(PixelAt(image, 105, 64), 0u);
}

TEST_F(TrendLines, LongSeriesKeepTheirFillPointsInABufferOfTheirOwnSize)
{
    guard.pd()->SetOptions(kOptPriceLineGradient, 0);
    UseTemplate("白色经典");
    constexpr int kLong = 30000;
    std::vector<BarPos> longX;
    for (int i = 0; i < kLong; ++i)
        longX.push_back({40.0f + 240.0f * float(i) / kLong, i});
    const std::vector<std::uint8_t> records = MinuteRecords(std::vector<std::int32_t>(kLong, 150));
    TrendLineArgs a = PriceArgs(records);
    a.pX = longX.data();
    a.nCount = kLong;
    painter().DrawTrendPriceLine(a);
    EXPECT_EQ(PixelAt(image, 200, 65), kPriceLine);
    EXPECT_NE(PixelAt(image, 200, 80), 0u);  // the fill reaches across
    guard.pd()->GetPageStyle().strName = savedStyle;
}

TEST_F(TrendLines, ThroughTheWrapperPrintingDrawsTheWhiteLineBlack)
{
    image.fill(Qt::white);
    dc.setPrinting(true);
    CKtBaseDC wrapper(dc);
    const std::vector<std::uint8_t> records = MinuteRecords(std::vector<std::int32_t>(kBars, 150));
    TrendLineArgs a = PriceArgs(records);
    a.pDC = &wrapper;
    painter().DrawTrendPriceLine(a);
    EXPECT_EQ(PixelAt(image, 60, 65), 0u);
    EXPECT_EQ(PixelAt(image, 60, 70), 0xFFFFFFu);
    dc.setPrinting(false);
}

TEST_F(TrendLines, DirectVolumeSticksScaleAgainstTheRoundedIntegerTop)
{
    painter().EndDraw();
    CKtLinear& p = painter();
    p.AddState(kGfxLeftTexts);
    p.SetYDivisions(4);
    p.SetValueRange(0, 1001, 0, 0, 1, 0, 0);
    p.SetIntegerScale(true);
    figure->Paint(&dc);  // the left scale computes its rounded top
    const int top = p.GetIntScaleTop();
    ASSERT_GT(top, 1001);
    image.fill(Qt::black);
    p.BeginDraw(&dc);
    std::vector<std::uint8_t> records = MinuteRecords(std::vector<std::int32_t>(kBars, 150));
    std::vector<std::int32_t> volumes(kBars, 0);
    volumes[20] = 1000;
    StickArgs s;
    s.pX = x.data();
    s.pPrices = records.data();
    s.pValues = volumes.data();
    s.nCount = kBars;
    s.nMax = 1001;
    s.nMin = 0;
    s.pUp = guard.pd()->FindColorEntry("成交量涨");
    s.pDown = guard.pd()->FindColorEntry("成交量跌");
    p.DrawVolumeBars(s);
    const int h = int(90.0 * 1000 / top + 0.5) - 1;
    EXPECT_EQ(PixelAt(image, 80, 110 - h + 1), kVolumeUp);
    EXPECT_EQ(PixelAt(image, 80, 110 - h), 0u);
}

} // namespace trendlinestest_local
