// The technical-analysis page's layout: the pane division without ratios, the bottom pane,
// the zoom limits, the zoom steps Esc takes back, and the time and value texts it shows.
#include "chart/kline/CutTechAnalysis.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "chart/KLineData.h"
#include "chart/KLineDates.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/kline/TechPageTestSupport.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "chart/objects/CutBase.h"
#include "chart/objects/DragObjManager.h"
#include "chart/right/DrawBox.h"
#include "chart/painter/KtLinear.h"
#include "common/AppServices.h"
#include "common/ValueFormat.h"
#include "common/settings/PublicData.h"
#include "platform/base/Time.h"

namespace techpagelayouttest_local {

using namespace techpagetest;

constexpr std::uint32_t kBottomPane = 0x80000;

class TechLayout : public TechPageFixture {
protected:
    std::unique_ptr<CCutTechAnalysis> PageOfPanes(int n)
    {
        // Made without a rectangle, so no pane has been laid out: the default division applies.
        auto page = std::make_unique<CCutTechAnalysis>(plat::Rect{}, &view, Stock(0x1101, "600000"), n >= 2 ? 2 : 1,
                                                       6, 0, 0, nullptr);
        for (int k = int(page->GetPanes().size()); k < n; ++k)
            page->CreateFigure("KDJ", page->GetMainData(), 0, true, true, false, nullptr);
        page->PaneRatios().ResetPaneRatios();
        return page;
    }
    static int Height(CDragObjManager* pane)
    {
        plat::Rect r;
        pane->GetRect(&r);
        return r.height();
    }
    static bool IsBottom(CDragObjManager* pane)
    {
        auto* figure = dynamic_cast<CDrawTechKLine*>(pane->GetFirst());
        return figure && figure->GetLinear() && figure->GetLinear()->TestState(kBottomPane);
    }
    std::unique_ptr<CCutTechAnalysis> DayPage(const std::vector<WireBar>& bars, int period = 6)
    {
        auto page = MakePage(Stock(0x1101, "600000"), 3, period);
        if (page->Period().code != period)
            page->SetPeriod(period, Stock(0x1101, "600000"), &view, 0);
        Deliver(*page, KLineReply(page->GetHandle(), code, period, bars), &view);
        return page;
    }
    const CodeInfo code{0x1101, "600000"};
};

TEST_F(TechLayout, WithoutRatiosThePanesTakeTheDefaultDivisionAndTheLastOneDrawsTheTimeAxis)
{
    struct Case {
        int panes, height;
        std::vector<int> heights; // all but the last, which ends at the page bottom
    };
    for (const Case& c : {Case{2, 400, {250}}, Case{3, 450, {300, 62}}, Case{5, 900, {500, 100, 100, 100}}}) {
        auto page = PageOfPanes(c.panes);
        ASSERT_EQ(int(page->GetPanes().size()), c.panes);
        const plat::Rect rect{0, 0, 800, c.height};
        ASSERT_TRUE(page->SetPageRect(&rect, &view, 0));
        const auto& panes = page->GetPanes();
        for (std::size_t k = 0; k < c.heights.size(); ++k) {
            EXPECT_EQ(Height(panes[k].get()), c.heights[k]) << c.panes << " panes, pane " << k;
            EXPECT_FALSE(IsBottom(panes[k].get())) << c.panes << " panes, pane " << k;
        }
        plat::Rect last;
        panes.back()->GetRect(&last);
        EXPECT_EQ(last.bottom, c.height);
        EXPECT_TRUE(IsBottom(panes.back().get()));
        EXPECT_EQ(page->GetSecondFigure(), dynamic_cast<CDrawTechKLine*>(panes.back()->GetFirst()));
        EXPECT_EQ(page->GetMainFigure(), dynamic_cast<CDrawTechKLine*>(panes.front()->GetFirst()));
    }
}

TEST_F(TechLayout, RatiosDivideThePageAndTheOldSharesScaleIntoANewHeight)
{
    auto page = MakePage(Stock(0x1101, "600000"), 2, 6);
    ASSERT_EQ(page->GetPanes().size(), 2u);
    const plat::Rect rect{0, 0, 800, 400};
    page->SetPageRect(&rect, &view, 0);
    EXPECT_EQ(Height(page->GetPanes()[0].get()), int(400 * page->PaneRatios().GetPaneRatios()[0]));
    // Without ratios the shares stay: 0.7 of 400 is 280 of 400, and so 560 of 800.
    page->PaneRatios().ResetPaneRatios();
    const plat::Rect taller{0, 0, 800, 800};
    page->SetPageRect(&taller, &view, 0);
    EXPECT_EQ(Height(page->GetPanes()[0].get()), 2 * int(400 * 0.7f));
}

TEST_F(TechLayout, AZoomStepPastTheTableKeepsTheRatio)
{
    auto page = MakePage(Stock(0x1101, "600000"), 3, 6);
    GetAppServices()->WriteProfileInt("k线缩放比例", "比例", 23);
    EXPECT_EQ(page->Zoom().ZoomKLine(1, &view, 0), 0);
    EXPECT_EQ(GetAppServices()->GetProfileInt("k线缩放比例", "比例", 0), 23) << "24 is past the 24 levels";
}

// Each write of the ratio replaces and syncs the settings file: a refused step (past the last
// level) leaves the file alone, a taken one stores the new ratio.
TEST_F(TechLayout, OnlyATakenZoomStepRewritesTheSettingsFile)
{
    std::vector<WireBar> bars;
    for (int i = 0; i < 200; ++i)
        bars.push_back(Bar(std::uint32_t(plat::addDays(20240101, i)), 1000 + i));
    auto page = DayPage(bars);
    const plat::Rect rect{0, 0, 800, 600};
    page->SetRect(&rect, &view);
    AppServices* app = GetAppServices();
    const auto inode = [app] {
        struct stat st {};
        return ::stat(app->GetProfileFile().c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    app->WriteProfileInt("k线缩放比例", "比例", 23);
    const ino_t before = inode();
    ASSERT_NE(before, ino_t(0));
    EXPECT_EQ(page->Zoom().ZoomKLine(1, &view, 0), 0);
    EXPECT_EQ(inode(), before) << "a refused step rewrote the settings";
    page->Zoom().ZoomKLine(-1, &view, 0);
    EXPECT_EQ(app->GetProfileInt("k线缩放比例", "比例", 0), 22);
}

TEST_F(TechLayout, APassivePagesZoomStepStopsAtSeventeen)
{
    auto page = std::make_unique<CCutTechAnalysis>(plat::Rect{0, 0, 800, 600}, &view, Stock(0x1101, "600000"), 3, 6,
                                                   0, 1, nullptr);
    GetAppServices()->WriteProfileInt("k线缩放比例", "比例", 16);
    EXPECT_EQ(page->Zoom().ZoomKLine(1, &view, 0), 0);
    EXPECT_EQ(GetAppServices()->GetProfileInt("k线缩放比例", "比例", 0), 16) << "17 is past the 17 levels";
}

TEST_F(TechLayout, EscTakesBackOneZoomStepPerPressBeforeTheCrossEnds)
{
    std::vector<WireBar> bars;
    for (int i = 0; i < 200; ++i)
        bars.push_back(Bar(std::uint32_t(plat::addDays(20240101, i)), 1000 + i));
    auto page = DayPage(bars);
    const plat::Rect rect{0, 0, 800, 600};
    page->SetRect(&rect, &view);
    GetPublicData()->ClearOptions(kOptionCrossActive, 0);
    CDrawTechKLine* main = page->GetMainFigure();
    ASSERT_NE(main, nullptr);
    const float before = main->GetBarStep();
    const ZoomRecord undo1{kZoomSavedStep, before, 150.0f, 0};
    page->Zoom().TakeZoomRecord(kZoomKeySelection, ZoomRecord{kZoomSelection, 20.0f, 150.0f, 0}, &undo1);
    const float first = main->GetBarStep();
    EXPECT_NE(first, before);
    const ZoomRecord undo2{kZoomSavedStep, first, 150.0f, 0};
    page->Zoom().TakeZoomRecord(kZoomKeySelection, ZoomRecord{kZoomSelection, 10.0f, 150.0f, 0}, &undo2);
    ASSERT_EQ(page->Zoom().GetPendingZoomSteps(), 2);
    EXPECT_EQ(page->ExitCrossCursor(), 1);
    EXPECT_EQ(page->Zoom().GetPendingZoomSteps(), 1);
    EXPECT_EQ(main->GetBarStep(), first);
    EXPECT_EQ(page->ExitCrossCursor(), 1);
    EXPECT_EQ(page->Zoom().GetPendingZoomSteps(), 0);
    EXPECT_EQ(main->GetBarStep(), before);
    // With the cross on, Esc ends the cross first.
    GetPublicData()->SetOptions(kOptionCrossActive, 0);
    EXPECT_EQ(page->ExitCrossCursor(), 1);
    EXPECT_FALSE(GetPublicData()->HasOptions(kOptionCrossActive, 0));
}

// A figure with a mode of its own that Esc ends, one per press.
class OwnModeFigure : public CDrawTechKLine {
public:
    OwnModeFigure() : CDrawTechKLine(plat::Rect{0, 0, 10, 10}, plat::Rect{}) {}
    int ExitCrossCursor() override
    {
        ++asked;
        if (modes == 0)
            return 0;
        --modes;
        return 1;
    }
    int modes = 0;
    int asked = 0;
};

class OwnModePage : public CCutTechAnalysis {
public:
    using CCutTechAnalysis::CCutTechAnalysis;
    OwnModeFigure* AddOwnModeFigure()
    {
        auto figure = std::make_unique<OwnModeFigure>();
        OwnModeFigure* raw = figure.get();
        m_figures.push_back(std::move(figure));
        return raw;
    }
    // The page keeps its cross mode from the view's setter; the test puts it in place.
    void PutCrossMode(int mode) { m_nCrossMode = mode; }
};

TEST_F(TechLayout, EscEndsAFiguresOwnModeFirstAndAHiddenFigureIsNotAsked)
{
    OwnModePage page(plat::Rect{0, 0, 800, 600}, &view, Stock(0x1101, "600000"), 3, 6, 0, 0, nullptr);
    OwnModeFigure* own = page.AddOwnModeFigure();
    own->modes = 1;
    GetPublicData()->ClearOptions(kOptionCrossActive, 0);
    EXPECT_EQ(page.ExitCrossCursor(), 1);
    EXPECT_EQ(own->modes, 0);
    own->modes = 1;
    own->AddStyle(kKtStyleHidden);
    own->asked = 0;
    page.ExitCrossCursor();
    EXPECT_EQ(own->asked, 0);
    EXPECT_EQ(own->modes, 1);
}

TEST_F(TechLayout, TheDataWindowShowsOnlyWithTheCrossOnOrWhenAlwaysShown)
{
    auto page = std::make_unique<OwnModePage>(plat::Rect{0, 0, 800, 600}, &view, Stock(0x1101, "600000"), 3, 6, 0, 0,
                                              nullptr);
    Deliver(*page, KLineReply(page->GetHandle(), code, 6, {Bar(20240628, 1000), Bar(20240701, 1010)}), &view);
    page->EnsureDataWindow(kDataWindowDocked, &view);
    CDrawBox* box = page->GetDataWindow();
    ASSERT_NE(box, nullptr);
    struct Case {
        bool option;
        int mode;
        std::uint32_t flags;
        bool shown;
    };
    for (const Case c : {Case{true, 1, kDataWindowDocked, true}, Case{false, 1, kDataWindowDocked, false},
                         Case{true, 0, kDataWindowDocked, false}, Case{false, 0, kDataWindowAlways, true}}) {
        if (c.option)
            GetPublicData()->SetOptions(kOptionCrossActive, 0);
        else
            GetPublicData()->ClearOptions(kOptionCrossActive, 0);
        page->PutCrossMode(c.mode);
        page->SetDataWindowFlags(c.flags);
        page->UpdateDataWindow(true, plat::Rect{});
        EXPECT_EQ(box->IsVisible(), c.shown) << c.option << " " << c.mode << " " << std::hex << c.flags;
    }
    GetPublicData()->ClearOptions(kOptionCrossActive, 0);
}

// ---- texts ----

TEST_F(TechLayout, TimeAxisLabelsFollowThePeriodsUnit)
{
    std::vector<WireBar> days;
    for (std::uint32_t d : {20240627u, 20240628u, 20240701u, 20240702u})
        days.push_back(Bar(d, 1000));
    auto page = DayPage(days);
    std::string label;
    EXPECT_EQ(page->Texts().FindTimeAxisLabel(1, &label), 2);
    EXPECT_EQ(label, "2024/07");
    EXPECT_EQ(page->Texts().FindTimeAxisLabel(0, &label), 0) << "June differs from the January 1980 reference";
    EXPECT_EQ(label, "2024/06");
    EXPECT_EQ(page->Texts().FindTimeAxisLabel(3, &label), -1);
    EXPECT_EQ(page->Texts().FindTimeAxisLabel(9, &label), -1);

    std::vector<WireBar> weeks;
    for (std::uint32_t d : {20241220u, 20241227u, 20250103u})
        weeks.push_back(Bar(d, 1000));
    auto weekly = DayPage(weeks, 7);
    ASSERT_EQ(weekly->GetBarCount(), 3);
    EXPECT_EQ(weekly->Texts().FindTimeAxisLabel(1, &label), 2);
    EXPECT_EQ(label, "2025");

    const std::uint32_t base = PackMinuteDateParts(2024, 6, 28, 10, 30);
    std::vector<WireBar> minutes{Bar(base, 1000), Bar(base + 1, 1001), Bar(base + 2, 1002)};
    auto minute = DayPage(minutes, 1);
    ASSERT_EQ(minute->GetBarCount(), 3);
    EXPECT_EQ(minute->Texts().FindTimeAxisLabel(1, &label), 1);
    EXPECT_EQ(label, "28/10:31");
}

TEST_F(TechLayout, TimeLinesOf240MinuteBarsComeAtMonthChanges)
{
    std::vector<WireBar> bars;
    for (auto [m, d] : {std::pair{6, 27}, {6, 28}, {7, 1}, {7, 2}})
        bars.push_back(Bar(PackMinuteDateParts(2024, m, d, 15, 0), 1000));
    auto page = DayPage(bars, 12);
    ASSERT_EQ(page->GetBarCount(), 4);
    EXPECT_EQ(page->Texts().FindTimeLineBar(1), 2);
    EXPECT_EQ(page->Texts().FindTimeLineBar(3), -1);
}

TEST_F(TechLayout, WithoutAMainFrameTheDataWindowTextsStayAsTheyWere)
{
    auto page = DayPage({Bar(20240628, 1000)});
    page->Texts().FillDataWindowTexts(DataWindowBar{20240628, 1000, 1100, 900, 1050, 50000, 100, 0, 0});
    const std::vector<std::string> before = page->Texts().GetDataWindowTexts();
    ASSERT_FALSE(before.empty());
    tech.reset();
    ASSERT_EQ(GetStockManager(nullptr), nullptr);
    page->Texts().FillDataWindowTexts(DataWindowBar{20240701, 2000, 2100, 1900, 2050, 70000, 300, 0, 1000});
    EXPECT_EQ(page->Texts().GetDataWindowTexts(), before);
}

TEST_F(TechLayout, TheDataWindowTextsFollowTheBarAndTheMarket)
{
    auto page = DayPage({Bar(20240628, 1000)});
    DataWindowBar first{20240628, 1000, 1100, 900, 1050, 50000, 100, 0, 0};
    page->Texts().FillDataWindowTexts(first);
    const std::vector<std::string> plain = page->Texts().GetDataWindowTexts();
    first.previousClose = 1000;
    page->Texts().FillDataWindowTexts(first);
    EXPECT_EQ(page->Texts().GetDataWindowTexts().size(), plain.size() + 1)
        << "only a bar with a previous close has an amplitude";
    EXPECT_EQ(plain[0], "+24-06-28");
    std::string none;
    FormatLongValue(0, 0, 1000, 2, none, 0);
    EXPECT_EQ(plain[5], none) << "the close is its own reference: no change";
    // The window takes every text's first character for its colour: the volume's is neutral, so
    // that none of its digits is lost.
    EXPECT_EQ(plain[7], " 100");

    // Amounts in thousands: 99,999,999 in 亿, 100,000,000 in 千亿; a volume of 999,999,999 in 万.
    const auto amountText = [&](std::int32_t amount) {
        DataWindowBar bar{20240628, 1000, 1100, 900, 1050, amount, 999999999u, 0, 1000};
        page->Texts().FillDataWindowTexts(bar);
        return page->Texts().GetDataWindowTexts();
    };
    const std::vector<std::string> below = amountText(99999999);
    const std::vector<std::string> above = amountText(100000000);
    const auto has = [](const std::vector<std::string>& texts, const std::string& tail) {
        for (const std::string& t : texts)
            if (t.size() >= tail.size() && t.compare(t.size() - tail.size(), tail.size(), tail) == 0 &&
                (tail != "亿" || t.find("千亿") == std::string::npos))
                return true;
        return false;
    };
    EXPECT_TRUE(has(below, "亿"));
    EXPECT_FALSE(has(below, "千亿"));
    EXPECT_TRUE(has(above, "千亿"));
    EXPECT_TRUE(has(below, "万")) << "the volume";

    auto forex = MakePage(Stock(0x8101, "USDJPY"), 3, 6);
    DataWindowBar bar{20240628, 1000, 1100, 900, 1050, 5000, 100, 0, 1000};
    forex->Texts().FillDataWindowTexts(bar);
    EXPECT_TRUE(forex->Texts().GetDataWindowLayout() & 0x40);
    EXPECT_EQ(forex->Texts().GetDataWindowTexts().size(), 9u)
        << "date, four prices, change, per cent, amplitude and the per cent again: no volume or amount";
}

TEST_F(TechLayout, AFundsDataWindowAddsItsNetValueWithLayoutSixteenAndABondThirtyTwo)
{
    using instrtest::WireMarket;
    ASSERT_NE(instrtest::Load(WireMarket("深圳", 0x1200, kDate, 1,
                                         {{"基金", 0x1204, 3, 0, 1000}, {"ETF", 0x1208, 3, 0, 1000},
                                          {"债券", 0x1203, 3, 0, 1000}},
                                         {{"基金一号", 0x1204, "184688", 1000, 0},
                                          {"基金二号", 0x1208, "159901", 1000, 0},
                                          {"国债一号", 0x1203, "101606", 1000, 0}})),
              nullptr);
    const DataWindowBar bar{20240628, 1000, 1100, 900, 1050, 5000, 100, 1234, 1000};
    auto stock = MakePage(Stock(0x1101, "600000"), 3, 6);
    stock->Texts().FillDataWindowTexts(bar);
    struct Case {
        std::uint16_t market;
        const char* code;
        std::uint32_t layout;
    };
    for (const Case c : {Case{0x1204, "184688", 16u}, Case{0x1208, "159901", 16u}, Case{0x1203, "101606", 32u}}) {
        StockUserInfo* info = Stock(c.market, c.code);
        ASSERT_NE(info, nullptr) << c.code;
        auto page = MakePage(info, 3, 6);
        page->Texts().FillDataWindowTexts(bar);
        EXPECT_EQ(page->Texts().GetDataWindowLayout() & 0x30u, c.layout) << std::hex << c.market;
        EXPECT_EQ(page->Texts().GetDataWindowTexts().size(), stock->Texts().GetDataWindowTexts().size() + 1)
            << std::hex << c.market;
    }
}

TEST_F(TechLayout, ATipTimeTextOfADayBarHasItsWeekday)
{
    auto page = DayPage({Bar(20240628, 1000)});
    std::string text;
    EXPECT_EQ(page->Texts().FormatBarTimeText(text, 20240628, 6, 0), "2024/06/28 星期五");
    EXPECT_EQ(page->Texts().FormatBarTimeTextOf(text, "20240628"), "2024/06/28 星期五");
    EXPECT_EQ(page->Texts().FormatBarTimeText(text, 20241328, 6, 0), "") << "no month 13";
    EXPECT_EQ(FormatBarDateText(text, PackMinuteDateParts(2024, 6, 28, 10, 30)), "2024/06/28 10:30 五");
    EXPECT_EQ(page->Period().GetPeriodState(), 6u);
}

TEST_F(TechLayout, AStockIndexMarketHasAnExchangeAndTypeZeroOrFourteen)
{
    EXPECT_TRUE(IsStockIndexMarket(0x1100));
    EXPECT_TRUE(IsStockIndexMarket(0x110E));
    EXPECT_FALSE(IsStockIndexMarket(0x1101));
    EXPECT_FALSE(IsStockIndexMarket(0x1000));
    EXPECT_FALSE(IsStockIndexMarket(0x2100));
}

} // namespace techpagelayouttest_local
