// The moving cost distribution: the age layers, the two distributions of a bar's volume, the
// window, the summary texts, the placement, tall plots and the settings in the profile.
#include "chart/painter/MoveCost.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/KtControlApp.h"
#include "chart/MoveCostState.h"
#include "chart/painter/KLinePainterTestSupport.h"
#include "tests/common/instruments/InstrumentTestSupport.h"

namespace movecosttest_local {

using namespace klinetest;

// A K-line figure of the plot height whose prices equal their height: row r is price H - r.
class MoveCost : public ::testing::Test {
protected:
    void SetUp() override
    {
        guard.UseTestColors();
        *GetMoveCostSettings() = MoveCostSettings{};
        MakeFigure(200, 100);
    }
    void TearDown() override
    {
        if (dc)
            painter().EndDraw();
        *GetMoveCostSettings() = MoveCostSettings{};
    }
    void MakeFigure(int w, int h)
    {
        width = w;
        height = h;
        figure = std::make_unique<CDrawTechKLine>(plat::Rect{0, 0, w, h}, plat::Rect{});
        LayOut(*figure, 0, {0, 0, 0, 0}, w, h);
        painter().SetValueRange(0, h, 0, 0, 1, 0, 0);
        figure->SetKLineDataBlock(&data);
    }
    CKtLinear& painter() { return *figure->GetLinear(); }
    // n bars without volume; the test puts volume on some.
    void EmptyBars(int n) { data.Bars().assign(std::size_t(n), Bar(50, 50, 50, 50, 0)); }
    void Put(int index, int high, int low, std::uint32_t volume)
    {
        data.Bars()[std::size_t(index)] = Bar(low, high, low, low, volume, 20240100 + std::uint32_t(index % 28));
    }
    const double* Layer(int k) const { return GetMoveCostLayers().Layer(k); }
    void BeginPaint()
    {
        image = BlackImage(width, height);
        dc = std::make_unique<plat::Dc>(image);
        painter().BeginDraw(dc.get());
    }

    SettingsGuard guard;
    instrtest::Sandbox box;
    AnalisysObjData data;
    MoveCostState state;
    std::unique_ptr<CDrawTechKLine> figure;
    int width = 0;
    int height = 0;
    QImage image;
    std::unique_ptr<plat::Dc> dc;
};

TEST_F(MoveCost, AgesFallIntoTheBeforeLayersByTheDefaultLimits)
{
    guard.pd()->SetOptions(kOptMoveCostBefore, 0);
    EmptyBars(121);
    const int v = 120;
    Put(v - 35, 90, 80, 1000);  // rows 10-20
    Put(v - 5, 70, 60, 1000);   // rows 30-40
    Put(v - 120, 50, 40, 1000); // rows 50-60
    ASSERT_EQ(painter().CalcMoveCost(&data, &state, 0, 0, v), 1);
    EXPECT_TRUE(state.IsComputed());
    // Layer k holds what is at least as old as its limit.
    EXPECT_GT(Layer(3)[15], 0.0);
    EXPECT_EQ(Layer(4)[15], 0.0);
    EXPECT_GT(Layer(0)[35], 0.0);
    EXPECT_EQ(Layer(1)[35], 0.0);
    EXPECT_GT(Layer(10)[55], 0.0);
    // The triangle's top row gets nothing, its middle row 4V x 5 / 10 / 10.
    EXPECT_EQ(Layer(0)[10], 0.0);
    EXPECT_EQ(Layer(0)[15], 200.0);
    EXPECT_EQ(GetMoveCostResult()->nDate, std::int32_t(data.Bars()[v].date));
    EXPECT_DOUBLE_EQ(state.dMaxRow, 200.0);
}

TEST_F(MoveCost, UniformDistributionFillsTheRowsAboveTheLow)
{
    guard.pd()->SetOptions(kOptMoveCostBefore, 0);
    GetMoveCostSettings()->nMode = kMoveCostUniform;
    EmptyBars(1);
    Put(0, 90, 86, 1000);  // rows 10-14
    ASSERT_EQ(painter().CalcMoveCost(&data, &state, 0, 0, 0), 1);
    for (int r = 9; r <= 15; ++r)
        EXPECT_EQ(Layer(0)[r], r >= 10 && r <= 13 ? 200.0 : 0.0) << r;
    // One row high: nothing in either mode.
    Put(0, 90, 90, 1000);
    ASSERT_EQ(painter().CalcMoveCost(&data, &state, 0, 0, 0), 1);
    EXPECT_EQ(Layer(0)[10], 0.0);
}

TEST_F(MoveCost, WithoutFinanceDataTheWindowIsTheFallbackBars)
{
    guard.pd()->SetOptions(kOptMoveCostBefore, 0);
    EmptyBars(601);
    Put(100, 90, 80, 1000);  // 500 bars back: in the window
    Put(99, 70, 60, 1000);   // 501 back: out
    ASSERT_EQ(painter().CalcMoveCost(&data, &state, 0, 0, 600), 1);
    EXPECT_GT(Layer(0)[15], 0.0);
    EXPECT_EQ(Layer(0)[35], 0.0);
    state.nFallbackBars = 0;
    EXPECT_EQ(painter().CalcMoveCost(&data, &state, 0, 0, 600), 0);
    EXPECT_FALSE(state.IsComputed());
    // No data, or a bar outside it.
    state.nFallbackBars = 500;
    EXPECT_EQ(painter().CalcMoveCost(nullptr, &state, 0, 0, 0), 0);
    EXPECT_EQ(painter().CalcMoveCost(&data, &state, 0, 0, 601), 0);
}

TEST_F(MoveCost, ProfitAndTrappedShares)
{
    guard.pd()->SetOptions(kOptMoveCostBefore, 0);
    GetMoveCostSettings()->nMode = kMoveCostUniform;
    EmptyBars(2);
    Put(0, 90, 80, 3300);  // 300 on each of rows 10-19, above the close
    Put(1, 40, 30, 1100);  // 100 on each of rows 60-69, below it
    data.Bars()[1].close = 50;  // close row 50
    ASSERT_EQ(painter().CalcMoveCost(&data, &state, 0, 0, 1), 1);
    EXPECT_FLOAT_EQ(GetMoveCostResult()->fProfit, 0.25f);
    EXPECT_FLOAT_EQ(GetMoveCostResult()->fCloseRow, 50.0f);

    ApplyMoveCostColors();
    BeginPaint();
    std::vector<DrawnText> texts;
    RecordTexts(painter(), texts);
    const plat::Rect textRect{0, 0, width, height};
    ASSERT_EQ(painter().DrawMoveCost(&state, GetMoveCostColors(), &textRect, 0, 0, figure.get()), 1);
    const std::vector<std::string> drawn = TextsOf(texts);
    for (const char* want : {"获利盘：25.00%", "套牢盘：75.00%", "流通盘：-"})
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), want), drawn.end()) << want;
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "成本分布日期：" + std::to_string(data.Bars()[1].date)), drawn.end());
    // The older bar is 1 day old: under the first limit of 10 days the legend stops at once.
    EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), [](const std::string& t) { return t.find("天前") != std::string::npos; }), 0);
    // Nothing computed, or no figure: nothing drawn.
    state.bComputed = 0;
    EXPECT_EQ(painter().DrawMoveCost(&state, GetMoveCostColors(), &textRect, 0, 0, figure.get()), 0);
    state.bComputed = 1;
    EXPECT_EQ(painter().DrawMoveCost(&state, GetMoveCostColors(), &textRect, 0, 0, nullptr), 0);
}

TEST_F(MoveCost, TheRightThirdKeepsTheDistributionInItAndTheWholePlotReachesTheRightEdge)
{
    guard.pd()->SetOptions(kOptMoveCostBefore, 0);
    EmptyBars(1);
    // Rows 12-84: the largest row, 48, is one of the rows the total layer is drawn on.
    Put(0, 88, 16, 100000);
    ASSERT_EQ(painter().CalcMoveCost(&data, &state, 0, 0, 0), 1);
    ApplyMoveCostColors();
    struct Case {
        const char* name;
        bool rightThird;
    } cases[] = {{"right third", true}, {"whole plot", false}};
    for (const Case& c : cases) {
        if (c.rightThird)
            guard.pd()->SetOptions(kOptMoveCostRightThird, 0);
        else
            guard.pd()->ClearOptions(kOptMoveCostRightThird, 0);
        if (dc)
            painter().EndDraw();
        BeginPaint();
        ASSERT_EQ(painter().DrawMoveCost(&state, GetMoveCostColors(), nullptr, 0, 0, figure.get()), 1) << c.name;
        const int third = width - width / 3;
        const bool leftOfThird = AnyPixel(image, {0, 0, third, height}, [](plat::Color p) { return p != 0; });
        const bool atRightEdge = AnyPixel(image, {width - 1, 0, width, height}, [](plat::Color p) { return p != 0; });
        EXPECT_EQ(leftOfThird, !c.rightThird) << c.name;
        EXPECT_TRUE(atRightEdge) << c.name;
    }
}

TEST_F(MoveCost, ATallPlotDistributesOverAllItsRows)
{
    MakeFigure(100, 1200);
    guard.pd()->SetOptions(kOptMoveCostBefore, 0);
    EmptyBars(1);
    Put(0, 1200, 0, 1000000);
    ASSERT_EQ(painter().CalcMoveCost(&data, &state, 0, 0, 0), 1);
    EXPECT_EQ(GetMoveCostLayers().Rows(), 1200);
    EXPECT_GT(Layer(0)[1100], 0.0);
    // 4V x 100 / 1200 / 1200 in whole numbers.
    EXPECT_EQ(Layer(0)[1100], double(4LL * 1000000 * 100 / 1200 / 1200));
}

TEST_F(MoveCost, LayerColoursByMode)
{
    guard.SetColor("火焰山", 255);
    guard.SetColor("活跃度", 0xFF0000);
    guard.pd()->SetOptions(kOptMoveCostBefore, 0);
    ApplyMoveCostColors();
    MoveCostColors* colors = GetMoveCostColors();
    EXPECT_EQ(colors->layers[0]->clrLayer, plat::rgb(255, 255, 0));
    EXPECT_EQ(colors->layers[3]->clrLayer, plat::rgb(255, 56, 0));
    EXPECT_EQ(colors->layers[10]->nIndex, 10);
    guard.pd()->ClearOptions(kOptMoveCostBefore, 0);
    guard.pd()->SetOptions(kOptMoveCostWithin, 0);
    ApplyMoveCostColors();
    EXPECT_EQ(colors->layers[10]->clrLayer, plat::rgb(0, 255, 0));
    EXPECT_EQ(colors->layers[2]->clrLayer, plat::rgb(0, 56, 255 - 56));
    EXPECT_EQ(colors->entry.crColor, 0xFF0000u);
}

TEST_F(MoveCost, SettingsSavedAndReadBackThroughTheProfileAreEqual)
{
    CKtControlApp app;
    app.SetProfileFile(box.dir() + "Brannock.ini");
    MoveCostSettings& settings = *GetMoveCostSettings();
    EXPECT_FALSE(LoadMoveCostSettings());  // nothing stored: the defaults stay
    EXPECT_EQ(settings.nMode, 1);
    EXPECT_EQ(settings.aDaysBefore[9], 100);
    settings.nMode = 2;
    settings.aDaysBefore = {3, 6, 9, 12, 15, 18, 21, 24, 27, -30};
    settings.nDaysWithin = 4;
    const auto saved = settings.ToBytes();
    ASSERT_TRUE(SaveMoveCostSettings());
    EXPECT_EQ(app.GetProfileString(kMoveCostSection, kMoveCostEntry, "").size(), 2 * MoveCostSettings::kImageSize);
    settings = MoveCostSettings{};
    ASSERT_TRUE(LoadMoveCostSettings());
    EXPECT_EQ(settings.ToBytes(), saved);
    EXPECT_EQ(settings.aDaysBefore[9], -30);
    // A stored value of another length is ignored.
    settings = MoveCostSettings{};
    const std::uint8_t shorter[4] = {2, 0, 0, 0};
    ASSERT_TRUE(app.WriteProfileBinary(kMoveCostSection, kMoveCostEntry, shorter, sizeof shorter));
    EXPECT_FALSE(LoadMoveCostSettings());
    EXPECT_EQ(settings.nMode, 1);
}

TEST(MoveCostSettingsImage, FieldsAtTheirOffsets)
{
    MoveCostSettings s;
    const auto bytes = s.ToBytes();
    const auto at = [&](std::size_t offset) {
        return std::int32_t(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 | bytes[offset + 3] << 24);
    };
    EXPECT_EQ(at(0), 1);
    EXPECT_EQ(at(20), 5);
    EXPECT_EQ(at(56), 50);
    EXPECT_EQ(at(60), 10);
    EXPECT_EQ(at(100), 10);
    EXPECT_EQ(at(136), 100);
    EXPECT_EQ(at(140), 10);
    EXPECT_EQ(at(144), 10);
}

} // namespace movecosttest_local
