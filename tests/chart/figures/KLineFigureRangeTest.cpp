// The K-line figure's parameters, displayed range, value-axis drag and scroll codes, and the
// value arithmetic of its range code.
#include "chart/figures/DrawTechKLine.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include "chart/CutTechAnalysis.h"
#include "chart/KLineData.h"
#include "chart/figures/DoubleValueMath.h"
#include "chart/figures/ZoomRecord.h"
#include "formula/engine/Expression.h"
#include "chart/objects/ChartObjectsTestSupport.h"
#include "chart/objects/DragObjManager.h"
#include "chart/painter/KtLinear.h"
#include "common/settings/PublicData.h"
#include "tests/chart/PainterTestSupport.h"

namespace KLineFigureRangeTest_local {

std::vector<StockDay> RisingBars(int n)
{
    std::vector<StockDay> bars;
    for (int i = 0; i < n; ++i) {
        StockDay b;
        b.date = std::uint32_t(20150105 + i);
        b.open = b.close = 100000 + 100 * i;
        b.high = b.close + 500;
        b.low = b.close - 500;
        bars.push_back(b);
    }
    return bars;
}

class KLineRange : public ::testing::Test {
protected:
    std::unique_ptr<CDrawTechKLine> Figure(const std::string& name = "KLINE")
    {
        auto f = std::make_unique<CDrawTechKLine>(plat::Rect{0, 0, 600, 300}, plat::Rect{}, name, 9, nullptr, nullptr);
        f->SetKLineDataBlock(&block);
        return f;
    }
    void Bind(CDrawTechKLine& f, int n)
    {
        bars = RisingBars(n);
        KLineDataNotice notice;
        notice.count = n;
        notice.bars = bars.data();
        f.SetKLineData(notice, &view, false, -1);
    }
    CCutTechAnalysis page;
    CodeInfo code{std::uint16_t(paintertest::kTestMarket), "A00001"};
    AnalisysObjData block{&page, 0, &code};
    charttest::RecordingView view;
    std::vector<StockDay> bars;
};

TEST(DoubleValueMath, ComparesAndComputesPlainValues)
{
    const formula::DoubleValue v(7.5);
    EXPECT_TRUE(GreaterThanInt(v, 7));
    EXPECT_FALSE(GreaterThanInt(v, 8));
    EXPECT_TRUE(LessThanInt(v, 8));
    EXPECT_FALSE(LessThanInt(v, 7));
    struct Case {
        formula::DoubleValue result;
        double expected;
    } cases[] = {{AddInt(2, v), 9.5}, {IntMinus(10, v), 2.5}, {MultiplyDouble(v, 2.0), 15.0}, {DivideInt(v, 3), 2.5}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(c.result.value, c.expected);
        EXPECT_EQ(c.result.handle, 0u) << "arithmetic results carry no host data";
    }
}

TEST(IndicatorParams, SplitsTheStoredTextAndKeepsAtMostTheObjectsCount)
{
    CPublicData* data = paintertest::Settings();
    std::vector<int> values;
    EXPECT_EQ(data->GetIndicatorParams("", "1;2", &values), 0) << "an unknown key";
    ASSERT_EQ(data->GetIndicatorParams("TESTMACD", "12;26;9", &values), 1);
    EXPECT_EQ(values, (std::vector<int>{12, 26, 9}));
    ASSERT_EQ(data->GetIndicatorParams("TESTMACD", "", &values), 1) << "an empty text reads the stored one";
    EXPECT_EQ(values, (std::vector<int>{12, 26, 9}));

    CTechAnalysisObj object;
    object.GetSettingsKey().shortName = "TESTMA";
    object.Params() = {5, 10};
    object.SetParams("30;60;120");
    EXPECT_EQ(object.Params(), (std::vector<int>{30, 60})) << "at most the object's parameter count";
    EXPECT_EQ(object.GetSettingsKey().paramText, "30;60;120");
    EXPECT_EQ(object.GetMaxParam(), 60);

    CTechAnalysisObj unnamed;
    unnamed.Params() = {5};
    unnamed.SetParams("9");
    EXPECT_EQ(unnamed.Params(), std::vector<int>{5}) << "no settings key, no change";
}

TEST_F(KLineRange, ApplyParamsTakesTheRangeAndRedraws)
{
    auto f = Figure("TESTFORMULA");
    Bind(*f, 50);
    CTechAnalysisObj* object = f->GetTechAnalysisObj();
    ASSERT_NE(object, nullptr);
    object->GetSettingsKey().shortName = "TESTFORMULA";
    object->Params() = {3};
    view.invalidations.clear();
    f->ApplyParams("8", &view);
    EXPECT_EQ(object->Params(), std::vector<int>{8});
    ASSERT_EQ(view.invalidations.size(), 1u);
    f->SetTechParams("4");
    EXPECT_EQ(object->Params(), std::vector<int>{4});
}

TEST_F(KLineRange, TheTitleGrowsWithAnIndicatorObject)
{
    EXPECT_EQ(Figure()->GetTitleHeight(), 14);
    CDrawTechKLine intraday;
    EXPECT_EQ(intraday.GetTitleHeight(), 0);
}

TEST_F(KLineRange, TheDisplayedRangeIsTheSharedRange)
{
    auto f = Figure();
    Bind(*f, 40);
    formula::DoubleValue low, high;
    f->GetDisplayMin(&low);
    f->GetDisplayMax(&high);
    EXPECT_DOUBLE_EQ(low.value, f->GetTechAnalysisObj()->GetMin().value) << "alone, the object's own range";
    EXPECT_DOUBLE_EQ(high.value, f->GetTechAnalysisObj()->GetMax().value);

    CDrawTechKLine none;
    none.GetDisplayMin(&low);
    EXPECT_DOUBLE_EQ(low.value, 0.0) << "without an object";
}

TEST_F(KLineRange, LinkedPriceFiguresShareTheirRangeInDisplayUnits)
{
    auto a = Figure();
    auto b = Figure();
    Bind(*a, 40);
    Bind(*b, 40);
    a->GetTechAnalysisObj()->SetRange(100000.0, 110000.0);
    b->GetTechAnalysisObj()->SetRange(9000.0, 12000.0);
    a->SetValueUnit(1000, 2, false);
    b->SetValueUnit(100, 2, false);
    std::vector<CKtBase*> figures{a.get(), b.get()};
    a->GetLinear()->SetLinkedFigures(&figures, nullptr);
    EXPECT_DOUBLE_EQ(a->GetTechAnalysisObj()->GetSharedMin().value, 90.0) << "9000 / 100";
    EXPECT_DOUBLE_EQ(a->GetTechAnalysisObj()->GetSharedMax().value, 120.0) << "12000 / 100";
    EXPECT_DOUBLE_EQ(a->GetTechAnalysisObj()->GetSharedMin(a.get(), -50.0).value, 75.0) << "half the span outward";
    EXPECT_DOUBLE_EQ(a->GetTechAnalysisObj()->GetSharedMax(a.get(), 50.0).value, 135.0);

    // A screening formula drawn over the main chart shows the main figure's range.
    auto screening = Figure("TESTSCREEN");
    screening->GetTechAnalysisObj()->AddStyle(2);
    screening->GetTechAnalysisObj()->SetRange(1.0, 2.0);
    screening->GetLinear()->SetLinkedFigures(&figures, nullptr);
    formula::DoubleValue low;
    screening->GetDisplayMin(&low);
    EXPECT_DOUBLE_EQ(low.value, 90.0) << "no main figure among the page's figures: the shared range";
    ASSERT_TRUE(a->SetFixedId(std::uint32_t(kMainKLineObjectId)));
    screening->GetDisplayMin(&low);
    EXPECT_DOUBLE_EQ(low.value, a->GetMinValue().value);
    formula::DoubleValue high;
    screening->GetDisplayMax(&high);
    EXPECT_DOUBLE_EQ(high.value, a->GetMaxValue().value);
    screening->GetLinear()->SetLinkedFigures(nullptr, nullptr);
    a->GetLinear()->SetLinkedFigures(nullptr, nullptr);
}

TEST_F(KLineRange, AFigureWithoutRangeAddsNoMarkerToTheSharedRange)
{
    // Two price figures on one painter; the second has no bar yet, so its range is the reset one.
    auto a = Figure();
    auto b = Figure();
    Bind(*a, 40);
    a->GetTechAnalysisObj()->SetRange(40000.0, 42000.0);
    b->GetTechAnalysisObj()->ResetRange();
    a->SetValueUnit(1000, 2, false);
    b->SetValueUnit(100, 2, false);
    std::vector<CKtBase*> figures{a.get(), b.get()};
    a->GetLinear()->SetLinkedFigures(&figures, nullptr);
    CTechAnalysisObj* mine = a->GetTechAnalysisObj();
    EXPECT_FALSE(b->GetTechAnalysisObj()->HasRange());
    EXPECT_DOUBLE_EQ(mine->GetSharedMin().value, 40.0);
    EXPECT_DOUBLE_EQ(mine->GetSharedMax().value, 42.0);
    EXPECT_DOUBLE_EQ(mine->GetSharedMin(a.get(), -50.0).value, 39.0);
    EXPECT_DOUBLE_EQ(mine->GetSharedMax(a.get(), 50.0).value, 43.0);

    // Nothing anywhere: the reset markers, unstretched and undivided, and no range shown.
    mine->ResetRange();
    EXPECT_DOUBLE_EQ(mine->GetSharedMin().value, kEmptyRangeMin);
    EXPECT_DOUBLE_EQ(mine->GetSharedMax().value, kEmptyRangeMax);
    EXPECT_DOUBLE_EQ(mine->GetSharedMin(a.get(), 10.0).value, kEmptyRangeMin);
    EXPECT_DOUBLE_EQ(mine->GetSharedMax(a.get(), 10.0).value, kEmptyRangeMax);
    formula::DoubleValue low, high;
    a->GetDisplayMin(&low);
    a->GetDisplayMax(&high);
    EXPECT_GT(low.value, high.value);
    a->GetLinear()->SetLinkedFigures(nullptr, nullptr);
}

TEST_F(KLineRange, TheMainChartFormsAreTheChartsOwnAlsoWhereAFormulaHasTheirName)
{
    // An installed formula of the same name as a main chart form must not take the chart's
    // place: the candles and the title naming the instrument and period are the chart's.
    formula::CExpression sameName;
    struct Case {
        const char* name;
        bool mainForm;
    } cases[] = {{"KLINE", true}, {"CLOSE", true}, {"BAR", true}, {"MA", false}, {"TESTMACD", false}};
    for (const Case& c : cases) {
        CDrawTechKLine f(plat::Rect{0, 0, 600, 300}, plat::Rect{}, c.name, 9, nullptr, &sameName);
        const CTechAnalysisObj* object = f.GetTechAnalysisObj();
        ASSERT_NE(object, nullptr) << c.name;
        EXPECT_EQ(f.IsKLineStyle(), c.mainForm) << c.name;
        EXPECT_EQ(object->GetExpression(), c.mainForm ? nullptr : &sameName) << c.name;
        f.SetTechTitle("Alpha", " <day>");
        const IndicatorTitle& key = object->GetFormulaKey();
        if (c.mainForm) {
            EXPECT_EQ(key.strTitle, "Alpha <day>") << c.name;
            EXPECT_TRUE(key.wFlags & kTitleNoName) << c.name << ": the name is not drawn before the title";
            EXPECT_FALSE(key.strName.empty()) << c.name << ": a title with no name is not drawn at all";
        } else {
            EXPECT_FALSE(key.wFlags & kTitleNoName) << c.name << ": an indicator shows its own name";
        }
    }
}

TEST_F(KLineRange, AnAxisDragMovesTheRangeByPixels)
{
    auto f = Figure();
    Bind(*f, 40);
    const int height = f->GetLayoutRect().height();
    ASSERT_GT(height, 0);
    f->GetTechAnalysisObj()->SetRange(1000.0, 1000.0 + height * 2.0);
    f->TakeObjectRange();
    EXPECT_FALSE(f->IsAxisManual());
    f->ScrollTo(&view, 3, CDrawTechKLine::kScrollShiftRange);
    EXPECT_DOUBLE_EQ(f->GetMinValue().value, 1000.0) << "no shift outside a drag";

    EXPECT_EQ(f->BeginAxisDrag(formula::DoubleValue(1000.0), formula::DoubleValue(1000.0 + height * 2.0), 5), 1);
    EXPECT_TRUE(f->IsAxisManual());
    EXPECT_EQ(f->GetLowPixel(), 500) << "1000 at 2 per pixel";
    EXPECT_EQ(f->GetHighPixel(), 500 + height);

    view.invalidations.clear();
    f->ScrollTo(&view, 10, CDrawTechKLine::kScrollShiftRange);
    EXPECT_DOUBLE_EQ(f->GetMinValue().value, 980.0) << "10 pixels of 2";
    EXPECT_DOUBLE_EQ(f->GetTechAnalysisObj()->GetMin().value, 980.0);
    EXPECT_TRUE(view.invalidations.empty()) << "codes 5 to 11 do not redraw";

    const int which = paintertest::Settings()->HasOptions(64, 0) ? 0 : 1;  // option 64: the lower
    const int before = f->GetLinear()->GetAxisOffset(which);
    f->ScrollTo(&view, 7, CDrawTechKLine::kScrollAxisOffset);
    EXPECT_EQ(f->GetLinear()->GetAxisOffset(which), before + 7);
    EXPECT_EQ(f->GetLinear()->GetAxisOffset(1 - which), 0);

    EXPECT_EQ(f->BeginAxisDrag(formula::DoubleValue(5.0), formula::DoubleValue(5.0), 5), 0) << "no value per pixel";
    EXPECT_FALSE(f->IsAxisManual());
    CDrawTechKLine none;
    EXPECT_EQ(none.BeginAxisDrag(formula::DoubleValue(0.0), formula::DoubleValue(1.0), 5), 0);
}

TEST_F(KLineRange, KeepingTheAxisStartsTheDragOnTheOldRange)
{
    auto f = Figure();
    Bind(*f, 40);
    f->GetTechAnalysisObj()->SetRange(0.0, 1.0e6);
    f->ScrollTo(&view, 0, CDrawTechKLine::kScrollKeepAxis);
    EXPECT_TRUE(f->IsAxisManual());
    const double perPixel = 1.0e6 / f->GetLayoutRect().height();
    EXPECT_EQ(f->GetLowPixel(), 0);
    EXPECT_NE(f->GetTechAnalysisObj()->GetMax().value, 1.0e6) << "the visible range was recomputed";
    EXPECT_GT(perPixel, 0.0);

    f->EndAxisDrag();
    f->ScrollTo(&view, 0, CDrawTechKLine::kScrollAxisFromRange);
    EXPECT_TRUE(f->IsAxisManual());
    EXPECT_EQ(f->GetLowPixel(),
              int(f->GetTechAnalysisObj()->GetSharedMin().value /
                  ((f->GetTechAnalysisObj()->GetSharedMax().value - f->GetTechAnalysisObj()->GetSharedMin().value) /
                   f->GetLayoutRect().height())))
        << "the drag starts on the new range";
}

TEST_F(KLineRange, TheLinkedStretchMovesEveryLinkedStart)
{
    auto a = Figure();
    auto b = Figure();
    Bind(*a, 400);
    Bind(*b, 400);
    b->ScrollTo(&view, 3, CDrawTechKLine::kScrollPlain);
    std::vector<CKtBase*> figures{a.get(), b.get()};
    a->GetLinear()->SetLinkedFigures(&figures, nullptr);
    a->ScrollTo(&view, 0, CDrawTechKLine::kScrollStretchLinked);
    EXPECT_EQ(b->GetStartIndex(), 3) << "no position, no stretch";
    a->ScrollTo(&view, 4, CDrawTechKLine::kScrollStretchLinked);
    EXPECT_EQ(b->GetStartIndex(), a->GetStartIndex());
    a->GetLinear()->SetLinkedFigures(nullptr, nullptr);
}

TEST_F(KLineRange, TheExternalSinkFollowsTheFigure)
{
    auto f = Figure("TESTFORMULA");
    f->ForwardToTechObj(1);  // no sink: nothing
    COutDrawDisp* sink = f->GetTechAnalysisObj()->EnsureOutSink();
    f->ForwardToTechObj(1);
    EXPECT_FALSE(sink->IsShown());
    f->ForwardToTechObj(0);
    EXPECT_TRUE(sink->IsShown());
    const plat::Rect r{0, 0, 400, 200};
    f->SetRect(&r, &view);
    EXPECT_TRUE(sink->SetRect(&r, &view)) << "the sink accepts and drops";
}

TEST_F(KLineRange, MeasuringOnTheViewsWindowSetsTheRowHeightOfAnIndicator)
{
    charttest::EnsureApp();
    plat::Window window;
    plat::CreateParams p;
    p.style = plat::WS_POPUP;
    p.rect = {0, 0, 600, 300};
    ASSERT_TRUE(window.create(p));
    view.window = &window;
    auto f = Figure("TESTFORMULA");
    f->SetView(&view);
    Bind(*f, 40);
    f->RecalAxisScalePos(0);
    EXPECT_GT(f->GetLinear()->GetScaleTextHeight(), 0);
    // A row holds its scale text with a third more and a gap, so that the labels of next rows never touch.
    const int text = f->GetLinear()->GetScaleTextHeight();
    EXPECT_EQ(f->GetRowHeight(), text * 4 / 3 + 3) << "an object without its own price scale";
    auto k = Figure();
    k->SetView(&view);
    Bind(*k, 40);
    k->RecalAxisScalePos(0);
    EXPECT_EQ(k->GetRowHeight(), 54) << "the price figure keeps its rows";
    view.window = nullptr;
    window.destroy();
}

TEST_F(KLineRange, VisibleRangePercentAgainstTheFirstOpen)
{
    auto f = Figure();
    Bind(*f, 10);
    f->ScrollTo(&view, 0, CDrawTechKLine::kScrollPlain);
    double up = -1, down = -1;
    ASSERT_EQ(f->GetVisibleRangePercent(&up, &down), 1);
    // Open 100000; highest high 100900 + 500, lowest low 99500.
    EXPECT_DOUBLE_EQ(up, (101400.0 - 100000.0) * 100 / 100000.0);
    EXPECT_DOUBLE_EQ(down, (99500.0 - 100000.0) * 100 / 100000.0);

    bars[0].open = 0;
    up = down = -1;
    EXPECT_EQ(f->GetVisibleRangePercent(&up, &down), 0) << "a base open of 0";
    EXPECT_EQ(up, 0.0);
    EXPECT_EQ(down, 0.0);
    CDrawTechKLine none;
    EXPECT_EQ(none.GetBaseOpenPrice(), (long double)INT_MAX);
}

TEST_F(KLineRange, UserRangeStepsMustEncloseTheDisplayedRange)
{
    auto f = Figure();
    Bind(*f, 10);
    f->GetTechAnalysisObj()->SetRange(1000.0, 2000.0);
    f->StepUserRange(true);
    EXPECT_EQ(f->GetUserMin().value, 0.0) << "narrowing an unset range leaves it unset";
    EXPECT_EQ(f->GetUserMax().value, 0.0);
    EXPECT_FALSE(f->IsUserRangeClipping());
    f->StepUserRange(false);
    EXPECT_DOUBLE_EQ(f->GetUserMin().value, 990.0) << "1 % of the span on each side";
    EXPECT_DOUBLE_EQ(f->GetUserMax().value, 2010.0);
    EXPECT_FALSE(f->IsUserRangeClipping());
    f->SetValueUnit(1000, 2, false);
    formula::DoubleValue price;
    f->GetUserMaxPrice(&price);
    EXPECT_DOUBLE_EQ(price.value, 2.01);
    f->StepUserRange(true);
    EXPECT_EQ(f->GetUserMin().value, 0.0) << "back to the data's own range: dropped";
    f->GetUserMinPrice(&price);
    EXPECT_EQ(price.value, 0.0);
    f->SetUserMin(formula::DoubleValue(1200.0));
    f->SetUserMax(formula::DoubleValue(2100.0));
    EXPECT_TRUE(f->IsUserRangeClipping()) << "the lower bound cuts the data";
}

TEST_F(KLineRange, TheMainStyleObjectAnswersTheStyleQueries)
{
    auto f = Figure();
    EXPECT_TRUE(f->IsKLineStyle());
    EXPECT_EQ(f->SetIndicatorFlag(4), f.get());
    EXPECT_EQ(f->TestIndicatorFlag(4), 4);
    auto g = Figure("TESTFORMULA");
    EXPECT_FALSE(g->IsKLineStyle());
    EXPECT_EQ(g->TestIndicatorFlag(4), 0);
    Bind(*f, 10);
    view.invalidations.clear();
    EXPECT_EQ(f->RecalcIndicator(&view), 0);
    EXPECT_EQ(view.invalidations.size(), 1u);
    double scale = 0;
    f->SetTipScale(nullptr, 0, plat::Rect{}, &scale);
    EXPECT_EQ(scale, 1.0);
}

} // namespace KLineFigureRangeTest_local

namespace KLineFigureRangeTest_local {

TEST_F(KLineRange, AnExpressionTogglesTheIndicatorAndRepliesMarkItValid)
{
    auto f = Figure();
    f->SetView(&view);
    Bind(*f, 30);
    formula::CExpression expression;
    expression.SetName("TESTTOGGLE");
    expression.SetKind(1);
    f->SetIndicatorByExpression("", &expression);
    ASSERT_NE(f->GetTechAnalysisObj(), nullptr);
    EXPECT_EQ(f->GetTechAnalysisObj()->GetExpression(), &expression);
    EXPECT_FALSE(f->IsKLineStyle());

    KLineDataNotice reply;
    reply.count = 30;
    reply.bars = bars.data();
    f->OnBarsReplaced(reply, nullptr, &view, 0);
    EXPECT_TRUE(f->GetTechAnalysisObj()->IsValid());
    EXPECT_EQ(f->GetTechAnalysisObj()->GetValueLength(), 30);
    reply.bars = nullptr;
    f->OnBarsReplaced(reply, nullptr, &view, 0);
    EXPECT_FALSE(f->GetTechAnalysisObj()->IsValid()) << "a reply without bars";

    f->SetIndicatorByExpression("", &expression);
    EXPECT_EQ(f->GetTechAnalysisObj(), nullptr) << "the same expression again removes it";
    f->OnBarsReplaced(reply, nullptr, &view, 0);  // nothing without an object
}

// A figure whose row settings the test can put in place without a new layout.
class RowKLine : public CDrawTechKLine {
public:
    using CDrawTechKLine::CDrawTechKLine;
    void PutRows(int rows, int rowHeight)
    {
        m_nRows = rows;
        m_nRowHeight = rowHeight;
    }
};

TEST_F(KLineRange, AZoomStepRebuildsTheRowGridFromTheRowsOrTheRowHeight)
{
    RowKLine f(plat::Rect{0, 0, 600, 300}, plat::Rect{}, "KLINE", 9, nullptr, nullptr);
    f.SetKLineDataBlock(&block);
    Bind(f, 400);
    const plat::Rect layout = f.GetLayoutRect();
    const int height = layout.height();
    ASSERT_GT(height, 100);
    // Each record widens the bars by one pixel: a bar step never repeats.
    const auto widen = [&](std::int32_t kind) {
        const int visible = f.GetEndIndex() - f.GetStartIndex();
        const ZoomRecord r{kind, float(visible), float(f.GetEndIndex()), 0};
        return f.ApplyZoomRecord(&r, nullptr);
    };
    const auto expectGrid = [&](int rows) {
        EXPECT_EQ(f.GetRows(), rows);
        EXPECT_EQ(f.GetLinear()->GetGridRows(), rows);
        const std::vector<std::int32_t>& y = f.GetRowPositions();
        ASSERT_EQ(y.size(), std::size_t(rows + 1));
        EXPECT_EQ(y.front(), layout.bottom);
        for (int k = 1; k < rows; ++k)
            EXPECT_EQ(y[std::size_t(k)], layout.bottom - int(std::lround(double(k) * height / rows))) << k;
        EXPECT_EQ(y.back(), layout.top);
    };

    f.PutRows(0, 50);
    ASSERT_EQ(widen(kZoomStretch), 1);
    expectGrid(height / 50);

    f.SetRowsFixed(true);
    f.PutRows(7, 0);
    ASSERT_EQ(widen(kZoomAnchorRight), 1);
    expectGrid(7);
    EXPECT_EQ(f.GetRowHeight(), height / 7) << "fixed rows give the row height";

    f.SetRowsFixed(false);
    f.PutRows(3, 0);
    ASSERT_EQ(widen(kZoomStretch), 1);
    EXPECT_EQ(f.GetRows(), 0) << "neither fixed rows nor a row height: no rows";
    EXPECT_TRUE(f.GetRowPositions().empty());
}

TEST_F(KLineRange, AChangedFormulaRecomputesOnlyTheIndicatorsThatUseItAndKeepsTheWindow)
{
    auto f = Figure();
    f->SetView(&view);
    Bind(*f, 30);
    formula::CExpression expression;
    expression.SetName("TESTCHANGED");
    expression.SetKind(1);
    f->SetIndicatorByExpression("", &expression);
    ASSERT_NE(f->GetTechAnalysisObj(), nullptr);
    f->ScrollTo(&view, 4, CDrawTechKLine::kScrollPlain);
    const int start = f->GetStartIndex();
    CTechAnalysisObj* object = f->GetTechAnalysisObj();
    object->SetValid(false);

    formula::CExpression other;
    other.SetName("TESTOTHER");
    f->OnFormulaChanged(&view, &other, 1);
    f->OnFormulaChanged(&view, nullptr, 0);
    EXPECT_FALSE(object->IsValid()) << "another formula, or none, leaves it";
    // A page's refresh hands its command or message number in the expression's place.
    for (std::intptr_t code : {std::intptr_t(28704), std::intptr_t(0xC000), std::intptr_t(0xFFFF)}) {
        f->OnFormulaChanged(&view, reinterpret_cast<formula::CExpression*>(code), 0);
        EXPECT_FALSE(object->IsValid()) << "code " << code << " names no formula";
    }

    f->OnFormulaChanged(&view, &expression, 1);
    EXPECT_TRUE(object->IsValid());
    EXPECT_EQ(object->GetValueLength(), 30);
    EXPECT_EQ(f->GetStartIndex(), start);
    EXPECT_DOUBLE_EQ(f->GetMinValue().value, object->GetMin().value);
}

// The editor stores a changed formula as a new expression of the same name and frees the old
// one: the indicator computes the new one from then on, while a same-named formula of another
// kind leaves it.
TEST_F(KLineRange, AFormulaSavedAgainIsTheOneItsIndicatorComputes)
{
    auto f = Figure();
    f->SetView(&view);
    Bind(*f, 30);
    auto saved = std::make_unique<formula::CExpression>();
    saved->SetName("TESTSAVED");
    saved->SetKind(1);
    f->SetIndicatorByExpression("", saved.get());
    CTechAnalysisObj* object = f->GetTechAnalysisObj();
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->GetExpression(), saved.get());

    formula::CExpression again;
    again.SetName("TESTSAVED");
    again.SetKind(1);
    saved.reset();
    f->OnFormulaChanged(&view, &again, 1);
    EXPECT_EQ(object->GetExpression(), &again);
    EXPECT_TRUE(object->IsValid());

    formula::CExpression system;
    system.SetName("TESTSAVED");
    system.SetKind(4);
    f->OnFormulaChanged(&view, &system, 1);
    EXPECT_EQ(object->GetExpression(), &again);
}

} // namespace KLineFigureRangeTest_local
