// The program's grid host: a child frame and a page answer what the quote grids ask; no frame,
// a page of no program kind and any other window answer as if there were none.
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

// A grid finds its frame from the windows above it: only the child frame itself is one, not a
// page in it nor any other window; a page's frame is the one it lives in.
TEST_F(GridHostImplTest, AWindowIsAFrameOnlyAsTheChildFrameItself)
{
    GridHost& host = ProgramGridHost();
    CViewCutPage page;
    ASSERT_TRUE(page.createView(*child, plat::Rect{0, 0, 100, 100}, plat::AFX_IDW_PANE_FIRST, nullptr));
    plat::Window plain;
    const struct {
        const char* name;
        plat::Window* window;
        PageFrame* frame;
    } cases[] = {
        {"the child frame", child, child},
        {"a page in it", &page, nullptr},
        {"a plain window", &plain, nullptr},
        {"no window", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(host.FrameOf(c.window), c.frame);
    }
    EXPECT_TRUE(host.FrameTraits(host.FrameOf(child)).childFrame);
    EXPECT_EQ(host.FrameStock(child), nullptr) << "a frame without an active page";
    EXPECT_EQ(host.FrameOfPage(&page), child);
    FakeAccessPage other;
    EXPECT_EQ(host.FrameOfPage(&other), nullptr) << "a page of no program frame";
    EXPECT_EQ(host.FrameOfPage(nullptr), nullptr);
    page.destroy();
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
    // A page is not a frame: it gives none to answer for an active page, its own or another's.
    EXPECT_EQ(host.FrameStock(host.FrameOf(&active)), nullptr);
    host.ApplyFrameExchangeRate(host.FrameOf(&active), 2.0);
    EXPECT_EQ(active.factors, std::vector<double>{1.5});
    child->setActiveView(nullptr, false);
}

// A page call answers for the page it is given, not the active one, and a page's frame is the
// one it lives in, not the current one.
TEST_F(GridHostImplTest, APagesCallsAreItsOwnAndItsFrameTheOneItLivesIn)
{
    class StockPage : public CViewCutPage {
    public:
        ~StockPage() override { destroy(); }
        StockUserInfo* GetCurrentStock(int, int) override { return shown; }
        StockUserInfo* shown = nullptr;
    };
    auto* other = dynamic_cast<CKtChildFrame*>(main.createChildFrame("CKtChildFrame", "other", {0, 0, 600, 400}));
    ASSERT_NE(other, nullptr);
    main.mdiActivate(child);
    StockUserInfo first;
    StockUserInfo second;
    StockUserInfo third;
    StockPage active;
    StockPage idle;
    StockPage elsewhere;
    active.shown = &first;
    idle.shown = &second;
    elsewhere.shown = &third;
    ASSERT_TRUE(active.createView(*child, plat::Rect{0, 0, 100, 100}, plat::AFX_IDW_PANE_FIRST, nullptr));
    ASSERT_TRUE(idle.createView(*child, plat::Rect{100, 0, 200, 100}, plat::AFX_IDW_PANE_FIRST + 1, nullptr));
    ASSERT_TRUE(elsewhere.createView(*other, plat::Rect{0, 0, 100, 100}, plat::AFX_IDW_PANE_FIRST, nullptr));
    child->setActiveView(&active, false);
    GridHost& host = ProgramGridHost();
    const struct {
        const char* what;
        StockPage* page;
        StockUserInfo* stock;
        PageFrame* frame;
    } cases[] = {
        {"the active page", &active, &first, child},
        {"another page of the frame", &idle, &second, child},
        {"a page of another frame", &elsewhere, &third, other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(host.PageStock(c.page), c.stock);
        EXPECT_EQ(host.FrameOfPage(c.page), c.frame);
    }
    child->setActiveView(nullptr, false);
    active.destroy();
    idle.destroy();
    elsewhere.destroy();
    other->destroy();
}

TEST_F(GridHostImplTest, NoFrameAPageOfNoProgramKindOrAnyOtherWindowAnswersAsNone)
{
    GridHost& host = ProgramGridHost();
    const GridFrameTraits traits = host.FrameTraits(nullptr);
    EXPECT_FALSE(traits.childFrame || traits.splitView || traits.history || traits.wideDetail);
    EXPECT_EQ(host.FrameStock(nullptr), nullptr);
    EXPECT_FALSE(host.IsFrameViewType(nullptr, 0));
    host.ApplyFrameExchangeRate(nullptr, 1.5);
    host.RebuildPageView(nullptr, nullptr);
    EXPECT_EQ(host.TableRequest(nullptr), nullptr);
    host.ShowTableMarket(nullptr, RequestInfo{});
    FakeAccessPage other;
    for (PageAccess* page : {static_cast<PageAccess*>(nullptr), static_cast<PageAccess*>(&other)}) {
        SCOPED_TRACE(page ? "a page of no program kind" : "no page");
        EXPECT_EQ(host.PageStock(page), nullptr);
        EXPECT_FALSE(host.IsCodeLinked(page) || host.IsSinglePaneShown(page) || host.AcceptsGridContextMenu(page));
        EXPECT_EQ(host.LinkedPageNameCount(page), 0);
        EXPECT_EQ(host.SplitViewStyle(page), 0u);
        EXPECT_EQ(host.PageTitle(page), "");
        EXPECT_FALSE(host.SyncLinkedPages(page, nullptr, 0));
        EXPECT_EQ(host.SelectPageCode(page, 13, nullptr, 1), 0);
        // Nothing to do, and nothing breaks.
        host.ResetZoomState(page);
        host.PageContextMenu(page, 0, 1, 1);
        host.PageModeMenu(page, 31906, 1, 1);
        host.PageMyBlockKey(page);
        host.ResetPageGrid(page);
        EXPECT_FALSE(host.ShowInCompositeCentre(page, nullptr, {}));
        EXPECT_FALSE(host.HideCompositeColumns(page, child));
        host.RebuildPageView(child, page);
    }
    plat::Window plain;
    for (plat::Window* window : {static_cast<plat::Window*>(nullptr), &plain}) {
        SCOPED_TRACE(window ? "a plain window" : "no window");
        EXPECT_FALSE(host.IsFrameSplitter(window));
        host.SetPageStockTitle(window, "day", "600000");
        host.SetPageTitleItem(window, 10221, "股票:上海证券交易所");
        host.LayOutTable(window);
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
