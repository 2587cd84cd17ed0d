// Split panes of a page driven by the frame's unit commands: inserting left, right and above,
// deleting a unit (deferred while its own handler runs), zooming through nested splits, the
// equal first sizes and the refresh of a page that is not active.
#include "view/ViewCutPage.h"

#include "chart/CutPane.h"
#include "platform/ui/DeferredDelete.h"
#include "platform/ui/TestSupport.h"
#include "view/KtSplitViewBase.h"
#include "view/containers/ContainerTestSupport.h"
#include "view/core/ST_SplitterWnd.h"
#include "frame/ChildFrameProbe.h"
#include "host/CommandIds.h"

#include <gtest/gtest.h>

#include <QImage>

namespace pagesplittest_local {

using namespace containertest;
using containertest::ProbePage;

// A pane that records what a refresh hands it.
class RefreshPane : public CCutPane {
public:
    void OnFormulaChanged(PaneHost* view, formula::CExpression* expression, int flag) override
    {
        calls.push_back({int(reinterpret_cast<std::intptr_t>(expression)), flag});
        expressions.push_back(expression);
    }
    std::vector<std::pair<int, int>> calls;
    std::vector<formula::CExpression*> expressions;
};

class PageSplitTest : public UnitFrameTest {
protected:
    // Gives the unit pages and makes the last one the frame's active view.
    ProbePage* Fill(CKtSplitViewBase& unit, int pages)
    {
        ProbePage* last = nullptr;
        for (int i = 0; i < pages; ++i) last = AddPage(unit, "页" + std::to_string(i));
        frame->ActivateView(last, false);
        return last;
    }
    void Command(std::uint32_t id) { frame->send(plat::WM_COMMAND, id, 0); }
    static CKtSplitViewBase* Unit(plat::Window* w) { return dynamic_cast<CKtSplitViewBase*>(w); }
};

} // namespace pagesplittest_local
using namespace pagesplittest_local;

TEST_F(PageSplitTest, InsertLeftMovesThePagesRightAndLeavesAnEmptyUnitWithThePrompt)
{
    Fill(*root, 3);
    std::vector<plat::View*> pages = root->GetInnerViews();
    root->AddViewStyle(64, false);
    Command(kCmdInsertLeft);
    ASSERT_TRUE(root->Split().Exists());
    EXPECT_EQ(root->Modes().Split(), kSplitColumns);
    EXPECT_TRUE(root->Split().Get()->IsColumns());
    EXPECT_FALSE(root->TestViewStyle(64));
    CKtSplitViewBase* left = Unit(root->Split().Pane1());
    CKtSplitViewBase* right = Unit(root->Split().Pane2());
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(root->Split().Get()->GetPane(0, 0), left);
    EXPECT_EQ(root->Split().Get()->GetPane(0, 1), right);
    EXPECT_EQ(right->GetInnerViews(), pages);
    EXPECT_TRUE(left->GetInnerViews().empty());
    EXPECT_TRUE(root->GetInnerViews().empty());
    EXPECT_EQ(pages[0]->parent(), right);

    const QImage shot = plat::test::renderWindow(*frame);
    EXPECT_TRUE(shot.save(QString::fromStdString((dir / "insert-left.png").string())));
    const QImage prompt = plat::test::renderWindow(*left);
    int lit = 0;
    for (int x = 0; x < prompt.width(); ++x)
        if (prompt.pixelColor(x, prompt.height() / 2) == QColor(0xC0, 0xC0, 0xC0)) ++lit;
    EXPECT_GT(lit, 0);
}

TEST_F(PageSplitTest, InsertRightKeepsThePagesOnTheLeft)
{
    Fill(*root, 2);
    Command(kCmdInsertRight);
    EXPECT_EQ(Unit(root->Split().Pane1())->GetInnerViews().size(), 2u);
    EXPECT_TRUE(Unit(root->Split().Pane2())->GetInnerViews().empty());
}

TEST_F(PageSplitTest, InsertAboveInAColumnSplitListsThePagesDepthFirst)
{
    ASSERT_EQ(root->Split().Split(kSplitColumns), 1);
    CKtSplitViewBase* first = Unit(root->Split().Pane1());
    CKtSplitViewBase* second = Unit(root->Split().Pane2());
    Fill(*first, 1);
    Command(kCmdInsertAbove);
    ASSERT_TRUE(first->Split().Exists());
    EXPECT_EQ(first->Modes().Split(), kSplitRows);
    CKtSplitViewBase* top = Unit(first->Split().Pane1());
    CKtSplitViewBase* bottom = Unit(first->Split().Pane2());
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom->GetInnerViews().size(), 1u);  // the content below, the new unit above
    EXPECT_TRUE(top->GetInnerViews().empty());
    EXPECT_EQ(*frame->GetSplitViews(), (std::vector<CViewCutPage*>{first, top, bottom, second}));
}

TEST_F(PageSplitTest, DeleteUnitMakesTheOtherUnitTheFramesMainPage)
{
    const std::uint32_t firstId = root->controlId();
    const plat::Rect rootRect = root->rectInParent();
    ASSERT_EQ(root->Split().Split(kSplitColumns), 1);
    CKtSplitViewBase* gone = Unit(root->Split().Pane1());
    CKtSplitViewBase* kept = Unit(root->Split().Pane2());
    auto* page = Fill(*gone, 1);
    const plat::WindowId goneId = gone->id(), rootId = root->id(), pageId = page->id();
    Command(kCmdDeleteUnit);
    // The unit whose command ran is still there when the handler has returned.
    EXPECT_TRUE(plat::isWindow(goneId));
    EXPECT_TRUE(plat::isWindow(pageId));
    EXPECT_FALSE(gone->isVisible());
    EXPECT_EQ(kept->parent(), frame);
    EXPECT_EQ(kept->controlId(), firstId);
    EXPECT_EQ(ChildFrameProbe::GetMainPage(*frame), kept);
    EXPECT_EQ(kept->Modes().Split(), kSplitSingle);
    EXPECT_EQ(GetLastClickedPage(), nullptr);
    for (int i = 0; i < 50 && plat::isWindow(goneId); ++i) plat::App::processEvents(5);
    EXPECT_FALSE(plat::isWindow(goneId));
    EXPECT_FALSE(plat::isWindow(pageId));
    EXPECT_FALSE(plat::isWindow(rootId));
    EXPECT_TRUE(kept->exists());
    EXPECT_EQ(frame->childById(firstId), kept);
    // It takes the place of the page it replaces, the whole frame, not its old half.
    EXPECT_EQ(kept->rectInParent(), rootRect);
    EXPECT_TRUE(kept->isVisible());
}

TEST_F(PageSplitTest, DeleteUnitOfANestedSplitPutsTheOtherInTheOuterSplitter)
{
    ASSERT_EQ(root->Split().Split(kSplitColumns), 1);
    CKtSplitViewBase* first = Unit(root->Split().Pane1());
    CKtSplitViewBase* second = Unit(root->Split().Pane2());
    ASSERT_EQ(first->Split().Split(kSplitRows), 1);
    CKtSplitViewBase* top = Unit(first->Split().Pane1());
    CKtSplitViewBase* bottom = Unit(first->Split().Pane2());
    Fill(*top, 1);
    Command(kCmdDeleteUnit);
    EXPECT_EQ(root->Split().Pane1(), bottom);
    EXPECT_EQ(root->Split().Get()->GetPane(0, 0), bottom);
    EXPECT_EQ(bottom->parent(), root->Split().Get());
    EXPECT_EQ(*frame->GetSplitViews(), (std::vector<CViewCutPage*>{bottom, second}));
    EXPECT_EQ(plat::flushDeferredDeletes(), 2);  // the inner splitter with the unit, and the holder
    EXPECT_TRUE(bottom->exists());
}

TEST_F(PageSplitTest, DeleteOnALoneUnitDoesNothing)
{
    auto* page = Fill(*root, 1);
    Command(kCmdDeleteUnit);
    EXPECT_TRUE(root->exists());
    EXPECT_FALSE(plat::isDeletePending(*root));
    EXPECT_EQ(page->parent(), root);
    EXPECT_EQ(plat::flushDeferredDeletes(), 0);
}

TEST_F(PageSplitTest, ZoomHidesTheSiblingAtEveryLevelAndASecondZoomShowsThemAll)
{
    ASSERT_EQ(root->Split().Split(kSplitColumns), 1);
    CKtSplitViewBase* a = Unit(root->Split().Pane1());
    CKtSplitViewBase* b = Unit(root->Split().Pane2());
    ASSERT_EQ(a->Split().Split(kSplitRows), 1);
    CKtSplitViewBase* a1 = Unit(a->Split().Pane1());
    CKtSplitViewBase* a2 = Unit(a->Split().Pane2());
    ASSERT_EQ(a1->Split().Split(kSplitColumns), 1);
    CKtSplitViewBase* x = Unit(a1->Split().Pane1());
    CKtSplitViewBase* y = Unit(a1->Split().Pane2());
    Fill(*x, 1);
    Command(kCmdZoomUnit);
    for (CKtSplitViewBase* hidden : {y, a2, b}) EXPECT_FALSE(hidden->isVisible());
    EXPECT_TRUE(x->isVisible());
    EXPECT_EQ(root->Split().Get()->GetHiddenPane(), 1);
    EXPECT_EQ(a->Split().Get()->GetHiddenPane(), 1);
    EXPECT_EQ(a1->Split().Get()->GetHiddenPane(), 1);
    Command(kCmdZoomUnit);
    for (CKtSplitViewBase* shown : {x, y, a2, b}) EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(root->Split().Get()->GetHiddenPane(), -1);
}

TEST_F(PageSplitTest, SplitModesAndFirstSizes)
{
    EXPECT_EQ(root->Split().Split(3), 0);
    EXPECT_FALSE(root->Split().Exists());
    EXPECT_EQ(root->Modes().Split(), kSplitSingle);
    EXPECT_EQ(root->Split().Split(0), 0);

    root->moveWindow(plat::Rect{0, 0, 700, 601});
    ASSERT_EQ(root->Split().Split(kSplitRows), 1);
    EXPECT_FALSE(root->Split().Get()->IsColumns());
    EXPECT_EQ(root->Split().Get()->rowCount(), 2);
    EXPECT_EQ(root->Split().Get()->idealRowSize(0), 300);
    EXPECT_EQ(root->Split().Get()->idealRowSize(1), 300);
    EXPECT_EQ(root->Split().Get()->GetSplitStyle(), kSplitStyleComposite);
    EXPECT_EQ(root->Split().Get()->GetPane(1, 0), root->Split().Pane2());
    EXPECT_EQ(root->Split().Split(kSplitColumns), 0);  // split already
}

TEST_F(PageSplitTest, CollapsingItsOwnSplitKeepsThePage)
{
    ASSERT_EQ(root->Split().Split(kSplitColumns), 1);
    plat::Window* pane = root->Split().Pane1();
    const plat::WindowId paneId = pane->id();
    EXPECT_EQ(root->send(kMsgCollapseSplit, 0, 0), 0);
    EXPECT_FALSE(root->Split().Exists());
    EXPECT_EQ(root->Split().Pane1(), nullptr);
    EXPECT_EQ(root->Modes().Split(), kSplitSingle);
    plat::flushDeferredDeletes();
    EXPECT_FALSE(plat::isWindow(paneId));
    EXPECT_TRUE(root->exists());
}

TEST_F(PageSplitTest, ARefreshOfAPageThatIsNotActivePassesZeros)
{
    auto* page = AddPage(*root, "日线");
    auto pane = std::make_unique<RefreshPane>();
    RefreshPane* probe = pane.get();
    page->Panes().SetOwn(ViewPane::ShSzIndex, std::move(pane));
    page->SetCurrentPane(probe);
    frame->ActivateView(nullptr, false);
    EXPECT_EQ(page->RefreshPage(28704, 0), 1);
    frame->ActivateView(page, false);
    page->RefreshPage(28704, 7);
    ASSERT_EQ(probe->calls.size(), 2u);
    EXPECT_EQ(probe->calls[0], (std::pair<int, int>{0, 0}));
    if (page->IsOwnerPageValid()) { EXPECT_EQ(probe->calls[1], (std::pair<int, int>{28704, 7})); }
}

// A formula stored in the editor or changed in the parameter wizard reaches the frame as
// "Compile Update Data" with wParam 0 and the formula in lParam: the active page's pane gets the
// formula's whole address (a figure recomputes what uses it); other codes still come as numbers.
TEST_F(PageSplitTest, AFormulaUpdateHandsThePaneTheFormulaItself)
{
    auto* page = AddPage(*root, "日线");
    auto pane = std::make_unique<RefreshPane>();
    RefreshPane* probe = pane.get();
    page->Panes().SetOwn(ViewPane::ShSzIndex, std::move(pane));
    page->SetCurrentPane(probe);
    frame->ActivateView(page, false);
    frame->SetFocusView(page);
    ASSERT_TRUE(page->IsOwnerPageValid());
    const plat::MsgId update = plat::registerMessage("Compile Update Data");
    // An address above four gigabytes: cut to an int it names nothing.
    auto* formula = reinterpret_cast<formula::CExpression*>(std::uintptr_t {0x7f5a12345670});
    const struct {
        plat::WParam w;
        plat::LParam l;
        formula::CExpression* expression;
        int flag;
    } cases[] = {
        {0, reinterpret_cast<plat::LParam>(formula), formula, 0},
        {update, 5, reinterpret_cast<formula::CExpression*>(std::uintptr_t {update}), 5},
        {update - 1, 2, reinterpret_cast<formula::CExpression*>(std::uintptr_t {update - 1}), 2},
        {0, 0, nullptr, 0},
    };
    for (const auto& c : cases) {
        probe->calls.clear();
        probe->expressions.clear();
        EXPECT_EQ(frame->send(update, c.w, c.l), 0);
        ASSERT_EQ(probe->expressions.size(), 1u) << c.w;
        EXPECT_EQ(probe->expressions[0], c.expression) << c.w;
        EXPECT_EQ(probe->calls[0].second, c.flag) << c.w;
    }
}

TEST_F(PageSplitTest, PaneTests)
{
    ASSERT_EQ(root->Split().Split(kSplitColumns), 1);
    CKtSplitViewBase* a = Unit(root->Split().Pane1());
    EXPECT_FALSE(a->Split().IsUnitHidden());
    EXPECT_TRUE(root->Split().IsPaneSelectable());  // it has a splitter
    root->Split().ZoomPane(root->Split().Pane2());
    EXPECT_TRUE(a->Split().IsUnitHidden());
    root->Split().ZoomPane(a);
    EXPECT_FALSE(a->Split().IsUnitHidden());
    EXPECT_TRUE(Unit(root->Split().Pane2())->Split().IsUnitHidden());
    EXPECT_EQ(FindParentSplitView(nullptr), nullptr);
}

TEST_F(PageSplitTest, AVisibleChartPageThatIsNotItsOwnLinkTargetIsNotSelectable)
{
    struct Case {
        int kind;
        bool selectable;
    } const cases[] = {{0, false}, {kViewKindStockTech, false}, {kViewKindStockTrend, false},
                       {kViewKindTable, true}, {kViewKindRightPane, true}};
    auto* page = AddPage(*root, "日线");
    ASSERT_NE(page, nullptr);
    for (const Case& c : cases) {
        page->SetViewKind(c.kind);
        EXPECT_EQ(page->Split().IsPaneSelectable(), c.selectable) << c.kind;
    }
    page->SetViewKind(kViewKindStockTech);
    frame->GetSplitViews()->assign({page});
    EXPECT_FALSE(root->Split().AllPanesSelectable());
    page->SetViewKind(kViewKindTable);
    EXPECT_TRUE(root->Split().AllPanesSelectable());
}

// The unit commands are offered where they act and greyed elsewhere: a page outside every unit
// (a multi-chart page) has none, a lone unit can only split, a unit beside another can also go
// and zoom.
TEST_F(PageSplitTest, UnitCommandsAreGreyedWhereTheyCannotAct)
{
    auto enabled = [this](std::uint32_t id) {
        plat::CmdUi ui(id);
        frame->CommandStates().OnUpdateCommandRange(ui);
        return ui.enableSet() && ui.enabled();
    };
    const std::uint32_t ids[] = {kCmdInsertLeft, kCmdInsertAbove, kCmdInsertRight, kCmdDeleteUnit, kCmdZoomUnit};
    struct Case {
        const char* name;
        int units;  // 0: the page lies in no unit; 1: a lone unit; 2: one of two units
        bool insert, remove, zoom;
    };
    CViewCutPage* page = nullptr;
    for (const Case& c : {Case{"no unit", 0, false, false, false}, Case{"lone unit", 1, true, false, false},
                          Case{"two units", 2, true, true, true}}) {
        SCOPED_TRACE(c.name);
        if (c.units == 0) {
            auto plain = std::make_unique<ProbePage>();
            ASSERT_TRUE(plain->createView(*frame, plat::Rect{0, 0, 200, 200}, 0xE901, nullptr));
            page = frame->adopt(std::move(plain));
        } else if (c.units == 1) {
            page = Fill(*root, 1);
        } else {
            Command(kCmdInsertLeft);  // the page goes on in the right one of two units
            ASSERT_EQ(Unit(root->Split().Pane2())->GetInnerViews(), std::vector<plat::View*>{page});
        }
        frame->ActivateView(page, false);
        ASSERT_EQ(frame->GetActivePage(), page);
        for (std::uint32_t id : ids) {
            const bool want = id == kCmdDeleteUnit ? c.remove : id == kCmdZoomUnit ? c.zoom : c.insert;
            EXPECT_EQ(enabled(id), want) << id;
        }
        // What is greyed does nothing when it comes all the same.
        if (!c.remove) {
            Command(kCmdDeleteUnit);
            EXPECT_EQ(plat::flushDeferredDeletes(), 0);
        }
    }
}
