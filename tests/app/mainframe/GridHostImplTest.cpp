// The program's grid host: a child frame and a page answer what the quote grids ask; any other
// window, or none, answers as if there were none.
#include "tests/app/mainframe/ChildFrameFixture.h"

#include "app/mainframe/GridHostImpl.h"
#include "app/mainframe/ProgramHostImpl.h"
#include "quote/GridHost.h"
#include "tests/host/FakeWorkspace.h"
#include "view/ViewCutPage.h"

namespace gridhostimpltest_local {

using namespace gridtest;

class GridHostImplTest : public ChildFrameFixture {};

TEST_F(GridHostImplTest, TheProgramRegistersItsHost)
{
    InstallProgramHost();
    EXPECT_EQ(GetGridHost(), &ProgramGridHost());
}

TEST_F(GridHostImplTest, AChildFrameAnswersAsAFrameAndNotAsAPage)
{
    GridHost& host = ProgramGridHost();
    EXPECT_TRUE(host.FrameTraits(child).childFrame);
    EXPECT_EQ(host.PageFrame(child), nullptr);
    EXPECT_EQ(host.PageStock(child), nullptr);
    EXPECT_FALSE(host.IsCodeLinked(child));
    EXPECT_EQ(host.SelectPageCode(child, 13, nullptr, 1), 0);
    EXPECT_EQ(host.FrameStock(child), nullptr) << "a frame without an active page";
    EXPECT_FALSE(host.HideCompositeColumns(child, child));
}

// What a grid asks of its frame is the frame's active page's: its instrument and the prices at
// a new rate; a page that is not active takes neither.
TEST_F(GridHostImplTest, AFramesStockAndRateAreItsActivePages)
{
    class RatePage : public CViewCutPage {
    public:
        ~RatePage() override { destroy(); }
        StockUserInfo* GetCurrentStock(int, int) override { return shown; }
        int ApplyExchangeRate(double factor) override
        {
            factors.push_back(factor);
            return 1;
        }
        StockUserInfo* shown = nullptr;
        std::vector<double> factors;
    };
    StockUserInfo first;
    StockUserInfo second;
    RatePage active;
    RatePage idle;
    active.shown = &first;
    idle.shown = &second;
    ASSERT_TRUE(active.createView(*child, plat::Rect{0, 0, 100, 100}, plat::AFX_IDW_PANE_FIRST, nullptr));
    ASSERT_TRUE(idle.createView(*child, plat::Rect{100, 0, 200, 100}, plat::AFX_IDW_PANE_FIRST + 1, nullptr));
    child->setActiveView(&active, false);
    GridHost& host = ProgramGridHost();
    EXPECT_EQ(host.FrameStock(child), &first);
    host.ApplyFrameExchangeRate(child, 1.5);
    EXPECT_EQ(active.factors, std::vector<double>{1.5});
    EXPECT_TRUE(idle.factors.empty());
    // A page is not a frame: it answers for no active page, its own or another's.
    EXPECT_EQ(host.FrameStock(&active), nullptr);
    host.ApplyFrameExchangeRate(&active, 2.0);
    EXPECT_EQ(active.factors, std::vector<double>{1.5});
    child->setActiveView(nullptr, false);
}

TEST_F(GridHostImplTest, AnyOtherWindowOrNoneAnswersAsNone)
{
    GridHost& host = ProgramGridHost();
    plat::Window plain;
    for (plat::Window* window : {static_cast<plat::Window*>(nullptr), &plain}) {
        SCOPED_TRACE(window ? "a plain window" : "no window");
        const GridFrameTraits traits = host.FrameTraits(window);
        EXPECT_FALSE(traits.childFrame || traits.splitView || traits.history || traits.wideDetail);
        EXPECT_EQ(host.FrameStock(window), nullptr);
        EXPECT_FALSE(host.IsFrameViewType(window, 0));
        EXPECT_FALSE(host.IsFrameSplitter(window));
        EXPECT_EQ(host.PageFrame(window), nullptr);
        EXPECT_EQ(host.PageStock(window), nullptr);
        EXPECT_FALSE(host.IsCodeLinked(window) || host.IsSinglePaneShown(window) ||
                     host.AcceptsGridContextMenu(window));
        EXPECT_EQ(host.LinkedPageNameCount(window), 0);
        EXPECT_EQ(host.SplitViewStyle(window), 0u);
        EXPECT_EQ(host.PageTitle(window), "");
        EXPECT_FALSE(host.SyncLinkedPages(window, nullptr, 0));
        EXPECT_EQ(host.SelectPageCode(window, 13, nullptr, 1), 0);
        EXPECT_EQ(host.TableRequest(window), nullptr);
        // Nothing to do, and nothing breaks.
        host.ResetZoomState(window);
        host.PageContextMenu(window, 0, 1, 1);
        host.PageModeMenu(window, 31906, 1, 1);
        host.ResetPageGrid(window);
        host.ApplyFrameExchangeRate(window, 1.5);
        EXPECT_FALSE(host.HideCompositeColumns(window, child));
        host.SetPageStockTitle(window, "day", "600000");
        host.LayOutTable(window);
        host.RebuildPageView(window, nullptr);
    }
    // No instrument opens no page.
    host.RowChosen(nullptr, PageKind::Default, {});
}

// A chosen row goes to the workspace as it was told: the program's host decides nothing itself.
TEST_F(GridHostImplTest, AChosenRowGoesToTheWorkspaceAsItIs)
{
    FakeWorkspaceScope workspace;
    GridHost& host = ProgramGridHost();
    StockUserInfo stock;
    plat::Window list;
    InstrumentList chosen;
    chosen.page = child;
    chosen.window = &list;
    chosen.linked = true;
    chosen.instruments = {&stock};
    host.RowChosen(&stock, PageKind::Chart, chosen);
    host.RowChosen(&stock, PageKind::Selection, {});
    EXPECT_EQ(workspace.fake.instrumentPages,
              (std::vector<FakeWorkspace::InstrumentOpen>{{&stock, PageKind::Chart, child, &list, true, {&stock}},
                                                          {&stock, PageKind::Selection, nullptr, nullptr, false, {}}}));
}

} // namespace gridhostimpltest_local
