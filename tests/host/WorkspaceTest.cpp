// The registered workspace: the free calls go to it, and without one they give null and do
// nothing, so a page, grid or dialog works before the program registers its frames.
#include "host/Workspace.h"

#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/StockUserInfo.h"
#include "formula/data/DragDataInfo.h"
#include "host/FakePaneHost.h"
#include "host/FakeWorkspace.h"
#include "host/PageAccess.h"
#include "platform/controls/Menu.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

// Pages of two classes, never made into windows.
class QuotePage : public plat::Window {};
class ChartPage : public plat::Window {};

// A page as the dialogs reach it; it answers nothing.
class AccessPage : public plat::Window, public PageAccess {
public:
    plat::Window* PageWindow() override { return this; }
    PaneHost* PagePane() override { return nullptr; }
    PaneHost* GetDrawingView() override { return nullptr; }
    plat::View* GetInnerView() const override { return nullptr; }
    plat::Window* GetLinkedObject() const override { return nullptr; }
    int ShowStock(const StockUserInfo*, std::uint32_t, std::intptr_t, std::intptr_t) override { return 0; }
    int RefreshPage(int, int) override { return 0; }
    CKtGridTable* GetGridTable() override { return nullptr; }
    CTableBaseWnd* GetHostedTable() override { return nullptr; }
    void OpenCodePage(StockUserInfo*, bool) override {}
    void OpenKindPage(StockUserInfo*, std::uint32_t, plat::Window*) override {}
    int GetPageStyle() override { return 0; }
    int OpenFinanceDialog(bool, StockUserInfo*) override { return 0; }
};

// Registers the fake for one test and leaves none behind.
class WorkspaceTest : public ::testing::Test {
protected:
    void SetUp() override { SetWorkspace(&fake); }
    void TearDown() override { SetWorkspace(nullptr); }
    FakeWorkspace fake;
};

} // namespace

TEST(WorkspaceUnregistered, EveryCallGivesNullAndDoesNothing)
{
    ASSERT_EQ(GetWorkspace(), nullptr);
    EXPECT_EQ(WorkspaceFrame(), nullptr);
    EXPECT_EQ(WorkspaceActivePage(), nullptr);
    EXPECT_EQ(WorkspaceActiveView(), nullptr);
    EXPECT_EQ(WorkspaceReportGrid(), nullptr);
    EXPECT_EQ(WorkspaceCurrentPage(), nullptr);
    EXPECT_EQ(WorkspaceInstrument(), nullptr);
    plat::Window owner;
    EXPECT_EQ(WorkspacePageOf(&owner), nullptr);
    EXPECT_EQ(WorkspacePageOf(nullptr), nullptr);
    EXPECT_EQ(WorkspaceInstrumentOf(&owner), nullptr);
    EXPECT_EQ(WorkspaceOpenViewKind(-1, true), nullptr);
    EXPECT_EQ(WorkspaceFocusView(), nullptr);
    EXPECT_FALSE(WorkspaceIsPageOpen("我的"));
    EXPECT_FALSE(WorkspaceRunCommandInFrameOf(&owner, 57600));
    WorkspaceRunCommand(57600);
    WorkspaceRunCommand(57600, true);
    WorkspaceRefresh();
    WorkspaceRefreshCodeLists();
    WorkspaceRefreshAllFrames();
    WorkspaceFocus(nullptr);
    WorkspaceActivateView(&owner, true);
    WorkspaceOpenLayout("layout");
    WorkspaceLoadLayout("layout");
    EXPECT_EQ(WorkspaceActivatePage(&owner, 1), 0);
    EXPECT_EQ(WorkspaceBuildFrameMenu(nullptr, &owner, 1), 0);
    EXPECT_FALSE(WorkspaceFrameIsViewType(0));
    EXPECT_FALSE(WorkspaceFrameIsSplitPage());
    EXPECT_EQ(WorkspaceOpenInstrumentInNewFrame(&owner), nullptr);
    StockUserInfo stock;
    EXPECT_EQ(WorkspaceOpenInstrument(&stock, PageKind::Default, {}), nullptr);
    EXPECT_FALSE(WorkspaceHasFrame());
    EXPECT_EQ(WorkspacePageFrame(), nullptr);
    plat::Menu menu;
    EXPECT_EQ(WorkspaceTrackFrameMenu(menu, plat::Point{}), 0u);
    EXPECT_FALSE(WorkspaceIsCurrentFrame(&owner));
    EXPECT_FALSE(WorkspaceIsCurrentFrame(nullptr));
    EXPECT_EQ(WorkspaceOwner(), nullptr);
    EXPECT_EQ(WorkspaceSendToFrame(plat::WM_CHAR, 'a', 0), 0);
    EXPECT_FALSE(WorkspacePostToFrame(plat::WM_CHAR, 'a', 0));
    formula::DragDataInfo record;
    EXPECT_FALSE(WorkspaceDropOnFrame(0x1000, record));
    EXPECT_FALSE(WorkspaceFrameRect().has_value());
    WorkspaceUpdateMenu(nullptr);
    CommEventRecord answer;
    EXPECT_FALSE(WorkspaceIsLocalAnswer(&answer));
    std::vector<StockUserInfo*> codes{&stock};
    WorkspacePageCodes(codes);
    EXPECT_EQ(codes, std::vector<StockUserInfo*>{&stock});  // the list as it was
}

TEST_F(WorkspaceTest, TheCallsReachTheRegisteredWorkspace)
{
    plat::Window frame;
    QuotePage page;
    StockUserInfo stock;
    fake.frame = &frame;
    fake.page = &page;
    fake.instrument = &stock;
    fake.opened = &frame;
    FakePaneHost view;
    plat::Window grid;
    fake.view = &view;
    fake.reportGrid = &grid;
    EXPECT_EQ(GetWorkspace(), &fake);
    EXPECT_EQ(WorkspaceFrame(), &frame);
    EXPECT_EQ(WorkspaceActivePage(), &page);
    EXPECT_EQ(WorkspaceActiveView(), static_cast<PaneHost*>(&view));
    EXPECT_EQ(WorkspaceReportGrid(), &grid);
    EXPECT_EQ(WorkspaceInstrument(), &stock);
    EXPECT_EQ(WorkspaceOpenViewKind(7, false), &frame);
    EXPECT_EQ(WorkspaceOpenViewKind(-1, true), &frame);
    EXPECT_EQ(fake.opens, (std::vector<std::pair<int, bool>>{{7, false}, {-1, true}}));
    WorkspaceActivateView(&page, false);
    WorkspaceActivateView(nullptr, true);
    EXPECT_EQ(WorkspaceActivatePage(&page, 1), 1);
    EXPECT_EQ(WorkspaceActivatePage(nullptr, 0), 0);
    EXPECT_EQ(fake.activations,
              (std::vector<std::pair<plat::Window*, bool>>{{&page, false}, {nullptr, true}, {&page, true}, {nullptr, false}}));
    EXPECT_EQ(WorkspaceBuildFrameMenu(nullptr, &page, 1), 1);
    EXPECT_EQ(fake.menuBuilds, (std::vector<std::pair<plat::Window*, int>>{{&page, 1}}));
    WorkspaceOpenLayout("first");
    WorkspaceLoadLayout("second");
    WorkspaceLoadLayout("third", &stock.key);
    EXPECT_EQ(fake.layouts, (std::vector<std::string>{"open first", "load second", "load with code third"}));
    ChartPage opened;
    fake.viewType = 26043;
    fake.splitPage = true;
    fake.newFramePage = &opened;
    EXPECT_TRUE(WorkspaceFrameIsViewType(26043));
    EXPECT_FALSE(WorkspaceFrameIsViewType(26044));
    EXPECT_TRUE(WorkspaceFrameIsSplitPage());
    EXPECT_EQ(WorkspaceOpenInstrumentInNewFrame(&page), &opened);
    EXPECT_EQ(WorkspaceOpenInstrumentInNewFrame(nullptr), &opened);
    EXPECT_EQ(fake.instrumentOpens, (std::vector<plat::Window*>{&page, nullptr}));
    // An instrument's page: the kind and the list reach the workspace; no instrument asks nothing.
    fake.instrumentFrame = &frame;
    InstrumentList list;
    list.page = &page;
    list.window = &grid;
    list.linked = true;
    list.instruments = {&stock};
    EXPECT_EQ(WorkspaceOpenInstrument(&stock, PageKind::Chart, list), &frame);
    EXPECT_EQ(WorkspaceOpenInstrument(nullptr, PageKind::Default, list), nullptr);
    EXPECT_EQ(fake.instrumentPages, (std::vector<FakeWorkspace::InstrumentOpen>{
                                        {&stock, PageKind::Chart, &page, &grid, true, {&stock}}}));
    fake.menuChoice = 28726;
    plat::Menu menu;
    EXPECT_EQ(WorkspaceTrackFrameMenu(menu, plat::Point{3, 4}), 28726u);
    EXPECT_EQ(fake.menusTracked, 1);
}

// A window's page is its own frame's; without an owner the current frame's. A null page shows no
// instrument, whatever the workspace would say.
TEST_F(WorkspaceTest, APageIsTheOwnersFrameOrTheCurrentOnes)
{
    plat::Window other;
    QuotePage current;
    ChartPage otherPage;
    StockUserInfo stock;
    fake.page = &current;
    fake.otherFrame = &other;
    fake.otherPage = &otherPage;
    fake.instrument = &stock;
    EXPECT_EQ(WorkspacePageOf(&other), &otherPage);
    EXPECT_EQ(WorkspacePageOf(nullptr), &current);
    EXPECT_EQ(WorkspaceInstrumentOf(&current), &stock);
    EXPECT_EQ(WorkspaceInstrumentOf(&otherPage), nullptr);
    fake.page = nullptr;
    EXPECT_EQ(WorkspaceInstrumentOf(nullptr), nullptr);
}

// A command is sent unless the caller posts it; the default is sent.
TEST_F(WorkspaceTest, CommandsKeepTheirIdAndWhetherTheyArePosted)
{
    WorkspaceRunCommand(28726);
    WorkspaceRunCommand(29856, true);
    WorkspaceRunCommand(0xFFFFFFFFu, false);
    EXPECT_EQ(fake.commands,
              (std::vector<std::pair<std::uint32_t, bool>>{{28726, false}, {29856, true}, {0xFFFFFFFFu, false}}));
}

TEST_F(WorkspaceTest, TheRefreshesStayApart)
{
    WorkspaceRefreshTechChart();
    WorkspaceRefresh();
    WorkspaceRefreshCodeLists();
    WorkspaceRefreshCodeLists();
    WorkspaceRefreshAllFrames();
    WorkspaceRefreshAllFrames();
    WorkspaceRefreshAllFrames();
    EXPECT_EQ(fake.refreshes, 1);
    EXPECT_EQ(fake.codeListRefreshes, 2);
    EXPECT_EQ(fake.allFrameRefreshes, 3);
    EXPECT_EQ(fake.techChartRefreshes, 1) << "the chart alone, not the frame";
}

// The settings dialog's answer comes back as it is; without a workspace there is no connection.
TEST_F(WorkspaceTest, TheConnectionSettingsAnswerPassesThrough)
{
    for (const int answer : {1, 0, -1}) {
        fake.commSettingsAnswer = answer;
        EXPECT_EQ(WorkspaceRunCommSettings(), answer);
    }
    EXPECT_EQ(fake.commSettingsRuns, 3);
    SetWorkspace(nullptr);
    EXPECT_EQ(WorkspaceRunCommSettings(), -1);
    SetWorkspace(&fake);
}

TEST_F(WorkspaceTest, TheFocusViewIsTheOneLastGiven)
{
    plat::Window first;
    plat::Window second;
    WorkspaceFocus(&first);
    EXPECT_EQ(WorkspaceFocusView(), &first);
    WorkspaceFocus(&second);
    EXPECT_EQ(WorkspaceFocusView(), &second);
    WorkspaceFocus(nullptr);
    EXPECT_EQ(WorkspaceFocusView(), nullptr);
}

// The page comes as the page the workspace gives, the same object as its window, or not at all.
TEST_F(WorkspaceTest, TheCurrentPageIsTheWorkspacesOwn)
{
    AccessPage active;
    AccessPage other;
    fake.page = &other;  // the window call answers apart from the page call
    fake.currentPage = &active;
    EXPECT_EQ(WorkspaceCurrentPage(), static_cast<PageAccess*>(&active));
    EXPECT_EQ(WorkspaceCurrentPage()->PageWindow(), &active);
    fake.currentPage = nullptr;
    EXPECT_EQ(WorkspaceCurrentPage(), nullptr);
    EXPECT_EQ(WorkspaceActivePage(), &other);
}

// A later registration replaces the first; none leaves the callers doing without.
TEST_F(WorkspaceTest, RegisteringAgainReplacesAndNullUnregisters)
{
    plat::Window one;
    plat::Window two;
    fake.frame = &one;
    FakeWorkspace other;
    other.frame = &two;
    SetWorkspace(&other);
    EXPECT_EQ(WorkspaceFrame(), &two);
    WorkspaceRefresh();
    EXPECT_EQ(other.refreshes, 1);
    EXPECT_EQ(fake.refreshes, 0);
    SetWorkspace(nullptr);
    EXPECT_EQ(WorkspaceFrame(), nullptr);
    SetWorkspace(&fake);
    EXPECT_EQ(WorkspaceFrame(), &one);
}
