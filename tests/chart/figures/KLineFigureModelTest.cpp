// The K-line figure's data model: zoom levels, bar slots, the value range, bar dates and the
// kept position.
#include "chart/figures/DrawTechKLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "chart/CutTechAnalysis.h"
#include "chart/KLineData.h"
#include "chart/KLineDates.h"
#include "chart/objects/ChartObjectsTestSupport.h"
#include "host/CommandIds.h"
#include "platform/base/Time.h"
#include "platform/ui/TestSupport.h"
#include "tests/chart/PainterTestSupport.h"

namespace KLineFigureModelTest_local {

// Day bars from 2015-01-05 on, one per weekday.
std::vector<StockDay> DayBars(int n, int firstDate = 20150105)
{
    std::vector<StockDay> bars;
    int d = firstDate;
    for (int i = 0; i < n; ++i) {
        StockDay b;
        b.date = std::uint32_t(d);
        b.open = b.close = 1000 + i % 50;
        b.high = b.close + 10;
        b.low = b.close - 10;
        bars.push_back(b);
        d = plat::addDays(d, plat::dayOfWeekPacked(d) == 5 ? 3 : 1);
    }
    return bars;
}

class KLineFigure : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_margin = paintertest::Settings()->LookupSetting(kSettingKLineRightMargin);
        ASSERT_NE(m_margin, nullptr);
        m_kept = m_margin->strValue;
        SetRightMargin(0);
    }
    void TearDown() override { m_margin->strValue = m_kept; }
    void SetRightMargin(int pixels) { m_margin->strValue = std::to_string(pixels); }
    // A K-line figure 1000 pixels wide at the zoom level, bound to the bars.
    std::unique_ptr<CDrawTechKLine> Figure(int level, const std::string& name = "KLINE")
    {
        auto f = std::make_unique<CDrawTechKLine>(plat::Rect{0, 0, 1000, 300}, plat::Rect{}, name, level, nullptr,
                                                  nullptr);
        f->SetKLineDataBlock(&block);
        block.SetFigure(f.get());
        return f;
    }
    void Bind(CDrawTechKLine& f, int n)
    {
        const std::vector<StockDay> bars = DayBars(n);
        block.SetBars(bars.data(), n);
        KLineDataNotice notice;
        notice.count = n;
        notice.bars = block.Bars().data();
        f.SetKLineData(notice, &view, false, -1);
    }
    CCutTechAnalysis page;
    CodeInfo code{std::uint16_t(paintertest::kTestMarket), "A00001"};
    AnalisysObjData block{&page, 0, &code};
    charttest::RecordingView view;

private:
    OstSettingProperty* m_margin = nullptr;
    std::string m_kept;
};

TEST_F(KLineFigure, TheWholeHistoryLevelFitsAllBarsUpToTenThousand)
{
    auto f = Figure(0);
    Bind(*f, 5000);
    EXPECT_EQ(f->GetVisibleCount(), 5000);
    EXPECT_FLOAT_EQ(f->GetBarStep(), 0.2f) << "first 998 / 5000, then stretched to fill the width";
    auto g = Figure(0);
    Bind(*g, 20000);
    EXPECT_FLOAT_EQ(g->GetBarStep(), 0.0998f);
    EXPECT_EQ(g->GetVisibleCount(), 10020);
    EXPECT_EQ(g->GetStartIndex(), 20000 - 10020) << "the window shows the newest bars";
}

TEST_F(KLineFigure, BodiesKeepACentrePixel)
{
    auto f = Figure(9);  // step 6 after a body of at most 3
    EXPECT_FLOAT_EQ(f->GetBarStep(), 6.0f);
    EXPECT_FLOAT_EQ(f->GetBarWidth(), 5.0f);
    f->SetBarWidthLevel(10, nullptr, nullptr, -1);  // step 7 after a body above 3
    EXPECT_FLOAT_EQ(f->GetBarWidth(), 5.125f) << "7 - 7/8 = 6.125, whose even whole part loses one";
    f->SetBarWidthLevel(11, nullptr, nullptr, -1);
    EXPECT_FLOAT_EQ(f->GetBarWidth(), 7.0f);
    f->SetBarWidthLevel(99, nullptr, nullptr, -1);
    EXPECT_FLOAT_EQ(f->GetBarStep(), 55.0f) << "levels are clamped";

    auto wide = Figure(0);
    wide->SetPageMode1(true);
    wide->SetBarWidthLevel(11, nullptr, nullptr, -1);
    EXPECT_FLOAT_EQ(wide->GetBarStep(), 123.0f);
    EXPECT_FLOAT_EQ(wide->GetBarWidth(), 91.25f) << "123 - 123/4 = 92.25, whose even whole part loses one";

    // A linked figure takes the other's step and body.
    auto linked = Figure(3);
    linked->SetBarWidthLevel(20, nullptr, f.get(), -1);
    EXPECT_FLOAT_EQ(linked->GetBarStep(), f->GetBarStep());
}

TEST_F(KLineFigure, SlotsStartHalfABodyInAndStepByTheBarStep)
{
    auto f = Figure(9);
    Bind(*f, 300);
    const int visible = f->GetVisibleCount();
    EXPECT_EQ(visible, 166) << "1000 / 6";
    EXPECT_EQ(f->GetStartIndex(), 300 - visible);
    EXPECT_EQ(f->GetBarXAbs(300 - visible), 0 + 5 / 2 + 2);
    EXPECT_EQ(f->GetBarXAbs(300 - visible + 10), 4 + 60);
    EXPECT_EQ(f->GetBarXAbs(0), -1) << "before the window";
    EXPECT_EQ(f->GetBarXAbs(300), -1) << "after the data";
    EXPECT_EQ(f->GetEndIndex(), 300);
    // The right margin setting keeps its pixels free.
    SetRightMargin(24);
    f->RecalAxisScalePos(0);
    EXPECT_EQ(f->GetVisibleCount(), 162) << "(1000 - 24) / 6";
    // Fewer bars than slots: the window holds them all from the first.
    auto g = Figure(9);
    Bind(*g, 40);
    EXPECT_EQ(g->GetVisibleCount(), 40);
    EXPECT_EQ(g->GetStartIndex(), 0);
}

TEST_F(KLineFigure, TheValueRangeHasAWholeWidth)
{
    auto f = Figure(9, "MACD");
    f->SetRowsFixed(true);
    f->SetAxisRows(5, 0);
    CTechAnalysisObj* object = f->GetTechAnalysisObj();
    ASSERT_NE(object, nullptr);
    EXPECT_FALSE(object->IsMainChartStyle());
    object->SetRange(100.0, 105.7);
    f->TakeObjectRange();
    EXPECT_DOUBLE_EQ(f->GetMinValue().value, 100.0);
    EXPECT_DOUBLE_EQ(f->GetMaxValue().value, 105.0);
    EXPECT_DOUBLE_EQ(f->GetValueStep(), 1.0);
    object->SetRange(100.0, 100.4);
    f->TakeObjectRange();
    EXPECT_DOUBLE_EQ(f->GetMaxValue().value, 100.0) << "a range narrower than 1 collapses";
}

TEST_F(KLineFigure, TheMainChartRangeWidensByFivePercent)
{
    auto f = Figure(9);
    std::vector<StockDay> bars = DayBars(3);
    bars[0].high = 110;
    bars[0].low = 105;
    bars[1].high = 108;
    bars[1].low = 100;
    bars[2] = bars[1];
    block.SetBars(bars.data(), 3);
    KLineDataNotice notice;
    notice.count = 3;
    notice.bars = block.Bars().data();
    f->SetKLineData(notice, &view, false, -1);
    CTechAnalysisObj* object = f->GetTechAnalysisObj();
    ASSERT_TRUE(object && object->IsMainChartStyle());
    EXPECT_EQ(object->GetStyleCommand(), kCmdKLine);
    EXPECT_DOUBLE_EQ(object->GetMax().value, 110.5);
    EXPECT_DOUBLE_EQ(object->GetMin().value, 99.475);
    EXPECT_DOUBLE_EQ(f->GetMaxValue().value, 99.475 + 11.0);
}

TEST_F(KLineFigure, MainChartStylesAreFoundByNameInAnyCase)
{
    EXPECT_TRUE(CTechAnalysisObj::Create("kline", true));
    EXPECT_EQ(CTechAnalysisObj::SharedStyleCommand(), kCmdKLine);
    auto bars = CTechAnalysisObj::Create("Bar", true);
    ASSERT_TRUE(bars);
    EXPECT_EQ(bars->GetStyleCommand(), kStyleCommandBar);
    EXPECT_FALSE(CTechAnalysisObj::Create("MACD", true));
    auto macd = CTechAnalysisObj::Create("MACD", false);
    ASSERT_TRUE(macd);
    EXPECT_FALSE(macd->IsMainChartStyle());
    EXPECT_EQ(macd->GetStyleCommand(), -1);
    CTechAnalysisObj::Create("KLINE", true);
}

TEST_F(KLineFigure, BarDatesInsideBeforeAndAfterTheData)
{
    auto f = Figure(9);
    Bind(*f, 10);  // 2015-01-05 .. 2015-01-16
    double date = 0;
    EXPECT_EQ(f->GetBarDate(3, &date), 2);
    EXPECT_EQ(date, 20150108.0);
    EXPECT_EQ(f->GetBarDate(-4, &date), 1);
    EXPECT_EQ(date, 20150105.0);
    EXPECT_EQ(f->GetBarDate(12, &date), 3);
    EXPECT_EQ(date, 20150116.0);
    std::int32_t beyond = 0;
    EXPECT_EQ(f->GetBarDateEx(10, &date, &beyond), 3);
    EXPECT_EQ(beyond, 1);
    EXPECT_EQ(date, 20150119.0) << "Friday's next trading day";

    int index = -1;
    EXPECT_EQ(f->FindBarByDate(20150201, &index), -2);
    EXPECT_EQ(index, 9);
    EXPECT_EQ(f->FindBarByDate(20150101, &index), 0);
    EXPECT_EQ(f->FindBarByDate(20150107, &index), 1);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(f->FindBarByDate(20150110, &index), 1) << "a Saturday: the first bar after it";
    EXPECT_EQ(index, 5);

    // A date after the last bar lies that many bar steps right of it.
    plat::Point p;
    f->DataToPoint(&p, CDoublePoint{20150120.0, 0.0}, nullptr);
    EXPECT_EQ(p.x, f->GetBarXAbs(9) + 2 * 6);
    f->DataToPoint(&p, CDoublePoint{20141231.0, 0.0}, nullptr);
    EXPECT_EQ(p.x, INT_MAX);
    int count = 0;
    EXPECT_EQ(f->CountBarsAfterLast(20150119, &count), 1);
    EXPECT_EQ(count, 1);
}

// A drawn line keeps its ends as (date, value): the pixel under a shown bar gives that bar's date
// (the window does not start at the first bar), and the date maps back onto the same bar, also
// for a figure that is laid out again; a date before the bars has no x.
TEST_F(KLineFigure, DrawingEndsMapBetweenPixelsAndDatesOfTheShownBars)
{
    auto f = Figure(9);
    Bind(*f, 300);
    const int start = f->GetStartIndex();
    ASSERT_GT(start, 0);
    const int y = 100;
    for (int bar : {start, start + 1, start + 40, 299}) {
        const int x = f->GetBarXAbs(bar);
        ASSERT_GE(x, 0) << bar;
        for (int dx : {-2, 0, 2}) {  // within half a bar step of the bar
            CDoublePoint data;
            f->PointToData2(&data, x + dx, y, 0);
            EXPECT_EQ(data.x, double(block.Bars()[std::size_t(bar)].date)) << bar << " " << dx;
            plat::Point back;
            f->DataToPoint2(&back, data);
            EXPECT_EQ(back.x, x) << bar << " " << dx;
            CDoublePoint data1;
            std::int32_t beyond = -1;
            f->PointToData(&data1, x + dx, y, &beyond, 0);
            EXPECT_EQ(data1.x, data.x) << bar;
            EXPECT_EQ(beyond, 0) << bar;
        }
    }
    const LineSegment segment = f->RectToData(plat::Rect{f->GetBarXAbs(start + 3), 50, f->GetBarXAbs(start + 9), 120}, nullptr);
    f->RecalAxisScalePos(0);
    const plat::Rect again = f->DataToRect(segment);
    EXPECT_EQ(again.left, f->GetBarXAbs(start + 3));
    EXPECT_EQ(again.right, f->GetBarXAbs(start + 9));
    plat::Point before;
    f->DataToPoint2(&before, CDoublePoint{20141231.0, 0.0});
    EXPECT_EQ(before.x, INT_MAX);
}

TEST_F(KLineFigure, AKeptMinuteCentreFindsTheFirstBarOfItsMonth)
{
    auto f = Figure(9);
    Bind(*f, 60);  // 2015-01-05 .. 2015-03-27
    f->SetCentreDate(2502101000u);  // 2015-02-10 10:00
    const int found = f->FindRememberedDate();
    ASSERT_GE(found, 0);
    EXPECT_EQ(block.Bars()[std::size_t(found)].date, 20150202u);
    f->SetCentreDate(20150303);
    EXPECT_EQ(block.Bars()[std::size_t(f->FindRememberedDate())].date, 20150303u) << "the exact bar";
    f->SetCentreDate(20140601);
    EXPECT_EQ(f->FindRememberedDate(), -1) << "before the first bar";
    f->SetCentreDate(20160601);
    EXPECT_EQ(f->FindRememberedDate(), -2) << "no bar of that month";
    f->SetCentreDate(0);
    EXPECT_EQ(f->FindRememberedDate(), -2);
}

TEST_F(KLineFigure, TheGoToDateAndThePendingCentrePlaceTheWindow)
{
    auto f = Figure(17);  // step 25: 40 slots
    Bind(*f, 200);
    ASSERT_EQ(f->GetVisibleCount(), 40);
    const std::uint32_t date = block.Bars()[100].date;
    f->SetGotoDate(date, 1);
    f->RecalAxisScalePos(0);
    EXPECT_EQ(f->GetStartIndex(), 80) << "centred";
    f->SetGotoDate(date, 0);
    f->RecalAxisScalePos(0);
    EXPECT_EQ(f->GetStartIndex(), 100) << "first";
    EXPECT_EQ(f->GetGotoDate(), 0u) << "taken once";
    f->SetPendingCentre(190);
    EXPECT_EQ(f->TakePendingCentre(), 160) << "near the end the window ends at the last bar";
    EXPECT_EQ(f->TakePendingCentre(), -1);
    f->SetStartIndex(&view, 20, false);
    f->RememberCentreDate();
    EXPECT_EQ(f->GetCentreDate(), block.Bars()[40].date);
}

TEST_F(KLineFigure, RecomputationsAreThrottledToOneInThreeSeconds)
{
    plat::test::useSimulatedTimers(true);
    auto f = Figure(9);
    EXPECT_TRUE(f->IsThrottleElapsed());
    plat::test::advanceSimulatedTime(2000);
    EXPECT_FALSE(f->IsThrottleElapsed());
    plat::test::advanceSimulatedTime(1000);
    EXPECT_TRUE(f->IsThrottleElapsed());
    plat::test::useSimulatedTimers(false);
}

TEST_F(KLineFigure, TheCursorScrollsIntoTheWindow)
{
    auto f = Figure(17);  // 40 slots
    Bind(*f, 200);
    f->SetCursorIndex(10, &view, nullptr);
    EXPECT_EQ(f->GetStartIndex(), 10);
    f->SetCursorIndex(120, &view, nullptr);
    EXPECT_EQ(f->GetStartIndex(), 81);
    EXPECT_EQ(f->GetCursorIndex(), 120);
    EXPECT_FALSE(view.invalidations.empty());
}

TEST_F(KLineFigure, ResettingTheBlockEmptiesTheFigure)
{
    auto f = Figure(9);
    Bind(*f, 50);
    f->SetCursorIndex(45, &view, nullptr);
    block.Reset();
    EXPECT_EQ(f->GetDataCount(), 0);
    EXPECT_EQ(f->GetCursorIndex(), -1);
}

TEST_F(KLineFigure, LocalHighsAndLowsStandOutOverTheirWindow)
{
    auto f = Figure(17);
    std::vector<StockDay> bars = DayBars(30);
    for (StockDay& b : bars) {
        b.high = 100;
        b.low = 90;
    }
    bars[3].high = 120;
    bars[20].high = 130;
    bars[10].low = 50;
    bars[25].low = 50;  // a tie: both are marked, the earlier is the lowest
    bars[15] = StockDay{};  // a filler bar takes no part
    bars[15].date = kFillerBarDate;
    block.SetBars(bars.data(), 30);
    KLineDataNotice notice;
    notice.count = 30;
    notice.bars = block.Bars().data();
    f->SetKLineData(notice, &view, false, -1);
    CDispMaxMinValue low, high;
    double volume = 0;
    f->FindHighLowMarks(0, 30, &low, &high, &volume);
    EXPECT_EQ(high.nIndex, 20);
    EXPECT_EQ(high.dValue, 130.0);
    EXPECT_EQ(low.nIndex, 10);
    EXPECT_EQ(low.dValue, 50.0);
    EXPECT_DOUBLE_EQ(volume, 0.0);
    // With the window of 5 bars either side (the least), bar 3's high is marked as well.
    std::vector<int> highs, lows;
    for (const CDispMaxMinValue& m : f->HighMarks())
        highs.push_back(m.nIndex);
    for (const CDispMaxMinValue& m : f->LowMarks())
        lows.push_back(m.nIndex);
    EXPECT_NE(std::find(highs.begin(), highs.end(), 3), highs.end());
    EXPECT_NE(std::find(highs.begin(), highs.end(), 20), highs.end());
    EXPECT_EQ(std::find(highs.begin(), highs.end(), 15), highs.end());
    EXPECT_NE(std::find(lows.begin(), lows.end(), 10), lows.end());
    EXPECT_NE(std::find(lows.begin(), lows.end(), 25), lows.end());
}

// Two bars of one high or low within each other's window are marked once, at the earlier: two
// labels of one value a bar apart were drawn over each other.
TEST_F(KLineFigure, EqualExtremesWithinTheWindowAreMarkedOnceAtTheEarlierBar)
{
    auto f = Figure(17);
    std::vector<StockDay> bars = DayBars(30);
    for (StockDay& b : bars) {
        b.high = 100;
        b.low = 90;
    }
    bars[10].low = bars[11].low = 50;
    bars[20].high = bars[22].high = 130;
    block.SetBars(bars.data(), 30);
    KLineDataNotice notice;
    notice.count = 30;
    notice.bars = block.Bars().data();
    f->SetKLineData(notice, &view, false, -1);
    CDispMaxMinValue low, high;
    double volume = 0;
    f->FindHighLowMarks(0, 30, &low, &high, &volume);
    std::vector<int> highs, lows;
    for (const CDispMaxMinValue& m : f->HighMarks())
        highs.push_back(m.nIndex);
    for (const CDispMaxMinValue& m : f->LowMarks())
        lows.push_back(m.nIndex);
    const auto marked = [](const std::vector<int>& marks, int i) {
        return std::find(marks.begin(), marks.end(), i) != marks.end();
    };
    EXPECT_TRUE(marked(lows, 10));
    EXPECT_FALSE(marked(lows, 11));
    EXPECT_TRUE(marked(highs, 20));
    EXPECT_FALSE(marked(highs, 22));
}

TEST_F(KLineFigure, ABarIsHitOnItsBody)
{
    auto f = Figure(17);  // step 25, body 21
    Bind(*f, 10);
    const int x = f->GetBarXAbs(4);
    const StockDay& bar = block.Bars()[4];
    EXPECT_EQ(f->FindBarAtPoint(x, f->ValueToY(bar.close), false), 4);
    EXPECT_EQ(f->FindBarAtPoint(x + 13, f->ValueToY(bar.close), false), -1) << "beside the body";
    EXPECT_EQ(f->FindBarAtPoint(x, f->GetLayoutRect().top + 1, true), 4) << "anywhere in the column";
}

TEST_F(KLineFigure, EmptySlotsAfterTheLastBar)
{
    auto f = Figure(17);  // 40 slots
    Bind(*f, 200);
    ASSERT_EQ(f->GetStartIndex(), 160);
    EXPECT_EQ(f->ScrollPastEnd(0, true), 0) << "no blank slots to end";
    f->ScrollPastEnd(1, false);
    EXPECT_EQ(f->GetRightBlank(), 0) << "the window ends at the last bar: nothing";
    f->ScrollTo(&view, 100, CDrawTechKLine::kScrollPlain);
    EXPECT_EQ(f->GetStartIndex(), 100);
    f->ScrollPastEnd(3, false);
    EXPECT_EQ(f->GetStartIndex(), 141);
    EXPECT_EQ(f->GetRightBlank(), -40 + 3);
    EXPECT_EQ(f->ScrollPastEnd(0, true), 1);
    EXPECT_EQ(f->GetRightBlank(), 0);
    EXPECT_EQ(f->GetStartIndex(), 160);
    f->ScrollTo(&view, 5000, CDrawTechKLine::kScrollWithRange);
    EXPECT_EQ(f->GetStartIndex(), 199) << "clamped to the last bar";
}

} // namespace KLineFigureModelTest_local
