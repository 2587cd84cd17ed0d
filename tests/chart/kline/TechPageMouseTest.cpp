// The analysis page's mouse: clicks on the K-line toggle the cross and select the bottom figure,
// a right press that asks for the menu takes the bar under the mouse, the drop target above,
// below and on the figures with its highlight, and the after-hours info tip.
#include "chart/kline/CutTechAnalysis.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>

#include "chart/figures/TechAnalysisObj.h"
#include "chart/kline/TechPageInputSupport.h"
#include "chart/objects/DragObjManager.h"
#include "chart/painter/KtLinear.h"
#include "chart/right/DrawBox.h"
#include "common/DataRecordHelpers.h"
#include "common/instruments/StockUserInfo.h"
#include "formula/engine/LineProperty.h"
#include "platform/paint/Dc.h"

namespace techpagemousetest_local {

// The option of the hit tests of the lines under the mouse (on by default): on while it lives,
// then as it was.
struct LineHitsOn {
    const bool was = GetPublicData()->HasOptions(0x1000, 0);
    LineHitsOn() { GetPublicData()->SetOptions(0x1000, 0); }
    ~LineHitsOn()
    {
        if (!was)
            GetPublicData()->ClearOptions(0x1000, 0);
    }
};

using namespace techinputtest;

class TechMouse : public TechInputFixture {
protected:
    plat::Point Middle(CKtBase* object) const
    {
        plat::Rect r;
        object->GetRect(&r);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    int DropAt(CCutTechAnalysis& page, plat::Point at, int highlight = 0, int previous = -1)
    {
        plat::setCursorPos(viewWindow.clientToScreen(at));
        return page.FindFigureAtCursor(highlight, previous);
    }
};

TEST_F(TechMouse, TwoClicksOnTheKLineTurnTheCrossOnAndOffAndSelectTheBottomFigure)
{
    auto page = DayPage(60);
    CDrawTechKLine* main = page->GetMainFigure();
    const plat::Point at{main->GetBarXAbs(main->GetEndIndex() - 5), Middle(main).y};
    page->HitTest(at.x, at.y, &input, 0, 0);
    ASSERT_EQ(page->GetHitFigure(), main);
    ASSERT_EQ(page->m_nCrossMode, 0);
    page->OnLButtonDown(0, at.x, at.y, &input);
    EXPECT_EQ(page->m_nCrossMode, 1);
    EXPECT_TRUE(GetPublicData()->HasOptions(kOptionCrossActive, 0));
    ASSERT_NE(page->GetSecondFigure(), nullptr);
    EXPECT_TRUE(page->GetSecondFigure()->HasSelectionMark()) << "a click in the main pane selects the bottom figure";
    EXPECT_FALSE(main->HasSelectionMark());
    page->OnLButtonDown(0, at.x, at.y, &input);
    EXPECT_EQ(page->m_nCrossMode, 0);
}

// With the line hits on, a press on a bar's body is the K-line's: it selects the bars and the
// cross stays off; above the bars, where no body or line lies, the same press turns it on.
TEST_F(TechMouse, APressOnABarsBodySelectsTheBarsAndOnlyAPressClearOfThemTurnsTheCrossOn)
{
    const LineHitsOn on;
    // Flat bars but one with a tall body.
    std::vector<WireBar> wire = DayBars(60);
    const int tall = 50;
    wire[tall].open = wire[tall].close - 40;
    wire[tall].low = wire[tall].open - 5;
    StockUserInfo* stock = Stock(0x1101, "600000");
    auto page = std::make_unique<CCutTechAnalysis>(plat::Rect{0, 0, 800, 600}, &input, stock, 3, 6, 0, 0, nullptr);
    Deliver(*page, KLineReply(page->GetHandle(), stock->key, 6, wire), &input);
    const plat::Rect rect{0, 0, 800, 600};
    page->SetRect(&rect, &input);
    // Drawn once: the painters take their value ranges, the lines their drawn flag.
    QImage image(800, 600, QImage::Format_RGB32);
    plat::Dc dc(image);
    for (CDrawTechKLine* figure : page->Figures())
        if (figure->IsVisible())
            figure->Draw(&dc, nullptr);
    CDrawTechKLine* main = page->GetMainFigure();
    CKtLinear* painter = main->GetLinear();
    const StockDay& bar = main->GetBars()[tall];
    ASSERT_GT(std::abs(painter->ValueToY(bar.open) - painter->ValueToY(bar.close)), 4);
    const int middle = (painter->ValueToY(bar.open) + painter->ValueToY(bar.close)) / 2;
    const plat::Point body{main->GetBarXAbs(tall), painter->ValueToPointF(0.0f, float(middle)).y};
    page->HitTest(body.x, body.y, &input, 0, 0);
    ASSERT_EQ(page->GetHitFigure(), main);
    page->OnLButtonDown(0, body.x, body.y, &input);
    EXPECT_EQ(page->m_nCrossMode, 0) << "a press on a body selects the bars";
    const plat::Point above{body.x, painter->GetDrawRect().top + 2};
    page->HitTest(above.x, above.y, &input, 0, 0);
    ASSERT_EQ(page->GetHitFigure(), main);
    page->OnLButtonDown(0, above.x, above.y, &input);
    EXPECT_EQ(page->m_nCrossMode, 1);
}

// A press on a sub-chart's line is that line's; the sub-chart becomes the selected figure all
// the same, so the indicator tab clicked next replaces that sub-chart and not the one selected
// before.
TEST_F(TechMouse, APressOnASubChartsLineSelectsThatSubChart)
{
    const LineHitsOn on;
    auto page = DayPage(60);
    QImage image(800, 600, QImage::Format_RGB32);
    plat::Dc dc(image);
    for (CDrawTechKLine* figure : page->Figures())
        if (figure->IsVisible())
            figure->Draw(&dc, nullptr);
    ASSERT_GE(page->GetPanes().size(), 3u);
    auto* first = dynamic_cast<CDrawTechKLine*>(page->GetPanes()[1]->GetObjectAt(0));
    auto* last = dynamic_cast<CDrawTechKLine*>(page->Lookup().GetLastPane()->GetObjectAt(0));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    ASSERT_NE(last->GetTechAnalysisObj(), nullptr);
    page->SelectFigure(first);
    // A flat line through the middle of the last sub-chart; a point on it, a few bars in from the
    // right.
    CTechAnalysisObj* object = last->GetTechAnalysisObj();
    object->SetRange(0.0, 100.0);
    formula::CLineProperty* line = object->AddLine();
    line->lineFlags = 0x200000;
    ASSERT_TRUE(line->AllocSeries(last->GetDataCount()));
    for (int i = 0; i < last->GetDataCount(); ++i)
        line->series[std::size_t(i)].value = 50.0;
    last->Draw(&dc, nullptr);
    const int bar = last->GetEndIndex() - 6;
    const plat::Point at{last->GetBarXAbs(bar), last->ValueToY(50.0)};
    page->HitTest(at.x, at.y, &input, 0, 0);
    ASSERT_EQ(page->GetHitFigure(), last);
    page->OnLButtonDown(0, at.x, at.y, &input);
    EXPECT_TRUE(last->HasSelectionMark()) << "the sub-chart whose line was pressed";
    EXPECT_FALSE(first->HasSelectionMark());
    EXPECT_EQ(page->Lookup().GetSelectedFigure(), last);
}

TEST_F(TechMouse, ARightPressThatAsksForTheMenuTakesTheBarUnderTheMouseWithTheCrossOff)
{
    auto page = DayPage(60);
    CDrawTechKLine* main = page->GetMainFigure();
    const int bar = main->GetEndIndex() - 7;
    const plat::Point at{main->GetBarXAbs(bar), Middle(main).y};
    ASSERT_EQ(page->GetCursorIndex(), -1);
    viewWindow.got.clear();
    page->OnRButtonDown(0, at.x, at.y, &input, 0);
    EXPECT_EQ(page->Cross().GetMenuBarIndex(), bar);
    EXPECT_TRUE(viewWindow.Has(plat::WM_RBUTTONUP, 0));

    // With a cursor bar that bar names the menu.
    page->Cross().SetCrossBarIndex(bar - 3);
    page->OnRButtonDown(0, at.x, at.y, &input, 0);
    EXPECT_EQ(page->Cross().GetMenuBarIndex(), bar - 3);
}

TEST_F(TechMouse, APressOnTheDataWindowStaysThereWhateverThePagesOtherStyles)
{
    // The page style bit that shares its value with the always-shown flag of the data window
    // says nothing about the data window: a press on the shown window is the window's.
    for (const std::uint32_t style : {0u, kDataWindowAlways}) {
        auto page = DayPage(60);
        page->AddStyle(style);
        page->EnsureDataWindow(kDataWindowDocked, &input);
        CDrawBox* box = page->GetDataWindow();
        ASSERT_NE(box, nullptr);
        // Shown over the middle of the K-line.
        const plat::Point at = Middle(page->GetMainFigure());
        const plat::Rect placed{at.x - 40, at.y - 30, at.x + 40, at.y + 30};
        box->SetRect(&placed, nullptr);
        box->SetVisibleFlag(true);
        ASSERT_TRUE(page->IsPointInDataWindow(at.x, at.y));
        viewWindow.got.clear();
        EXPECT_TRUE(page->OnRButtonDown(0, at.x, at.y, &input, 0)) << std::hex << style;
        EXPECT_EQ(page->Cross().GetMenuBarIndex(), -1) << std::hex << style;
        EXPECT_FALSE(viewWindow.Has(plat::WM_RBUTTONUP, 0)) << std::hex << style;
    }
}

TEST_F(TechMouse, TheDropTargetIsAboveTheFirstPaneBelowTheLastOrTheFigureUnderTheCursor)
{
    auto page = DayPage(60);
    CDrawTechKLine* second = page->GetSecondFigure();
    ASSERT_NE(second, nullptr);
    const plat::Point middle = Middle(second);
    EXPECT_EQ(DropAt(*page, {middle.x, 10}), kDropAboveFirstPane);
    EXPECT_EQ(DropAt(*page, {middle.x, 600 - 20}), kDropBelowLastPane);
    const int id = DropAt(*page, middle, 1);
    ASSERT_NE(id, -1);
    CKtBase* target = page->FindChildById(id);
    ASSERT_NE(target, nullptr);
    plat::Rect r;
    target->GetRect(&r);
    EXPECT_EQ(page->PaneEdits().GetDropHighlight(), (plat::Rect{r.left + 70, r.top, r.right - 2, r.bottom - 20}));

    // A child that takes the mouse keeps its full height and ends the search.
    CDrawTechKLine* main = page->GetMainFigure();
    main->AddAttr(1);
    const plat::Point inMain = Middle(main);
    EXPECT_EQ(DropAt(*page, inMain, 1), main->GetObjectId());
    main->GetRect(&r);
    EXPECT_EQ(page->PaneEdits().GetDropHighlight(), (plat::Rect{r.left + 70, r.top, r.right - 2, r.bottom}));
}

TEST_F(TechMouse, TheInfoMineTipNeedsATextAndHasItsTitle)
{
    auto page = DayPage(20);
    EXPECT_EQ(page->ShowInfoMine(0, 30, 40, 0, 0), 0);
    EXPECT_TRUE(input.tips.empty());
    page->Tips().Info().text = "1、年报";
    EXPECT_EQ(page->ShowInfoMine(0, 30, 40, 0, 0), 1);
    ASSERT_EQ(input.tips.size(), 1u);
    EXPECT_EQ(input.tips[0].title, "盘后信息地雷");
    EXPECT_EQ(input.tips[0].value1, 30);
    EXPECT_EQ(input.tips[0].value2, 40);
}

// A figure's own right-click menu: an overlaid instrument gets the overlay menu (26080, whose
// 删除叠加 takes it away), the main K-line its style menu (26009), and an indicator drawn over
// the main chart, MA, the indicator menu (26006). MA was offered 26080 too, and its 删除叠加
// deleted MA and left the overlay on the chart.
TEST_F(TechMouse, EachFigureOfTheMainPaneOpensItsOwnMenu)
{
    auto page = DayPage(20);
    ASSERT_EQ(page->Overlays().AddOverlay(Stock(0x1101, "600004"), kMainKLineObjectId, "KLINE", 0, nullptr), 0);
    CDrawTechKLine* overlay = nullptr;
    CDrawTechKLine* ma = nullptr;
    for (CDrawTechKLine* figure : page->Figures()) {
        if (figure != page->GetMainFigure() && figure->HasStyle(0x40000))
            overlay = figure;
        if (IndicatorNameOf(figure) == "MA")
            ma = figure;
    }
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(ma, nullptr);
    ASSERT_TRUE(ma->IsOverlaid()) << "MA is drawn over the main K-line";
    const struct {
        const char* what;
        CDrawTechKLine* figure;
        int menu;
    } cases[] = {
        {"the overlay", overlay, 26080},
        {"MA over the main chart", ma, 26006},
        {"the main K-line", page->GetMainFigure(), 26009},
    };
    for (const auto& c : cases) {
        input.codes.clear();
        // Inside the figure, clear of its axes and title: the figure's menu at the point.
        const plat::Point at = Middle(c.figure);
        EXPECT_TRUE(c.figure->OnRButtonUp(3, at.x, at.y, &input, nullptr)) << c.what;
        EXPECT_EQ(input.codes, std::vector<int>{c.menu}) << c.what;
    }
}

TEST_F(TechMouse, TheTimeAxisStripOfTheBottomFigureGivesThePeriodMenu)
{
    auto page = DayPage(20);
    CDrawTechKLine* second = page->GetSecondFigure();
    plat::Rect r;
    second->GetRect(&r);
    const plat::Point strip{(r.left + r.right) / 2, r.bottom - 2};
    EXPECT_TRUE(page->AxisLabels().IsInTimeAxisStrip(strip));
    EXPECT_EQ(page->TrackPopupMenu(0, strip.x, strip.y), 26033);
    EXPECT_EQ(page->TrackPopupMenu(0, strip.x, r.top + 5), 24400);
}

TEST_F(TechMouse, ThePointInfoTakesTheFirstShownFigureUnderThePointAndTheBarOfThePoint)
{
    auto page = DayPage(60);
    CDrawTechKLine* main = page->GetMainFigure();
    CDrawTechKLine* second = page->GetSecondFigure();
    ASSERT_NE(second, nullptr);
    const int b = main->GetEndIndex() - 5;
    const plat::Point at{main->GetBarXAbs(b), Middle(main).y};
    const auto timeOf = [&](int i) {
        std::string text;
        return page->Texts().FormatBarTimeText(text, page->GetMainData()->Bars()[std::size_t(i)].date, 6, 0);
    };
    struct Case {
        int asked, used;
    };
    for (const Case c : {Case{-1, b}, Case{b - 3, b - 3}}) {
        page->Tips().SetCrossTexts("", "");
        EXPECT_EQ(page->Tips().UpdatePointInfo(at.x, at.y, c.asked), c.used) << c.asked;
        EXPECT_EQ(page->GetHitFigure(), main);
        EXPECT_EQ(page->Tips().GetCrossTimeText(), timeOf(c.used)) << c.asked;
    }

    const plat::Point low = Middle(second);
    EXPECT_GE(page->Tips().UpdatePointInfo(low.x, low.y, -1), 0);
    EXPECT_EQ(page->GetHitFigure(), second);

    // A hidden figure is passed over; a point over no figure changes nothing.
    second->Show(false, nullptr, false);
    page->Tips().SetCrossTexts("kept", "kept");
    EXPECT_EQ(page->Tips().UpdatePointInfo(low.x, low.y, -1), -1);
    EXPECT_EQ(page->Tips().GetCrossTimeText(), "kept");
    EXPECT_EQ(page->Tips().UpdatePointInfo(-50, -50, 3), -1);
}

TEST_F(TechMouse, ThePointInfoShowsTheMarkTipOfAPickedBar)
{
    auto page = DayPage(60);
    CDrawTechKLine* main = page->GetMainFigure();
    const int b = main->GetEndIndex() - 6;
    DataMarkLists pool;
    const std::int32_t picked = 20150610;
    StockDay& bar = page->GetMainData()->Bars()[std::size_t(b)];
    bar.marks = NewDataMarkList(pool);
    bar.flags |= 0x100;
    bar.marks->GetAt(2)->value = reinterpret_cast<std::intptr_t>(&picked);
    const plat::Point band{main->GetBarXAbs(b), main->GetLinear()->GetDrawRect().bottom - 5};
    EXPECT_EQ(page->Tips().UpdatePointInfo(band.x, band.y, -1), b);
    EXPECT_EQ(page->Tips().Info().title, "选股提示");
    EXPECT_EQ(page->Tips().Info().text, "2015年06月10日 ");
    bar.marks = nullptr;
    FreeDataMarkLists(pool);
}

TEST_F(TechMouse, GetPointInfoNamesTheBarTheInstrumentAndThePeriod)
{
    StockUserInfo* stock = Stock(0x1101, "600000");
    auto page = DayPage(60, stock);
    const int b = page->GetMainFigure()->GetEndIndex() - 4;
    const plat::Point at{page->GetMainFigure()->GetBarXAbs(b), Middle(page->GetMainFigure()).y};
    TechPointInfo info;
    EXPECT_EQ(page->Tips().GetPointInfo(at.x, at.y, &info), 1);
    EXPECT_EQ(info.barIndex, b);
    ASSERT_TRUE(info.hasBar);
    EXPECT_EQ(info.bar.date, page->GetMainData()->Bars()[std::size_t(b)].date);
    ASSERT_TRUE(info.hasStock);
    EXPECT_EQ(info.code.codeText(), "600000");
    EXPECT_EQ(info.period, 6);
    EXPECT_EQ(info.tipValue, std::atoi(page->Tips().GetCrossValueText().c_str()));

    // A point that isn't one names no bar; the rest is still told.
    struct Case {
        plat::Point point;
    };
    for (const Case c : {Case{{0, at.y}}, Case{{at.x, 0}}, Case{{-5, 10}}}) {
        TechPointInfo none;
        EXPECT_EQ(page->Tips().GetPointInfo(c.point.x, c.point.y, &none), 1);
        EXPECT_FALSE(none.hasBar) << c.point.x;
        EXPECT_TRUE(none.hasStock);
        EXPECT_EQ(none.period, 6);
    }
    EXPECT_EQ(page->GetPointInfo(0, at.x, at.y, 0), 1) << "the slot only updates the tip";
}

// Without the cross the titles follow the pointer over the chart and name the newest bar once it
// has left (they kept the first bar the pointer rested on).
TEST_F(TechMouse, WithoutTheCrossTheTitlesFollowTheRestingPointer)
{
    GetPublicData()->ClearOptions(kOptionCrossActive, 0);
    auto page = DayPage(60);
    CDrawTechKLine* main = page->GetMainFigure();
    const int last = page->GetMainData()->GetCount() - 1;
    const auto moveTo = [&](plat::Point at) {
        // As the view gives a move: the hit test first, then the move.
        plat::setCursorPos(viewWindow.clientToScreen(at));
        page->HitTest(at.x, at.y, &input, 0, 0);
        page->OnMouseMove(0, at.x, at.y, &input);
    };
    const auto titled = [&](int bar) {
        for (CDrawTechKLine* figure : page->Figures())
            if (figure->GetCursorIndex() != bar)
                return false;
        return true;
    };
    for (const int bar : {main->GetEndIndex() - 5, main->GetStartIndex() + 2, main->GetEndIndex() - 1}) {
        moveTo({main->GetBarXAbs(bar), Middle(main).y});
        EXPECT_TRUE(titled(bar)) << bar;
    }
    moveTo({main->GetBarXAbs(main->GetStartIndex() + 2), Middle(main).y});
    moveTo({-40, -40});
    EXPECT_TRUE(titled(last)) << "a pointer off the chart leaves the newest bar in the titles";
}

} // namespace techpagemousetest_local
