// The K-line figure on its page: range selection and zoom records, the drag for more history,
// interval statistics, history playback, tips and the menus of its clicks.
#include "chart/kline/CutTechAnalysis.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <tuple>

#include "chart/KLineData.h"
#include "chart/KLineDates.h"
#include "chart/drawing/DrawLine.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/kline/TechPageTestSupport.h"
#include "chart/figures/TechAnalysisObj.h"
#include "chart/painter/KtLinear.h"
#include "chart/resources/TrendResources.h"
#include "formula/engine/LineProperty.h"
#include "common/ValueFormat.h"
#include "dialogs/AreaStatisticsDlg.h"
#include "common/settings/PublicData.h"
#include "platform/base/Time.h"
#include "platform/paint/Dc.h"
#include "platform/ui/App.h"
#include "tests/chart/PainterTestSupport.h"

namespace techpagefiguretest_local {

using namespace techpagetest;

class TechFigure : public TechPageFixture {
protected:
    void SetUp() override
    {
        TechPageFixture::SetUp();
        CDrawTechKLine::LastHistoryRequest() = std::numeric_limits<std::uint64_t>::max();
    }
    // n weekdays' bars from the date on, close 1000 + i.
    static std::vector<WireBar> Days(int first, int n)
    {
        std::vector<WireBar> bars;
        int d = first;
        for (int i = 0; i < n; ++i) {
            WireBar bar = Bar(std::uint32_t(d), 1000 + i);
            bar.open = bar.close - 4;
            bars.push_back(bar);
            d = plat::addDays(d, plat::dayOfWeekPacked(d) == 5 ? 3 : 1);
        }
        return bars;
    }
    std::unique_ptr<CCutTechAnalysis> Page(const std::vector<WireBar>& bars, int period = 6)
    {
        auto page = MakePage(Stock(0x1101, "600000"), 3, period);
        Deliver(*page, KLineReply(page->GetHandle(), code, period, bars), &view);
        const plat::Rect rect{0, 0, 800, 600};
        page->SetRect(&rect, &view);
        return page;
    }
    // A point over the bar of the window slot, in the middle of the figure.
    static plat::Point Over(CDrawTechKLine* figure, int slot)
    {
        const plat::Rect inner = figure->GetInnerRect();
        return {figure->GetBarXAbs(figure->GetStartIndex() + slot), (inner.top + inner.bottom) / 2};
    }
    const CodeInfo code{0x1101, "600000"};
};

TEST_F(TechFigure, ASelectionGivesTheSameRecordEitherWayAndNeedsMoreThanOneBar)
{
    auto page = Page(Days(20240102, 200));
    CDrawTechKLine* figure = page->GetMainFigure();
    ASSERT_GT(figure->GetVisibleCount(), 12);
    ASSERT_EQ(figure->SelectInterval(0, Over(figure, 10), Over(figure, 3), 1), 1);
    const ZoomRecord backwards = figure->GetZoomRecord();
    ASSERT_EQ(figure->SelectInterval(0, Over(figure, 3), Over(figure, 10), 1), 1);
    EXPECT_EQ(figure->GetZoomRecord().kind, kZoomSelection);
    EXPECT_EQ(figure->GetZoomRecord().a, 8.0f);
    EXPECT_EQ(backwards.a, figure->GetZoomRecord().a);
    EXPECT_EQ(backwards.b, figure->GetZoomRecord().b);
    ASSERT_NE(figure->GetReplacedZoom(), nullptr);
    EXPECT_EQ(figure->GetReplacedZoom()->kind, kZoomSavedStep);

    // Two bars with one end off the bars, and a single bar, are refused.
    const int lastSlot = figure->GetEndIndex() - figure->GetStartIndex() - 1;
    EXPECT_EQ(figure->SelectInterval(0, Over(figure, lastSlot), {-100, -100}, 1), 0);
    EXPECT_EQ(figure->SelectInterval(0, Over(figure, 4), Over(figure, 3), 1), 1) << "two bars on the bars";
    EXPECT_EQ(figure->SelectInterval(0, Over(figure, 5), Over(figure, 5), 1), 0);
}

TEST_F(TechFigure, TheViewsStatisticsRangeIsTheSelectionOrTheWindow)
{
    auto page = Page(Days(20240102, 200));
    CDrawTechKLine* figure = page->GetMainFigure();
    ASSERT_EQ(figure->SelectInterval(0, Over(figure, 3), Over(figure, 10), 1), 1);
    AreaStatRange range;
    ASSERT_TRUE(page->GetSelectedRange(&range));
    const std::vector<StockDay>& bars = page->GetMainData()->Bars();
    const int first = int(page->GetIntervalStatRange().startIndex);
    EXPECT_EQ(page->GetIntervalStatRange().summary.count, 8);
    EXPECT_EQ(range.start, std::int32_t(bars[std::size_t(first)].date));
    EXPECT_EQ(range.end, std::int32_t(bars[std::size_t(first + 7)].date));
    EXPECT_EQ(first, figure->GetStartIndex() + 3 - 1 + 1) << "the bars under the two points";

    // From the frame's menu: the bars the window shows (it took as many from the oldest bar).
    ASSERT_GT(figure->GetStartIndex(), 0) << "the fixture shows the newest bars";
    AreaStatRange frame;
    frame.fromFrame = 1;
    ASSERT_TRUE(page->GetSelectedRange(&frame));
    EXPECT_EQ(page->GetIntervalStatRange().startIndex, std::uint32_t(figure->GetStartIndex()));
    EXPECT_EQ(page->GetIntervalStatRange().endIndex, figure->GetEndIndex());
    EXPECT_EQ(page->GetIntervalStatRange().summary.count, figure->GetEndIndex() - figure->GetStartIndex());
    EXPECT_EQ(frame.start, std::int32_t(bars[std::size_t(figure->GetStartIndex())].date));
    EXPECT_EQ(frame.end, std::int32_t(bars[std::size_t(figure->GetEndIndex() - 1)].date));
}

TEST_F(TechFigure, ZoomRecordsStopAtTheTopStepOfTheirTable)
{
    auto page = Page(Days(20240102, 200));
    CDrawTechKLine* figure = page->GetMainFigure();
    int level = -1;
    const ZoomRecord two{kZoomSelection, 2.0f, 150.0f, 0};
    figure->ApplyZoomRecord(&two, &level);
    EXPECT_EQ(level, 23);
    EXPECT_EQ(figure->GetBarStep(), 55.0f);

    figure->SetPageMode1(true);
    const float step = figure->GetBarStep();
    const int visible = std::max(figure->GetEndIndex() - figure->GetStartIndex(), 1);
    const ZoomRecord stretch{kZoomStretch, float((181.0f - step) * visible), 150.0f, 0};
    EXPECT_EQ(figure->ApplyZoomRecord(&stretch, &level), 0) << "past 180 in the wide table";
    EXPECT_EQ(figure->GetBarStep(), step);
}

TEST_F(TechFigure, ADragAtTheFirstBarAsksForHistoryAtMostOnceInTwoSeconds)
{
    plat::test::TestClockScope clock;
    auto page = Page(Days(20240102, 200));
    CDrawTechKLine* figure = page->GetMainFigure();
    figure->ScrollTo(&view, 0, CDrawTechKLine::kScrollWithRange);
    ASSERT_EQ(figure->GetStartIndex(), 0);
    const plat::Point a = Over(figure, 2), b = Over(figure, 6);
    EXPECT_EQ(figure->DragScroll(1, a.x, a.y, b.x, b.y, 1), 0);
    EXPECT_EQ(page->Search().GetHistoryRequests(), 1);
    figure->DragScroll(1, a.x, a.y, b.x, b.y, 1);
    plat::test::advanceTestClock(1999);
    figure->DragScroll(1, a.x, a.y, b.x, b.y, 1);
    EXPECT_EQ(page->Search().GetHistoryRequests(), 1);
    plat::test::advanceTestClock(2);
    figure->DragScroll(1, a.x, a.y, b.x, b.y, 1);
    EXPECT_EQ(page->Search().GetHistoryRequests(), 2);
}

TEST_F(TechFigure, IntervalStatisticsCountTheBarsBetweenTheDates)
{
    std::vector<WireBar> bars = Days(20240102, 10);
    bars[3].high = bars[6].high = 5000;
    auto page = Page(bars);
    CDrawTechKLine* figure = page->GetMainFigure();

    IntervalStatRange one;
    one.startDate = one.endDate = std::int32_t(bars[2].date);
    ASSERT_EQ(figure->FillIntervalStatRange(&one), 1);
    EXPECT_EQ(one.summary.count, 1);
    EXPECT_EQ(one.summary.high, bars[2].high);
    EXPECT_EQ(one.startIndex, 2u);
    EXPECT_EQ(one.summary.reference, bars[1].close);
    std::vector<std::string> texts;
    figure->FillIntervalStatTexts(&texts, one.startDate, one.endDate);
    ASSERT_EQ(texts.size(), 20u);
    std::string change;
    FormatLongValue((bars[2].close - bars[2].open) * 100, 0, bars[2].open, 2, change, kFmtPercent);
    EXPECT_EQ(texts[7], change) << "against its own open";
    EXPECT_EQ(texts[19], "共1组数据");

    IntervalStatRange wide;
    wide.startDate = 20230101;
    wide.endDate = 20250101;
    ASSERT_EQ(figure->FillIntervalStatRange(&wide), 1);
    EXPECT_EQ(wide.startIndex, 0u);
    EXPECT_EQ(wide.summary.count, 10);
    EXPECT_EQ(wide.summary.reference, bars[0].open) << "at bar 0 its own open";
    EXPECT_EQ(wide.summary.high, 5000);
    EXPECT_EQ(wide.summary.highTime, PackedDateToTime(bars[3].date)) << "the earlier of two equal highs";

    IntervalStatRange reversed;
    reversed.startDate = std::int32_t(bars[5].date);
    reversed.endDate = std::int32_t(bars[2].date);
    EXPECT_EQ(figure->FillIntervalStatRange(&reversed), 0);
    EXPECT_EQ(figure->CountBarsBetweenDates(bars[2].date, bars[5].date), 4);

    int lower = 0;
    ASSERT_EQ(bars[3].date, 20240105u) << "a Friday";
    EXPECT_EQ(figure->FindBarOfDate(bars[4].date, &lower), 4);
    EXPECT_EQ(figure->FindBarOfDate(20240106, &lower), -1);
    EXPECT_EQ(lower, 3);
    int at = -1;
    EXPECT_TRUE(figure->FindBarAtOrAfter(20240106, &at));
    EXPECT_EQ(at, 4);
    EXPECT_FALSE(figure->FindBarAtOrAfter(20200101, &at));
}

TEST_F(TechFigure, PlaybackStepsStayInsideTheBarsAndEndingGivesBackTheWidth)
{
    auto page = Page(Days(20150601, 40));
    CDrawTechKLine* figure = page->GetMainFigure();
    const float width = figure->GetBarWidth(), step = figure->GetBarStep();
    figure->BeginReplay();
    ASSERT_TRUE(figure->IsReplaying());
    const int count = figure->GetReplayCount();
    figure->ReplayStep(3);
    figure->ReplayStep(-10);
    EXPECT_EQ(figure->GetReplayPos(), 0);
    figure->ReplayStep(count + 5);
    EXPECT_EQ(figure->GetReplayPos(), count);

    plat::DateTime day{2015, 6, 15, 0, 0, 0};
    const int found = figure->FindReplayIndex(day);
    ASSERT_GE(found, 0);
    plat::DateTime back;
    ASSERT_TRUE(figure->GetReplayDate(found, &back));
    EXPECT_EQ(back.day, 15);
    // 13 June 2015 is a Saturday: the 12th and the 15th are as near; the earlier wins.
    plat::DateTime saturday{2015, 6, 13, 0, 0, 0};
    ASSERT_TRUE(figure->GetReplayDate(figure->FindReplayIndex(saturday), &back));
    EXPECT_EQ(back.day, 12);
    figure->EndReplay();
    EXPECT_FALSE(figure->IsReplaying());
    EXPECT_EQ(figure->GetBarWidth(), width);
    EXPECT_EQ(figure->GetBarStep(), step);
}

TEST_F(TechFigure, PlaybackFindsTheBarsOfA2015FiveMinuteChart)
{
    std::vector<WireBar> bars;
    for (int i = 0; i < 6; ++i)
        bars.push_back(Bar(PackMinuteDateParts(2015, 6, 15, 9, 35 + 5 * i), 1000 + i));
    auto page = Page(bars, 2);
    CDrawTechKLine* figure = page->GetMainFigure();
    ASSERT_EQ(page->GetBarCount(), 6);
    EXPECT_EQ(PackPeriodDate(2, plat::DateTime{2015, 6, 15, 9, 45, 0}), bars[2].date) << "unsigned packing";
    figure->BeginReplay();
    EXPECT_EQ(figure->FindReplayIndex(plat::DateTime{2015, 6, 15, 9, 45, 0}), 2);
    // Drawn as a time-axis figure the bars are compared by their minute with its year: 2019's
    // 09:53 is after every bar of 2015.
    figure->SetDrawStyleBits(kDrawStyleKLine, false);
    figure->SetDrawStyleBits(kDrawStyleTimeAxis, true);
    struct Case {
        plat::DateTime when;
        int index;
    };
    for (const Case& c : {Case{{2015, 6, 15, 9, 47, 0}, 2}, Case{{2015, 6, 15, 9, 42, 30}, 1},
                          Case{{2019, 6, 15, 9, 53, 0}, 5}, Case{{2015, 6, 14, 23, 59, 0}, 0}})
        EXPECT_EQ(figure->FindReplayIndex(c.when), c.index) << c.when.hour << ":" << c.when.minute;
    figure->SetDrawStyleBits(kDrawStyleTimeAxis, false);
    figure->SetDrawStyleBits(kDrawStyleKLine, true);
    figure->EndReplay();
}

TEST_F(TechFigure, PlaybackOfATimeAxisFigureOverTheYearEndFindsTheBarsWithTheirYears)
{
    // Today is 2027-01-04: the bars kept without a year are last December's and this January's.
    plat::test::TestClockScope clock(plat::marketMakeTime(plat::fromPacked(20270104, 153000)));
    const plat::DateTime minutes[] = {
        {2026, 12, 31, 14, 50}, {2026, 12, 31, 14, 55}, {2026, 12, 31, 15, 0}, {2027, 1, 4, 9, 35}, {2027, 1, 4, 9, 40}};
    // The minute of the bar found (the page keeps its bars in the order of their dates, which
    // for those without a year puts January first).
    struct Case {
        plat::DateTime when;
        int minute;
    };
    const Case cases[] = {
        {{2027, 1, 4, 9, 36, 0}, 3},   {{2026, 12, 31, 14, 56, 0}, 1}, {{2027, 1, 1, 0, 0, 0}, 3},
        {{2027, 12, 31, 15, 0, 0}, 4}, // a year on: the last bar, not December's 15:00
        {{2026, 1, 4, 9, 35, 0}, 0},   // a year before: the first bar, not January's 09:35
        {{2026, 12, 31, 23, 59, 0}, 2},
    };
    for (const bool withYear : {true, false}) {
        std::vector<WireBar> bars;
        for (const plat::DateTime& m : minutes) {
            const std::uint32_t stamp = std::uint32_t(plat::yearStamp(m.year, m.month, m.day, m.hour, m.minute) % 100000000);
            bars.push_back(Bar(withYear ? PackMinuteDateParts(m.year, m.month, m.day, m.hour, m.minute) : stamp, 1000));
        }
        auto page = Page(bars, 2);
        CDrawTechKLine* figure = page->GetMainFigure();
        ASSERT_EQ(page->GetBarCount(), 5);
        figure->BeginReplay();
        figure->SetDrawStyleBits(kDrawStyleKLine, false);
        figure->SetDrawStyleBits(kDrawStyleTimeAxis, true);
        for (const Case& c : cases) {
            const int found = figure->FindReplayIndex(c.when);
            ASSERT_GE(found, 0);
            EXPECT_EQ(figure->GetBars()[found].date, bars[std::size_t(c.minute)].date)
                << (withYear ? "minute dates " : "MMDDhhmm ") << plat::packDate(c.when) << " " << c.when.hour;
        }
        figure->SetDrawStyleBits(kDrawStyleTimeAxis, false);
        figure->SetDrawStyleBits(kDrawStyleKLine, true);
        figure->EndReplay();
    }
}

TEST_F(TechFigure, ThePaintersTipGivesTheValueAtThePointForKLineAndTimeAxisFigures)
{
    auto page = Page(Days(20240102, 30));
    CDrawTechKLine* figure = page->GetMainFigure();
    CKtLinear* painter = figure->GetLinear();
    ASSERT_NE(painter, nullptr);
    QImage image = paintertest::BlackImage(800, 600);
    plat::Dc dc(image);
    figure->Draw(&dc, nullptr);
    const int first = figure->GetStartIndex();
    const StockDay& bar = page->GetMainData()->Bars()[std::size_t(first)];
    const plat::Point at{figure->GetBarXAbs(first), figure->ValueToY((bar.open + bar.close) / 2.0)};
    std::string expected;
    ASSERT_TRUE(painter->GetValueTextAtY(&expected, &at));
    ASSERT_FALSE(expected.empty());
    TipTextInfo tip;
    ASSERT_EQ(figure->GetTipText(&tip, first, at), 1);
    EXPECT_EQ(tip.yText, expected) << "after the indicator scan";

    // A time-axis figure answers with the painter alone; above the plot there is no value.
    figure->SetDrawStyleBits(kDrawStyleTimeAxis, true);
    TipTextInfo axis;
    EXPECT_EQ(figure->GetTipText(&axis, first, at), 1);
    EXPECT_EQ(axis.yText, expected);
    EXPECT_TRUE(axis.text.empty());
    EXPECT_EQ(figure->GetTipText(&axis, first, plat::Point{at.x, painter->GetPlot().top - 5}), 0);
    EXPECT_TRUE(axis.yText.empty());
    figure->SetDrawStyleBits(kDrawStyleTimeAxis, false);
}

TEST_F(TechFigure, ATradingSystemsSignalTipsItsSideWhateverTheCaseOfExitLong)
{
    struct Case {
        const char* name;
        const char* text;
    };
    for (const Case c : {Case{"exitLong", "多头/空头卖出"}, Case{"ENTERLONG", "多头/空头买入"}}) {
        SCOPED_TRACE(c.name);
        auto page = Page(Days(20240102, 30));
        CDrawTechKLine* figure = page->GetMainFigure();
        QImage image = paintertest::BlackImage(800, 600);
        plat::Dc dc(image);
        figure->Draw(&dc, nullptr);
        CTechAnalysisObj* object = figure->GetTechAnalysisObj();
        ASSERT_NE(object, nullptr);
        const int first = figure->GetStartIndex();
        const std::vector<StockDay>& bars = page->GetMainData()->Bars();
        const StockDay& bar = bars[std::size_t(first)];
        object->AddStyle(4);  // a trading system
        object->SetRange(bar.low - 100.0, bar.high + 100.0);
        // A signal line through the closes: the point on the first close hits it there.
        formula::CLineProperty* line = object->AddLine();
        line->name = c.name;
        line->lineFlags = 0x200000;
        ASSERT_TRUE(line->AllocSeries(int(bars.size())));
        for (std::size_t i = 0; i < bars.size(); ++i)
            line->series[i].value = double(bars[i].close);
        const plat::Point at{figure->GetBarXAbs(first), figure->ValueToY(double(bar.close))};
        TipTextInfo tip;
        ASSERT_EQ(figure->GetTipText(&tip, first, at), 1);
        EXPECT_EQ(tip.text, c.text);
        EXPECT_EQ(tip.title, figure->GetTechName() + "交易系统");
    }
}

TEST_F(TechFigure, ATradingSystemOverTheMainChartWritesItsBuyAndSellMarksOnThePagesBars)
{
    auto page = Page(Days(20240102, 30));
    CDrawTechKLine* main = page->GetMainFigure();
    ASSERT_NE(main, nullptr);
    // The page's own painters get no link groups: the main pane is found through the page.
    CDragObjManager* pane = page->Lookup().FindPaneOf(main->GetObjectId());
    ASSERT_NE(pane, nullptr);
    CDrawTechKLine* system = nullptr;
    for (CDrawTechKLine* f : page->Figures())
        if (f != main && page->Lookup().FindPaneOf(f->GetObjectId()) == pane) system = f;
    ASSERT_NE(system, nullptr) << "the main pane holds an overlay";
    QImage image = paintertest::BlackImage(800, 600);
    plat::Dc dc(image);
    main->Draw(&dc, nullptr);
    CTechAnalysisObj* object = system->GetTechAnalysisObj();
    ASSERT_NE(object, nullptr);
    // Made a trading system: its kind in the style's low bits.
    object->RemoveStyle(0xF);
    object->AddStyle(kTechStyleSignals);
    const int bars = int(page->GetMainData()->Bars().size());
    const int buy = main->GetStartIndex() + 1, sell = buy + 3;
    ASSERT_LT(sell, main->GetEndIndex());
    for (const char* name : {"ENTERLONG", "EXITLONG"}) {
        formula::CLineProperty* line = object->AddLine();
        line->name = name;
        line->lineFlags = 0x200000;
        ASSERT_TRUE(line->AllocSeries(bars));
        for (int i = 0; i < bars; ++i) line->series[i].value = 0.0;
        line->series[name[0] == 'E' && name[1] == 'N' ? buy : sell].value = 1.0;
    }
    std::vector<std::string> texts;
    CKtLinear* painter = main->GetLinear();
    ASSERT_NE(painter, nullptr);
    painter->SetTextProbe([&texts](int, int, const std::string& text, plat::Color) {
        if (text == "买" || text == "卖") texts.push_back(text);
    });
    main->Draw(&dc, nullptr);
    painter->SetTextProbe({});
    EXPECT_EQ(texts, (std::vector<std::string>{"买", "卖"}));
}

TEST_F(TechFigure, TheMainKLineTipShowsTheBarsValues)
{
    auto page = Page(Days(20240102, 30));
    CDrawTechKLine* figure = page->GetMainFigure();
    TipTextInfo tip;
    EXPECT_EQ(figure->GetTipText(&tip, -1, plat::Point{0, 0}), 0) << "the base tip";
    QImage image = paintertest::BlackImage(800, 600);
    plat::Dc dc(image);
    figure->Draw(&dc, nullptr);
    const int first = figure->GetStartIndex();
    const StockDay& bar = page->GetMainData()->Bars()[std::size_t(first)];
    const plat::Point at{figure->GetBarXAbs(first), figure->ValueToY((bar.open + bar.close) / 2.0)};
    ASSERT_EQ(figure->GetTipText(&tip, first, at), 1);
    ASSERT_FALSE(tip.text.empty()) << "the bar under the point";
    EXPECT_EQ(tip.xText, std::to_string(bar.date));
    EXPECT_NE(tip.text.find("日   期:" + std::to_string(bar.date)), std::string::npos);
    EXPECT_NE(tip.text.find("换手率: "), std::string::npos);
    EXPECT_EQ(tip.text.substr(tip.text.size() - std::string("换手率:   ").size()), "换手率:   ")
        << "no share capital: an empty value";
}

TEST_F(TechFigure, TheValueAxisMenuChecksTheCoordinateKindBeforeNormalOrPercentage)
{
    auto page = Page(Days(20240102, 30));
    CDrawTechKLine* figure = page->GetMainFigure();
    CKtLinear* painter = figure->GetLinear();
    ASSERT_NE(painter, nullptr);
    painter->SetMargins(70, 18, 60, 0);
    plat::Rect whole;
    figure->GetRect(&whole);
    painter->SetDrawRect(whole);
    const plat::Rect axis =
        painter->GetMarginRect(GetPublicData()->HasOptions(kOptionLabelsRight, 0) ? kGfxRightMargin : kGfxLeftMargin);
    ASSERT_FALSE(axis.isEmpty());
    struct Case {
        int kind;
        bool normal;
        int checked;
    };
    for (const Case c : {Case{8, true, 28745}, Case{7, true, 28747}, Case{5, false, 28746}, Case{4, true, 28744},
                         Case{0, true, 28732}, Case{0, false, 28733}, Case{3, false, 28733}}) {
        painter->SetScaleKind(c.kind);
        if (c.normal)
            painter->AddState(0x2000000);
        else
            painter->RemoveState(0x2000000);
        std::uint8_t hit = 1;
        figure->OnRButtonUp(2, axis.left + 1, (axis.top + axis.bottom) / 2, &view, &hit);
        EXPECT_EQ(figure->GetLastMenuChecked(), c.checked) << c.kind << " " << c.normal;
    }
    painter->SetScaleKind(0);
}

TEST_F(TechFigure, RightClicksAskForTheMenusOfWhatTheyHit)
{
    auto page = Page(Days(20240102, 30));
    CDrawTechKLine* figure = page->GetMainFigure();
    CKtLinear* painter = figure->GetLinear();
    ASSERT_NE(painter, nullptr);

    // The title strip of the main K-line: the K-line menu, its current form checked. (Without
    // a window the margins are not measured: the test gives the figure its title row.)
    painter->SetMargins(70, 18, 60, 0);
    plat::Rect whole;
    figure->GetRect(&whole);
    painter->SetDrawRect(whole);
    QImage image = paintertest::BlackImage(800, 600);
    plat::Dc dc(image);
    figure->Draw(&dc, nullptr);
    const plat::Rect strip = figure->GetTitleStripRect();
    ASSERT_FALSE(strip.isEmpty());
    std::uint8_t hit = 1;
    view.requests.clear();
    EXPECT_TRUE(figure->OnRButtonUp(2, strip.left + 2, strip.top + 1, &view, &hit));
    EXPECT_EQ(hit, 14);
    ASSERT_FALSE(view.requests.empty());
    EXPECT_EQ(view.requests.back().first, 26009);
    EXPECT_EQ(figure->GetLastMenuChecked(), 28724);

    // A page-mode-1 figure's value axis: hit 14 and no menu.
    figure->SetPageMode1(true);
    const plat::Rect axis =
        painter->GetMarginRect(GetPublicData()->HasOptions(kOptionLabelsRight, 0) ? kGfxRightMargin : kGfxLeftMargin);
    ASSERT_FALSE(axis.isEmpty());
    view.requests.clear();
    hit = 1;
    figure->OnRButtonUp(2, axis.left + 1, (axis.top + axis.bottom) / 2, &view, &hit);
    EXPECT_EQ(hit, 14);
    EXPECT_TRUE(view.requests.empty());
    figure->SetPageMode1(false);

    // A drawn segment offers its copy, a text does not.
    const plat::Rect inner = figure->GetInnerRect();
    const plat::Rect place{inner.left + 100, inner.top + 40, inner.left + 200, inner.top + 80};
    for (auto [tool, name, copy] : {std::tuple{30134, "线段", true}, std::tuple{30148, "文本", false}}) {
        std::unique_ptr<CDrawLine> line = figure->CreateDrawObj(tool, place);
        ASSERT_NE(line, nullptr);
        line->SetToolName(name);
        CDrawLine* made = line.get();
        figure->DrawObjects().push_back(std::move(line));
        figure->SelectDrawObj(made, &view, 0, 0);
        hit = 1;
        figure->OnRButtonUp(2, place.left + 50, place.top + 20, &view, &hit);
        const auto& items = figure->GetLastMenuItems();
        EXPECT_EQ(figure->GetLastMenu(), 26015);
        EXPECT_EQ(std::count(items.begin(), items.end(), 30162), copy ? 1 : 0) << tool;
    }
}

TEST_F(TechFigure, ADragsVerticalPartMovesItsPanesValueAxisAndADoubleClickTakesTheRangeAgain)
{
    auto page = Page(Days(20240102, 200));
    CDrawTechKLine* figure = page->GetMainFigure();
    CTechAnalysisObj* object = figure->GetTechAnalysisObj();
    ASSERT_NE(object, nullptr);
    ASSERT_NE(page->Lookup().FindPaneOf(figure->GetObjectId()), nullptr);
    figure->ScrollTo(&view, 10, CDrawTechKLine::kScrollWithRange);
    ASSERT_EQ(figure->GetStartIndex(), 10) << "far from the history edge";
    ASSERT_EQ(figure->BeginAxisDrag(object->GetSharedMin(), object->GetSharedMax(), 5), 1);
    const plat::Point a = Over(figure, 20);
    const double before = figure->GetMinValue().value;
    EXPECT_EQ(figure->DragScroll(0, a.x, a.y, a.x, a.y + 10, 1), 0) << "no bar between the points";
    const double moved = figure->GetMinValue().value;
    EXPECT_GT(moved, before) << "dragged down: the values come up";
    figure->DragScroll(0, a.x, a.y, a.x, a.y + 10, CDrawTechKLine::kScrollWithRange);
    EXPECT_EQ(figure->GetMinValue().value, moved) << "a drag on the time axis has no vertical part";

    figure->EndAxisDrag();
    EXPECT_EQ(figure->DragScroll(0, a.x, a.y, a.x, a.y, CDrawTechKLine::kScrollAxisFromRange), 1);
    EXPECT_TRUE(figure->IsAxisManual()) << "the pane's figures start the axis drag on their range";
}

TEST_F(TechFigure, TheTrackersBandSelectsAndItsMovesScroll)
{
    auto page = Page(Days(20240102, 200));
    CDrawTechKLine* figure = page->GetMainFigure();
    figure->ScrollTo(&view, 10, CDrawTechKLine::kScrollWithRange);
    const plat::Point from = Over(figure, 10), to = Over(figure, 3);
    EXPECT_FALSE(figure->OnDragRect(from.x, from.y, to.x, to.y, 0)) << "the left button's end selects nothing";
    ASSERT_TRUE(figure->OnDragRect(to.x, to.y, from.x, from.y, 13));
    EXPECT_EQ(figure->GetZoomRecord().kind, kZoomSelection);
    EXPECT_EQ(figure->GetZoomRecord().a, 8.0f);
    EXPECT_EQ(figure->GetLastMenu(), int(kIdrTrendStatsMenu)) << "the band ends in the interval menu";

    const int start = figure->GetStartIndex();
    EXPECT_EQ(figure->OnDragMove(1, from.x, from.y, to.x, to.y, CDrawTechKLine::kScrollWithRange), 1);
    EXPECT_EQ(figure->GetStartIndex(), start + 7) << "dragged left by seven bars";
}

TEST_F(TechFigure, ARightPressAwayFromTheDrawingsDropsTheCurrentOneAndAsksForTheMenu)
{
    auto page = Page(Days(20240102, 30));
    CDrawTechKLine* figure = page->GetMainFigure();
    const plat::Rect inner = figure->GetInnerRect();
    const plat::Rect place{inner.left + 100, inner.top + 40, inner.left + 200, inner.top + 80};
    std::unique_ptr<CDrawLine> line = figure->CreateDrawObj(30134, place);
    ASSERT_NE(line, nullptr);
    CDrawLine* made = line.get();
    figure->DrawObjects().push_back(std::move(line));
    figure->SelectDrawObj(made, &view, 0, 0);
    ASSERT_EQ(figure->GetCurrentDrawObj(), made);
    std::uint8_t hit = 1;
    EXPECT_TRUE(figure->OnRButtonDown(2, inner.left + 300, inner.bottom - 5, &view, &hit));
    EXPECT_EQ(figure->GetCurrentDrawObj(), nullptr);
    EXPECT_EQ(hit, 2) << "no button held: nothing tracked, the page shows the menu";
    hit = 18;
    EXPECT_FALSE(figure->OnRButtonDown(2, inner.left + 300, inner.bottom - 5, &view, &hit));
}

TEST_F(TechFigure, ARegressionChannelOpensItsAnchorsBesideAnEndAtAnyHeight)
{
    auto page = Page(Days(20240102, 30));
    CDrawTechKLine* figure = page->GetMainFigure();
    static int opened = 0;
    opened = 0;
    CDrawLine::AnchorDialog() = [](PaneHost*, CDrawLine*, int, int) {
        ++opened;
        return 1;
    };
    const plat::Rect inner = figure->GetInnerRect();
    const plat::Rect place{inner.left + 100, inner.top + 40, inner.left + 200, inner.top + 80};
    for (auto [tool, name, reached] : {std::tuple{30142, "回归通道", true}, std::tuple{30134, "线段", false}}) {
        std::unique_ptr<CDrawLine> line = figure->CreateDrawObj(tool, place);
        ASSERT_NE(line, nullptr);
        line->SetToolName(name);
        CDrawLine* made = line.get();
        figure->DrawObjects().push_back(std::move(line));
        figure->SelectDrawObj(made, &view, 0, 0);
        plat::Rect ends;
        made->GetRect(&ends);
        opened = 0;
        std::uint8_t hit = 1;
        EXPECT_TRUE(figure->OnRButtonUp(2, ends.left - 3, ends.top + 150, &view, &hit));
        EXPECT_EQ(opened, reached ? 1 : 0) << name;
        EXPECT_EQ(figure->GetLastMenu(), reached ? 0 : 26015) << name;
    }
    CDrawLine::AnchorDialog() = nullptr;
}

TEST_F(TechFigure, TheChangeLineOfTheFirstAndOfAnUnchangedBarAndTheMinuteDate)
{
    std::vector<WireBar> bars = Days(20240102, 30);
    bars[5].close = bars[4].close;
    auto page = Page(bars);
    CDrawTechKLine* figure = page->GetMainFigure();
    figure->ScrollTo(&view, 0, CDrawTechKLine::kScrollWithRange);
    QImage image = paintertest::BlackImage(800, 600);
    plat::Dc dc(image);
    figure->Draw(&dc, nullptr);
    ASSERT_EQ(figure->GetStartIndex(), 0);
    const auto tipOf = [&](CDrawTechKLine* f, int index) {
        const StockDay& bar = f->GetKLineData()->Bars()[std::size_t(index)];
        TipTextInfo tip;
        f->GetTipText(&tip, index, plat::Point{f->GetBarXAbs(index), f->ValueToY((bar.open + bar.close) / 2.0)});
        return tip.text;
    };
    std::string zero;
    FormatLongValue(0, 0, 100, 2, zero, kFmtPercent);
    EXPECT_NE(tipOf(figure, 0).find("涨跌幅: " + zero + "  \r\n"), std::string::npos) << "no previous close";
    EXPECT_NE(tipOf(figure, 5).find("涨跌幅: " + GetEmptyValueText() + "  \r\n"), std::string::npos);

    std::vector<WireBar> minutes;
    for (int i = 0; i < 30; ++i)
    {
        minutes.push_back(Bar(PackMinuteDateParts(2024, 10, 28, 10, i), 1000 + i));
        minutes.back().open = minutes.back().close - 4;
    }
    auto minutePage = Page(minutes, 1);
    CDrawTechKLine* minuteFigure = minutePage->GetMainFigure();
    minuteFigure->Draw(&dc, nullptr);
    const int first = minuteFigure->GetStartIndex();
    const std::uint32_t date = minutePage->GetMainData()->Bars()[std::size_t(first)].date;
    const std::string minuteTip = tipOf(minuteFigure, first);
    EXPECT_NE(minuteTip.find("日   期:" + std::to_string(date % 1000000) + " \r\n"), std::string::npos)
        << minuteTip;
}

TEST_F(TechFigure, TheFramesDeleteButtonDeletesTheFigureAfterTheClickWithoutAsking)
{
    // The delete button's point on a figure given its button row (no window measures it here).
    const auto deleteButtonOf = [](CDrawTechKLine* f) {
        CKtLinear* painter = f->GetLinear();
        painter->SetMargins(70, 18, 60, 0);
        plat::Rect whole;
        f->GetRect(&whole);
        painter->SetDrawRect(whole);
        painter->AddState(kGfxLeftMargin);
        f->SetDrawStyleBits(kCornerThirdB, true);
        for (int y = whole.top; y < whole.top + 18; ++y)
            for (int x = whole.left; x < whole.right; ++x)
                if (painter->HitTestCornerButtons(x, y, f->GetDrawStyle()) == kCornerThirdB)
                    return plat::Point{x, y};
        return plat::Point{-1, -1};
    };
    auto page = Page(Days(20240102, 30));
    ASSERT_GE(page->GetPanes().size(), 2u);
    CDrawTechKLine* sub = dynamic_cast<CDrawTechKLine*>(page->GetPanes()[1]->GetFirst());
    ASSERT_NE(sub, nullptr);
    const std::int32_t id = sub->GetObjectId();
    const int figures = page->GetFigureCount();
    const plat::Point at = deleteButtonOf(sub);
    ASSERT_GE(at.x, 0);
    std::uint8_t hit = 1;
    EXPECT_EQ(sub->HandleFrameClick(0, at.x, at.y, &hit), 1);
    EXPECT_EQ(hit, 19);
    EXPECT_EQ(page->GetFigureCount(), figures) << "the figure outlives its click";
    plat::App::processEvents();
    EXPECT_EQ(page->GetFigureCount(), figures - 1);
    EXPECT_EQ(page->Lookup().FindFigureById(id), nullptr);

    // A page that goes before the queued deletion runs is left alone.
    auto gone = Page(Days(20240102, 30));
    CDrawTechKLine* other = dynamic_cast<CDrawTechKLine*>(gone->GetPanes()[1]->GetFirst());
    ASSERT_NE(other, nullptr);
    const plat::Point there = deleteButtonOf(other);
    hit = 1;
    EXPECT_EQ(other->HandleFrameClick(0, there.x, there.y, &hit), 1);
    gone.reset();
    plat::App::processEvents();
}

} // namespace techpagefiguretest_local
