// The analysis page's keys: the cross-cursor keys, Tab, Delete, Space and the keyboard lookup,
// the period, instrument and detail keys, the zoom by key with the cursor kept on its date, and
// the search by time with the viewed bar kept across a reload.
#include "chart/kline/CutTechAnalysis.h"

#include <gtest/gtest.h>

#include "chart/kline/TechPageInputSupport.h"
#include "chart/objects/DragObjManager.h"
#include "chart/painter/KtLinear.h"
#include "chart/right/DrawBox.h"
#include "common/AppServices.h"
#include "common/FolderBuilder.h"
#include "dialogs/TechUnionItem.h"
#include "platform/base/Profile.h"
#include "common/instruments/StockUserInfo.h"

namespace techpagekeystest_local {

using namespace techinputtest;

constexpr std::uint32_t kLeft = 37, kRight = 39, kUp = 38, kTab = 9, kSpace = 32, kDelete = 46, kEnter = 13;
constexpr std::uint32_t kF1 = 112, kF8 = 119, kPageDown = 34;

class TechKeys : public TechInputFixture {
protected:
    static bool MainPaneShows(CCutTechAnalysis& page, const std::string& name)
    {
        CDragObjManager* pane = page.Lookup().GetFirstPane();
        for (int i = 0; pane && i < pane->GetObjCount(); ++i)
            if (auto* figure = dynamic_cast<CDrawTechKLine*>(pane->GetObjectAt(i)))
                if (CTechAnalysisObj* object = figure->GetTechAnalysisObj())
                    if (object->GetExpression() && object->GetExpression()->GetName() == name)
                        return true;
        return false;
    }
};

TEST_F(TechKeys, TheCrossCursorKeysMoveOneBarOrAQuarterOfTheWindowAndStopAtTheEnds)
{
    auto page = DayPage(200);
    CDrawTechKLine* main = page->GetMainData()->GetFigure();
    ASSERT_NE(main, nullptr);
    const int count = page->GetBarCount();
    const int visible = main->GetVisibleCount();
    ASSERT_GT(visible / 4, 3);

    // Right with the cross off switches it on at the first visible bar.
    EXPECT_EQ(page->OnToolKey(kRight, 1, 0, &input), 1);
    EXPECT_TRUE(GetPublicData()->HasOptions(kOptionCrossActive, 0));
    EXPECT_EQ(page->GetCursorIndex(), main->GetStartIndex());

    // On the last bar Right keeps the cursor there and hands the bars out again.
    page->Cross().SetCrossBarIndex(count - 1);
    input.invalidations.clear();
    EXPECT_EQ(page->OnToolKey(kRight, 1, 0, &input), 1);
    EXPECT_EQ(page->GetCursorIndex(), count - 1);
    int redraws = 0;
    for (const auto& i : input.invalidations)
        redraws += i.object == page.get() ? 1 : 0;
    EXPECT_GE(redraws, 1);

    // Ctrl+Left moves a quarter of the visible bars; from index 3 it stops at 0.
    page->Cross().SetCrossBarIndex(count - 1);
    Hold(plat::VK_CONTROL);
    EXPECT_EQ(page->OnToolKey(kLeft, 1, 0, &input), 1);
    EXPECT_EQ(page->GetCursorIndex(), count - 1 - visible / 4);
    page->Cross().SetCrossBarIndex(3);
    EXPECT_EQ(page->OnToolKey(kLeft, 1, 0, &input), 1);
    EXPECT_EQ(page->GetCursorIndex(), 0);
    Release(plat::VK_CONTROL);
    // At the first bar with the window at the start Left is not handled.
    EXPECT_EQ(main->GetStartIndex(), 0);
    EXPECT_EQ(page->OnToolKey(kLeft, 1, 0, &input), 0);
    EXPECT_EQ(page->GetCursorIndex(), 0);
}

// The day page's data window comes with the keyboard cursor: docked in the price scale's margin
// at the page's left (not over the bars), as tall as its rows, with the bar's values; Escape
// takes it away with the cursor.
TEST_F(TechKeys, TheDataWindowStandsInThePriceMarginWhileTheCursorIsOn)
{
    GetPublicData()->ClearOptions(kOptionLabelsRight, 0);  // the scale on the left
    auto page = DayPage(60);
    EXPECT_EQ(page->GetDataWindowFlags(), kDataWindowDocked);
    ASSERT_EQ(page->OnToolKey(kRight, 1, 0, &input), 1);
    CDrawBox* box = page->GetDataWindow();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsVisible());
    EXPECT_EQ(box->GetLabels().size(), 10u) << "the bar rows 时间 to 总持";
    plat::Rect r, main, pageRect;
    box->GetRectImpl(&r);
    page->GetMainFigure()->GetRectImpl(&main);
    page->GetRectImpl(&pageRect);
    const int margin = page->GetMainFigure()->GetLinear()->GetMarginRef()->left;
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.right, margin - 1);
    EXPECT_GT(r.height(), 100) << "its twenty rows";
    EXPECT_LE(r.bottom, pageRect.bottom);
    std::string date;
    box->GetCellText(0, 1, date);
    EXPECT_FALSE(date.empty());
    ASSERT_EQ(page->OnToolKey(plat::VK_ESCAPE, 1, 0, &input), 1);
    EXPECT_FALSE(box->IsVisible());
}

TEST_F(TechKeys, TabTakesMaOutOfTheMainPaneAndAsksTheFrameForItAgainWithoutNewRatios)
{
    auto page = DayPage(50);
    std::vector<std::unique_ptr<TechUnionItem>> set;
    set.push_back(std::make_unique<TechUnionItem>("KLINE", std::vector<std::string>{"MA"}));
    set.push_back(std::make_unique<TechUnionItem>("VOL", std::vector<std::string>{}));
    ASSERT_EQ(page->IndicatorSets().ApplyIndicatorSet(0, &set), 1);
    ASSERT_TRUE(MainPaneShows(*page, "MA"));

    EXPECT_EQ(page->OnToolKey(kTab, 1, 0, &input), 2);
    EXPECT_FALSE(MainPaneShows(*page, "MA"));
    EXPECT_EQ(page->PaneRatios().GetRatioMode(), 0);
    EXPECT_FALSE(frameWindow.Has(plat::registerMessage("Compile Drag Data"), 4098));

    EXPECT_EQ(page->OnToolKey(kTab, 1, 0, &input), 2);
    EXPECT_TRUE(frameWindow.Has(plat::registerMessage("Compile Drag Data"), 4098));
    for (const auto& g : frameWindow.got) {
        if (g.msg == plat::registerMessage("Compile Drag Data")) {
            EXPECT_EQ(reinterpret_cast<formula::CExpression*>(g.l), formulas.at("MA").get());
        }
    }
    EXPECT_EQ(std::vector<float>(page->PaneRatios().GetSavedRatios(), page->PaneRatios().GetSavedRatios() + 6),
              std::vector<float>(page->PaneRatios().GetPaneRatios(), page->PaneRatios().GetPaneRatios() + 6));
}

TEST_F(TechKeys, TabTogglesTheAverageInTheStoredFirstSet)
{
    constexpr const char* kSet = "日线初始指标组合";
    const auto stored = [&] { return GetAppServices()->GetProfileString(kSet, kSet, "<none>"); };
    auto page = DayPage(50);
    std::vector<std::unique_ptr<TechUnionItem>> set;
    set.push_back(std::make_unique<TechUnionItem>("KLINE", std::vector<std::string>{"MA"}));
    set.push_back(std::make_unique<TechUnionItem>("VOL", std::vector<std::string>{}));
    ASSERT_EQ(page->IndicatorSets().ApplyIndicatorSet(0, &set), 1);
    GetAppServices()->WriteProfileString(kSet, kSet, "KLINE,MA:1;VOL:1;");

    EXPECT_EQ(page->OnToolKey(kTab, 1, 0, &input), 2);
    EXPECT_EQ(stored(), "KLINE;VOL:1;") << "shown: the set drops it";
    EXPECT_EQ(page->OnToolKey(kTab, 1, 0, &input), 2);
    EXPECT_EQ(stored(), "KLINE,MA:1;VOL:1;") << "not shown: the set gains it";
    GetAppServices()->WriteProfileString(kSet, kSet, "");
}

TEST_F(TechKeys, ATypedDeleteForgetsTheSavedOverlaysOnlyWhenItRemovesOverlays)
{
    const std::string flip = GetUserDataPath(kFolderSetting) + "UserSeting/KLineFlip.ini";
    struct Case {
        bool overlay;
        std::uint32_t a, b;
        const char* list;
        std::size_t sets;
    };
    const Case cases[] = {
        {true, 1, 0, "", 1},                        // typed with an overlay: both go
        {false, 1, 0, "600004:4353", 1},            // nothing overlaid: the list stays
        {true, 0xFFFF, 0xFFFF, "600004:4353", 1},   // sent by the program: the list stays
    };
    for (const Case& c : cases) {
        auto page = DayPage(50);
        if (c.overlay) {
            ASSERT_EQ(page->Overlays().AddOverlay(Stock(0x1101, "600004"), kMainKLineObjectId, "KLINE", 0, nullptr), 0);
        }
        plat::profile::writeString("Flip", "Flip_Code", "600004:4353", flip);
        EXPECT_EQ(page->OnToolKey(kDelete, c.a, c.b, &input), 1);
        EXPECT_EQ(plat::profile::readString("Flip", "Flip_Code", "<none>", flip), c.list) << c.overlay << c.a;
        EXPECT_EQ(page->GetDataSets().size(), c.sets) << c.overlay << c.a;
    }
    plat::profile::writeString("Flip", "Flip_Code", "", flip);
}

TEST_F(TechKeys, LeftWithThePackedBitScrollsByTheStepBothArgumentsPack)
{
    auto page = DayPage(400);
    CDrawTechKLine* main = page->GetMainData()->GetFigure();
    const int start = main->GetStartIndex();
    ASSERT_GT(start, 0);
    struct Case {
        std::uint32_t a, b;
        bool scrolls;
    };
    // 0x8000 makes the packed step negative; a program key (0xFFFF) is no typed scroll.
    const Case cases[] = {{0, 0x7FFF, false}, {0xFFF6, 0xFFFF, false}, {0, 0x8000, true}};
    for (const Case& c : cases) {
        main->SetStartIndex(&input, start, true);
        page->Cross().SetCrossBarIndex(-1);
        page->m_nCrossMode = 0;
        EXPECT_EQ(page->OnToolKey(kLeft, c.a, c.b, &input), 1);
        EXPECT_EQ(main->GetStartIndex(), c.scrolls ? 0 : start) << c.b;
        EXPECT_EQ(page->m_nCrossMode != 0, !c.scrolls) << "only a cursor step turns the cross on";
    }
}

TEST_F(TechKeys, AProgramSentDeleteRemovesTheSubChartsATypedOneKeepsThem)
{
    auto page = DayPage(50);
    const int figures = page->GetFigureCount();
    ASSERT_GT(figures, 1);
    EXPECT_EQ(page->OnToolKey(kDelete, 1, 0, &input), 1);
    EXPECT_EQ(page->GetFigureCount(), figures) << "no line is selected";
    EXPECT_EQ(page->OnToolKey(kDelete, 0xFFFF, 0xFFFF, &input), 1);
    EXPECT_EQ(page->GetFigureCount(), 1);
    EXPECT_NE(page->GetMainFigure(), nullptr);
}

TEST_F(TechKeys, SpaceBelongsToTheDayPeriodAndShiftSpaceGoesToTheFrame)
{
    auto page = DayPage(30);
    Hold(plat::VK_SHIFT);
    EXPECT_EQ(page->OnToolKey(kSpace, 1, 0, &input), 1);
    Release(plat::VK_SHIFT);
    EXPECT_TRUE(frameWindow.Has(plat::WM_COMMAND, 29875));

    page->SetPeriod(7, Stock(0x1101, "600000"), &input, 0);
    EXPECT_EQ(page->OnToolKey(kSpace, 1, 0, &input), 0);
}

TEST_F(TechKeys, SpaceWithoutLookupTextReplaysAnEarlierBarButNotTheLast)
{
    auto page = DayPage(30);
    page->Cross().SetSecondCursorIndex(5);
    EXPECT_EQ(page->OnToolKey(kSpace, 1, 0, &input), kReplayCommand);
    EXPECT_TRUE(viewWindow.Has(plat::WM_COMMAND, kReplayCommand));
    const std::int32_t date = std::int32_t(page->GetMainData()->Bars()[5].date);
    EXPECT_EQ(page->GetOpenedBarDate(), date);
    ASSERT_EQ(input.replays.size(), 1u);
    EXPECT_EQ(input.replays[0].day, date);
    EXPECT_EQ(input.replays[0].stock, page->GetStock());

    viewWindow.got.clear();
    page->Cross().SetSecondCursorIndex(page->GetBarCount() - 1);
    EXPECT_EQ(page->OnToolKey(kSpace, 1, 0, &input), 2);
    EXPECT_EQ(page->Cross().GetSecondCursorIndex(), -1);
    EXPECT_FALSE(viewWindow.Has(plat::WM_COMMAND, kReplayCommand));
}

TEST_F(TechKeys, TheLookupAddsAColourFormulaOpensAnInstrumentOrAnswersZero)
{
    auto page = DayPage(30, Stock(0x1101, "600004"));
    SetKeyInputBuffer("COLORA");
    EXPECT_EQ(page->OnToolKey(kSpace, 1, 0, &input), 1);
    EXPECT_NE(page->Lookup().FindExpressionInPanes(formulas.at("COLORA").get()), -1);

    SetKeyInputBuffer("ZZZZ");
    page->Cross().SetSecondCursorIndex(4);
    EXPECT_EQ(page->OnToolKey(kSpace, 1, 0, &input), 0);
    EXPECT_EQ(page->Cross().GetSecondCursorIndex(), -1);

    SetKeyInputBuffer("600000");
    SetKeyInputCode(CodeInfo(0x1101, "600000"));
    page->Cross().SetSecondCursorIndex(4);
    sender.sent.clear();
    EXPECT_EQ(page->OnToolKey(kSpace, 1, 0, &input), 1);
    EXPECT_EQ(page->GetStock()->key, CodeInfo(0x1101, "600000"));
    EXPECT_FALSE(KLinePart(Round()).empty()) << "the new instrument asks for its bars";
}

TEST_F(TechKeys, ZeroEightEnterIsF8AndF8CyclesThePeriods)
{
    auto page = DayPage(30);
    SetKeyInputBuffer("8");
    EXPECT_FALSE(page->OnKeyDown(kEnter, 0, 0));
    EXPECT_EQ(page->Period().code, 6);
    SetKeyInputBuffer("08");
    EXPECT_TRUE(page->OnKeyDown(kEnter, 0, 0));
    EXPECT_EQ(page->Period().code, 7);
    EXPECT_EQ(GetKeyInputBuffer(), "");

    struct Case {
        int from, to;
    };
    for (const Case& c : {Case{5, 6}, Case{10, 6}, Case{9, 1}, Case{13, 13}, Case{8, 9}}) {
        page->SetPeriod(c.from, Stock(0x1101, "600000"), &input, 0);
        EXPECT_TRUE(page->OnKeyDown(kF8, 0, 0)) << c.from;
        EXPECT_EQ(page->Period().code, c.to) << c.from;
    }
    // Both arguments equal choose the period.
    EXPECT_TRUE(page->OnKeyDown(kF8, 3, 3));
    EXPECT_EQ(page->Period().code, 3);
}

TEST_F(TechKeys, TheMainChartsTitleNamesTheInstrumentAndFollowsThePeriod)
{
    StockUserInfo* stock = Stock(0x1101, "600000");
    auto page = DayPage(30, stock);
    const auto title = [&] {
        CTechAnalysisObj* object = page->GetMainFigure()->GetTechAnalysisObj();
        return object ? object->GetFormulaKey() : IndicatorTitle{};
    };
    // The name is left out of the drawn title (only the instrument and the period show).
    EXPECT_EQ(title().strTitle, stock->name + " <日线>");
    EXPECT_TRUE(title().wFlags & kTitleNoName);
    // F8 from the day: the week, the month, multi-day, one minute; each its own name.
    std::string previous = page->Period().name;
    for (int code : {7, 8, 9, 1}) {
        ASSERT_TRUE(page->OnKeyDown(kF8, 0, 0));
        ASSERT_EQ(page->Period().code, code);
        EXPECT_NE(page->Period().name, previous) << code;
        previous = page->Period().name;
        EXPECT_EQ(title().strTitle, stock->name + " <" + page->Period().name + ">") << code;
    }
    // The indicator panes keep their own names.
    for (CDrawTechKLine* figure : page->Figures())
        if (figure != page->GetMainFigure() && figure->GetTechAnalysisObj() && !figure->IsKLineStyle()) {
            EXPECT_EQ(figure->GetTechAnalysisObj()->GetFormulaKey().strTitle.find('<'), std::string::npos);
        }
}

TEST_F(TechKeys, PageDownWrapsToTheFirstInstrumentAndF1HandsTheViewKind101)
{
    auto page = DayPage(30, Stock(0x1101, "600004"));
    std::vector<StockUserInfo*> list{Stock(0x1101, "600000"), Stock(0x1101, "600004")};
    formula::FormulaParamInfo record = *input.GetCurrentCode();
    input.SetCodeList(&record, &list, 1);
    EXPECT_TRUE(page->OnKeyDown(kPageDown, 0, 0));
    EXPECT_EQ(page->GetStock()->key, CodeInfo(0x1101, "600000"));

    EXPECT_TRUE(page->OnKeyDown(kF1, 0, 0));
    ASSERT_EQ(input.reports.size(), 1u);
    EXPECT_EQ(input.reports[0].kind, 101);
    EXPECT_EQ(input.reports[0].stock, page->GetStock());
}

TEST_F(TechKeys, ZoomRecordKeysNeverReadAnAddressFromTheirArguments)
{
    auto page = DayPage(30);
    EXPECT_FALSE(page->OnKeyDown(1025, 0x1234, 0x5678));
    EXPECT_FALSE(page->OnKeyDown(1024, 0x1234, 0x5678));
    EXPECT_EQ(page->Zoom().GetPendingZoomSteps(), 0);
}

TEST_F(TechKeys, UpKeepsTheCrossOnItsBarAndPutsThePointerOnTheClose)
{
    auto page = DayPage(200);
    CDrawTechKLine* main = page->GetMainFigure();
    GetPublicData()->SetOptions(kOptionCrossActive, 0);
    page->m_nCrossMode = 1;
    const int index = main->GetEndIndex() - 10;
    page->MoveCrossCursor(index, 100, &input);
    const std::uint32_t date = page->GetMainData()->Bars()[std::size_t(index)].date;
    const float step = main->GetBarStep();

    EXPECT_FALSE(page->OnKeyDown(kUp, 0, 0));
    EXPECT_GT(main->GetBarStep(), step);
    ASSERT_GE(page->GetCursorIndex(), 0);
    EXPECT_EQ(page->GetMainData()->Bars()[std::size_t(page->GetCursorIndex())].date, date);
    EXPECT_EQ(page->Cross().GetCursorDate(), 0);
    const plat::Point expected = viewWindow.clientToScreen(Over(*page, page->GetCursorIndex()));
    EXPECT_EQ(plat::getCursorPos(), expected);
}

// Zooming out asks for older bars; the server pages them from where it stopped. The newest
// bars stay, and zooming back in ends the chart at the last bar.
TEST_F(TechKeys, OlderHistoryAPageAsksForJoinsTheHeldBarsAndZoomingBackInEndsAtTheLastBar)
{
    const std::vector<WireBar> all = DayBars(600, 20210104);
    const std::vector<WireBar> newest(all.begin() + 300, all.end());
    const std::vector<WireBar> older(all.begin(), all.begin() + 300);
    StockUserInfo* stock = Stock(0x1101, "600000");
    auto page = std::make_unique<CCutTechAnalysis>(plat::Rect{0, 0, 800, 600}, &input, stock, 3, 6, 0, 0, nullptr);
    Deliver(*page, KLineReply(page->GetHandle(), stock->key, 6, newest, -1, 300), &input);
    const plat::Rect rect{0, 0, 800, 600};
    page->SetRect(&rect, &input);
    const AnalisysObjData* data = page->GetMainData();
    ASSERT_EQ(data->GetCount(), 300);

    // The page past the 300 served: 300 older bars, the server now at 600.
    Deliver(*page, KLineReply(page->GetHandle(), stock->key, 6, older, -1, 600), &input);
    ASSERT_EQ(data->GetCount(), 600);
    EXPECT_EQ(data->Bars().front().date, all.front().date);
    EXPECT_EQ(data->Bars().back().date, all.back().date) << "the newest bar stays";
    for (int i = 1; i < data->GetCount(); ++i)
        ASSERT_LT(data->Bars()[std::size_t(i - 1)].date, data->Bars()[std::size_t(i)].date) << i;
    CDrawTechKLine* main = page->GetMainFigure();
    EXPECT_EQ(main->GetEndIndex(), 600);

    // A page reaching the newest bar itself (the whole series again) is taken as it is.
    Deliver(*page, KLineReply(page->GetHandle(), stock->key, 6, all, -1, 900), &input);
    EXPECT_EQ(data->GetCount(), 600);
    EXPECT_EQ(data->Bars().back().date, all.back().date);

    // Zoom steps out and back in: the chart ends at the last bar after each.
    for (int step : {-1, -1, -1, 1, 1, 1, 1}) {
        page->Zoom().ZoomKLine(step, &input, 0);
        EXPECT_EQ(main->GetEndIndex(), data->GetCount()) << "after a step of " << step;
    }
}

// A period or instrument change leaves the cursor's tags nothing to name: their texts and
// rectangles go with the old bars.
TEST_F(TechKeys, ThePeriodKeyClearsTheCrossCursorsTags)
{
    auto page = DayPage(200);
    CDrawTechKLine* main = page->GetMainFigure();
    GetPublicData()->SetOptions(kOptionCrossActive, 0);
    page->m_nCrossMode = 1;
    page->MoveCrossCursor(main->GetEndIndex() - 10, 100, &input);
    page->Tips().SetCrossTexts("2023/09/12 星期二", "1190.00");
    ASSERT_FALSE(page->Tips().GetCrossTimeText().empty());
    EXPECT_TRUE(page->OnKeyDown(kF8, 0, 0));
    EXPECT_EQ(page->Period().code, 7);
    EXPECT_EQ(page->Tips().GetCrossTimeText(), "");
    EXPECT_EQ(page->Tips().Info().extra2, "");
    EXPECT_TRUE(page->GetTimeLabelRect().isEmpty());
    EXPECT_TRUE(page->GetValueLabelRect().isEmpty());
    EXPECT_EQ(page->GetCursorIndex(), -1);
}

// ---- search by time ----

TEST_F(TechKeys, ADateInsideTheBarsCentresEveryFigure)
{
    auto page = DayPage(300);
    const std::uint32_t date = page->GetMainData()->Bars()[150].date;
    page->SearchByTime(int(date));
    EXPECT_FALSE(page->Search().IsSearchPending());
    for (CDrawTechKLine* figure : page->Figures())
        EXPECT_EQ(figure->GetStartIndex(), std::max(150 - figure->GetVisibleCount() / 2, 0));
    EXPECT_EQ(page->GetCursorIndex(), page->GetMainFigure()->GetStartIndex());
}

// The titles after a search: the found bar under a cross, else the newest bar shown (the first
// one shown has no averages yet); the page keeps the start the search gave it, also when the
// server's answer comes in after it.
TEST_F(TechKeys, AFoundDateNamesTheTitlesBarWithoutMovingThePageAgain)
{
    struct Case {
        const char* name;
        int bars, found;
        bool cross;
    };
    for (const Case& c : {Case{"middle, no cross", 300, 150, false}, Case{"middle, cross", 300, 150, true},
                          Case{"first bar, no cross", 300, 0, false}, Case{"newest bar, cross", 300, 299, true},
                          Case{"newest bar, no cross", 300, 299, false}}) {
        SCOPED_TRACE(c.name);
        auto page = DayPage(c.bars);
        if (c.cross)
            GetPublicData()->SetOptions(kOptionCrossActive, 0);
        else
            GetPublicData()->ClearOptions(kOptionCrossActive, 0);
        page->m_nCrossMode = c.cross ? 1 : 0;
        page->Cross().SetCrossBarIndex(c.cross ? 10 : -1);
        page->SearchByTime(int(page->GetMainData()->Bars()[std::size_t(c.found)].date));
        CDrawTechKLine* main = page->GetMainFigure();
        const int start = main->GetStartIndex();
        const int newestShown = std::min(start + main->GetVisibleCount(), c.bars) - 1;
        ASSERT_LE(start, c.found);
        ASSERT_GE(newestShown, c.found);
        const int titles = c.cross ? c.found : newestShown;
        for (const char* when : {"searched", "answered again"}) {
            SCOPED_TRACE(when);
            EXPECT_EQ(page->GetCursorIndex(), start);
            for (CDrawTechKLine* figure : page->Figures()) {
                EXPECT_EQ(figure->GetCursorIndex(), titles);
                EXPECT_EQ(figure->GetStartIndex(), start);
            }
            Deliver(*page, KLineReply(page->GetHandle(), CodeInfo(0x1101, "600000"), 6, DayBars(c.bars)), &input);
        }
    }
    GetPublicData()->ClearOptions(kOptionCrossActive, 0);
}

// With the jump to the newest bar on, a found date stays through pushed quotes until the page
// shows the newest bar again; from there a scroll away jumps back on the next quote as before.
TEST_F(TechKeys, AFoundDateHoldsThroughPushedQuotesUntilTheNewestBarIsShownAgain)
{
    auto page = DayPage(300);
    page->LineOptions().SetJumpToNewest(true);
    CDrawTechKLine* main = page->GetMainFigure();
    const int count = page->GetBarCount();
    const int newestStart = count - main->GetVisibleCount();
    ASSERT_GT(newestStart, 100);
    TechQuoteRecord quote;
    quote.open = quote.high = quote.low = quote.last = 1299;
    TechTickRecord tick;
    const auto push = [&] {
        quote.totalVolume += 100;
        quote.totalAmount += 1000.0f;
        page->Feed().OnRealtimeQuote(page->GetMainData(), quote, 0, &input, tick);
    };
    page->SearchByTime(int(page->GetMainData()->Bars()[100].date));
    const int found = main->GetStartIndex();
    ASSERT_LT(found, newestStart);
    for (int i = 0; i < 3; ++i) {
        push();
        EXPECT_EQ(main->GetStartIndex(), found) << "after quote " << i;
    }
    // Back at the newest bar the hold ends: a later scroll away is taken back by the next quote.
    main->SetStartIndex(&input, newestStart, false);
    push();
    main->SetStartIndex(&input, 40, false);
    push();
    EXPECT_EQ(main->GetStartIndex(), newestStart);
    // A search that lands on the newest bars holds nothing.
    page->SearchByTime(int(page->GetMainData()->Bars()[std::size_t(count - 1)].date));
    main->SetStartIndex(&input, 40, false);
    push();
    EXPECT_EQ(main->GetStartIndex(), newestStart);
}

TEST_F(TechKeys, ADateBeforeTheBarsAsksForHistoryUntilItArrivesOrTellsOnceWhenNoneComes)
{
    auto page = DayPage(100, nullptr);
    const std::vector<WireBar> older = DayBars(300, 20220103);
    // Well inside the new bars: a bar in the first half window would ask for still more.
    const std::uint32_t wanted = older[150].date;
    sender.sent.clear();
    page->SearchByTime(int(wanted));
    EXPECT_TRUE(page->Search().IsSearchPending());
    EXPECT_FALSE(KLinePart(Round()).empty());
    Deliver(*page, KLineReply(page->GetHandle(), CodeInfo(0x1101, "600000"), 6, older), &input);
    EXPECT_FALSE(page->Search().IsSearchPending());
    CDrawTechKLine* main = page->GetMainFigure();
    EXPECT_LE(main->GetStartIndex(), 150);
    EXPECT_GT(main->GetStartIndex() + main->GetVisibleCount(), 150);

    // No older bars come: the repeated request is given up and the message shows once.
    int boxes = 0;
    plat::setModalHook([&](const plat::ModalRequest& r) {
        boxes += r.text == "查找时间不在数据范围！" ? 1 : 0;
        return plat::IDOK;
    });
    page->SearchByTime(20100104);
    for (int i = 0; i < 8 && page->Search().IsSearchPending(); ++i) {
        Round();
        Deliver(*page, KLineReply(page->GetHandle(), CodeInfo(0x1101, "600000"), 6, older), &input);
    }
    EXPECT_FALSE(page->Search().IsSearchPending());
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(page->Search().GetSearchDate(), 0);
}

TEST_F(TechKeys, AReloadOfTheSameInstrumentKeepsTheViewedCentre)
{
    auto page = DayPage(300);
    // Stored off: the reload reads the option again.
    page->LineOptions().SetJumpToNewest(false);
    page->LineOptions().WriteNewBarOption();
    CDrawTechKLine* main = page->GetMainFigure();
    main->SetStartIndex(&input, 60, true);
    const int centre = 60 + main->GetVisibleCount() / 2;
    main->RememberCentreDate();
    ASSERT_EQ(main->GetCentreDate(), page->GetMainData()->Bars()[std::size_t(centre)].date);
    // The same instrument loaded again (the period set anew reloads it), and its bars come back.
    page->SetPeriod(6, Stock(0x1101, "600000"), &input, 1);
    Deliver(*page, KLineReply(page->GetHandle(), CodeInfo(0x1101, "600000"), 6, DayBars(300)), &input);
    EXPECT_LE(std::abs(main->GetStartIndex() + main->GetVisibleCount() / 2 - centre), 1);
    page->LineOptions().SetJumpToNewest(true);
    page->LineOptions().WriteNewBarOption();
}

} // namespace techpagekeystest_local
