// The anchor dialog: its date and price texts, the price buttons and the spin on the bars, the
// level line's jump over its other point, typed prices and the regression recomputation.
#include "chart/drawing/DrawRightLocation.h"

#include "chart/drawing/DrawLRecursiveLine.h"
#include "chart/figures/DrawToolsTestSupport.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/SpinButton.h"
#include "platform/ui/ModalHook.h"

#include <functional>

namespace drawrightlocationtest_local {

using namespace drawtooltest;

const std::vector<std::uint32_t> kDays = {20240102, 20240103, 20240104, 20240105, 20240108,
                                          20240109, 20240110, 20240111, 20240112, 20240115};

class AnchorDialog : public DrawToolTest {
protected:
    void SetUp() override
    {
        DrawToolTest::SetUp();
        figure.SetView(&view);
        figure.SetValueUnit(1000, 2, false);
        // Bar i: open 1000 + i, high 2000 + i, low 500 + i, close 1500 + i.
        for (int i = 0; i < figure.Count(); ++i) {
            StockDay& bar = figure.data.Bars()[std::size_t(i)];
            bar.open = 1000 + i;
            bar.high = 2000 + i;
            bar.low = 500 + i;
            bar.close = 1500 + i;
        }
    }
    void TearDown() override
    {
        plat::setModalHook(nullptr);
        DrawToolTest::TearDown();
    }
    // A tool of the figure's factory from bar a to bar b at the values.
    std::unique_ptr<CDrawLine> Tool(std::int32_t id, const char* name, int a, double va, int b, double vb)
    {
        std::unique_ptr<CDrawLine> tool = figure.CreateDrawObj(id, plat::Rect{});
        tool->SetToolName(name);
        tool->SetView(&view);
        tool->m_segment.first = {double(kDays[std::size_t(a)]), va};
        tool->m_segment.second = {double(kDays[std::size_t(b)]), vb};
        return tool;
    }
    // Runs the dialog for a right click at (x, y); the script works the open dialog, which
    // then ends with the answer.
    int Run(CDrawLine& tool, int x, int y, const std::function<void(CDrawRightLocation&)>& script,
            int answer = plat::IDOK)
    {
        plat::setModalHook([&](const plat::ModalRequest& r) {
            if (auto* dialog = dynamic_cast<CDrawRightLocation*>(plat::Window::fromId(r.window))) {
                shownPrice = dialog->getDlgItemText(CDrawRightLocation::kPriceEditId);
                shownDate = dialog->getDlgItemText(CDrawRightLocation::kDateEditId);
                script(*dialog);
                priceAfter = dialog->getDlgItemText(CDrawRightLocation::kPriceEditId);
            }
            return answer;
        });
        const int result = tool.OpenAnchorDialog(&view, x, y);
        plat::setModalHook(nullptr);
        return result;
    }
    static void Spin(CDrawRightLocation& dialog, bool up)
    {
        auto* spin = dialog.itemAs<plat::SpinButton>(CDrawRightLocation::kSpinId);
        ASSERT_NE(spin, nullptr);
        spin->step(up);
    }

    ToolView view;
    LinearToolFigure figure{kDays};
    std::string shownPrice, shownDate, priceAfter;
};

TEST(AnchorDialogDate, DayAndMinuteValuesShowWithoutLeadingZeros)
{
    struct Case {
        double value;
        const char* text;
    } cases[] = {{20240104, "2024-1-4"}, {20241231, "2024-12-31"},
                 {3401041430.0, "2024-1-4 14:30"}, {3412310905.0, "2024-12-31 9:5"}};
    for (const Case& c : cases)
        EXPECT_EQ(CDrawRightLocation::FormatDate(c.value), c.text) << c.text;
}

TEST_F(AnchorDialog, ItShowsTheClickedPointsDateAndPrice)
{
    // Bar 2 at x 30, bar 6 at x 70; the second point is picked near (70, y).
    auto tool = Tool(30134, "线段", 2, 12340, 6, 150);
    ASSERT_EQ(Run(*tool, 70, 10, [](CDrawRightLocation& d) { EXPECT_EQ(d.m_nPoint, 1); }), 1);
    EXPECT_EQ(shownDate, "2024-1-10");
    EXPECT_EQ(shownPrice, "0.15");
    Run(*tool, 30, 300, [](CDrawRightLocation& d) { EXPECT_EQ(d.m_nPoint, 0); });
    EXPECT_EQ(shownDate, "2024-1-4");
    EXPECT_EQ(shownPrice, "12.34");
}

TEST_F(AnchorDialog, HighThenTwoStepsBackSitsOnTheHighOfTheBarTwoBarsEarlier)
{
    auto tool = Tool(30134, "线段", 2, 100, 6, 150);
    Run(*tool, 70, 10, [](CDrawRightLocation& d) {
        d.pressButton(CDrawRightLocation::kHighButtonId);
        Spin(d, true);
        Spin(d, true);
    });
    EXPECT_EQ(tool->m_segment.second.x, double(kDays[4]));
    EXPECT_EQ(tool->m_segment.second.y, 2004.0);
    EXPECT_EQ(priceAfter, "2.00");
    EXPECT_EQ(tool->m_segment.first.x, double(kDays[2])) << "the other point stays";
    Run(*tool, 50, 10, [](CDrawRightLocation& d) {
        d.pressButton(CDrawRightLocation::kLowButtonId);
        Spin(d, false);
    });
    EXPECT_EQ(tool->m_segment.second.x, double(kDays[5]));
    EXPECT_EQ(tool->m_segment.second.y, 505.0) << "the next bar's low";
}

TEST_F(AnchorDialog, ALevelLineJumpsOverItsOtherPointAndKeepsBothPricesEqual)
{
    auto tool = Tool(30151, "水平线", 4, 50, 5, 70);
    // Far from the first point: the second is moved; the first lies on its previous bar.
    Run(*tool, 200, 190, [](CDrawRightLocation& d) {
        EXPECT_EQ(d.m_nPoint, 1);
        Spin(d, true);
    });
    EXPECT_EQ(tool->m_segment.second.x, double(kDays[3]));
    EXPECT_EQ(tool->m_segment.first.x, double(kDays[4]));
    EXPECT_EQ(tool->m_segment.first.y, 70.0);
    EXPECT_EQ(tool->m_segment.second.y, 70.0);
}

TEST_F(AnchorDialog, OkWithoutTypingChangesAndWritesNothing)
{
    auto tool = Tool(30134, "线段", 2, 100, 6, 150);
    const LineSegment before = tool->m_segment;
    Run(*tool, 70, 10, [](CDrawRightLocation&) {});
    EXPECT_EQ(figure.writes, 0);
    EXPECT_EQ(tool->m_segment.second.y, before.second.y);
    EXPECT_EQ(tool->m_segment.second.x, before.second.x);
}

TEST_F(AnchorDialog, ATypedPriceOffTheBarsMovesOnlyAShapeTool)
{
    // The first point lies after the last bar; its price is typed.
    struct Case {
        std::int32_t id;
        const char* name;
        double expected;
    } cases[] = {{30145, "矩形", 500.0}, {30134, "线段", 150.0}};
    for (const Case& c : cases) {
        auto tool = Tool(c.id, c.name, 0, 150, 6, 20);
        tool->m_segment.first.x = 20240120;
        Run(*tool, 300, 50, [](CDrawRightLocation& d) {
            EXPECT_EQ(d.m_nPoint, 0);
            d.setDlgItemText(CDrawRightLocation::kPriceEditId, "0.5");
        });
        EXPECT_EQ(tool->m_segment.first.y, c.expected) << c.name;
    }
    auto typed = Tool(30134, "线段", 2, 100, 6, 150);
    Run(*typed, 70, 10, [](CDrawRightLocation& d) { d.setDlgItemText(CDrawRightLocation::kPriceEditId, "abc"); });
    EXPECT_EQ(typed->m_segment.second.y, 0.0) << "not a number reads as 0";
    EXPECT_GT(figure.writes, 0) << "a typed price is saved";
}

TEST_F(AnchorDialog, ARegressionLineIsRecomputedAfterAStep)
{
    auto line = std::make_unique<CDrawLRecursiveLine>(
        plat::Rect{LinearToolFigure::BarX(2), 100, LinearToolFigure::BarX(6), 100}, &figure);
    line->SetToolName("线性回归");
    line->SetView(&view);
    line->OnPlaced();
    const double before = line->m_regression.second.y;
    Run(*line, LinearToolFigure::BarX(6), 300, [](CDrawRightLocation& d) { Spin(d, true); });
    EXPECT_EQ(line->m_segment.second.x, double(kDays[5]));
    // The closes rise by 1 a bar: the fit now ends one lower.
    EXPECT_DOUBLE_EQ(line->m_regression.second.y, before - 1.0);
}

}  // namespace drawrightlocationtest_local
