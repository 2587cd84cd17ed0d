// The analysis page's mouse: clicks on the K-line toggle the cross and select the bottom figure,
// a right press that asks for the menu takes the bar under the mouse, the drop target above,
// below and on the figures with its highlight, and the after-hours info tip.
#include "chart/kline/CutTechAnalysis.h"

#include <gtest/gtest.h>

#include "chart/kline/TechPageInputSupport.h"
#include "chart/objects/DragObjManager.h"

namespace techpagemousetest_local {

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

TEST_F(TechMouse, ARightPressThatAsksForTheMenuTakesTheBarUnderTheMouseWithTheCrossOff)
{
    auto page = DayPage(60);
    CDrawTechKLine* main = page->GetMainFigure();
    const int bar = main->GetEndIndex() - 7;
    const plat::Point at{main->GetBarXAbs(bar), Middle(main).y};
    ASSERT_EQ(page->GetCursorIndex(), -1);
    viewWindow.got.clear();
    page->OnRButtonDown(0, at.x, at.y, &input, 0);
    EXPECT_EQ(page->GetMenuBarIndex(), bar);
    EXPECT_TRUE(viewWindow.Has(plat::WM_RBUTTONUP, 0));

    // With a cursor bar that bar names the menu.
    page->SetCrossBarIndex(bar - 3);
    page->OnRButtonDown(0, at.x, at.y, &input, 0);
    EXPECT_EQ(page->GetMenuBarIndex(), bar - 3);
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
    EXPECT_EQ(page->GetDropHighlight(), (plat::Rect{r.left + 70, r.top, r.right - 2, r.bottom - 20}));

    // A child that takes the mouse keeps its full height and ends the search.
    CDrawTechKLine* main = page->GetMainFigure();
    main->AddAttr(1);
    const plat::Point inMain = Middle(main);
    EXPECT_EQ(DropAt(*page, inMain, 1), main->GetObjectId());
    main->GetRect(&r);
    EXPECT_EQ(page->GetDropHighlight(), (plat::Rect{r.left + 70, r.top, r.right - 2, r.bottom}));
}

TEST_F(TechMouse, TheInfoMineTipNeedsATextAndHasItsTitle)
{
    auto page = DayPage(20);
    EXPECT_EQ(page->ShowInfoMine(0, 30, 40, 0, 0), 0);
    EXPECT_TRUE(input.tips.empty());
    page->TipInfo().text = "1、年报";
    EXPECT_EQ(page->ShowInfoMine(0, 30, 40, 0, 0), 1);
    ASSERT_EQ(input.tips.size(), 1u);
    EXPECT_EQ(input.tips[0].title, "盘后信息地雷");
    EXPECT_EQ(input.tips[0].value1, 30);
    EXPECT_EQ(input.tips[0].value2, 40);
}

TEST_F(TechMouse, TheTimeAxisStripOfTheBottomFigureGivesThePeriodMenu)
{
    auto page = DayPage(20);
    CDrawTechKLine* second = page->GetSecondFigure();
    plat::Rect r;
    second->GetRect(&r);
    const plat::Point strip{(r.left + r.right) / 2, r.bottom - 2};
    EXPECT_TRUE(page->IsInTimeAxisStrip(strip));
    EXPECT_EQ(page->TrackPopupMenu(0, strip.x, strip.y), 26033);
    EXPECT_EQ(page->TrackPopupMenu(0, strip.x, r.top + 5), 24400);
}

} // namespace techpagemousetest_local
