// The registered workspace: the accessors and the free calls go to it, and without one they give
// null and do nothing, so a page, grid or dialog works before the program registers its frames.
#include "host/Workspace.h"

#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/StockUserInfo.h"
#include "formula/data/DragDataInfo.h"
#include "host/FakePaneHost.h"
#include "host/FakeWorkspace.h"
#include "host/PageAccess.h"
#include "host/RangeReport.h"
#include "platform/controls/Menu.h"
#include "platform/frame/MdiChild.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Pages of two classes, never made into windows.
class QuotePage : public plat::Window {};
class ChartPage : public plat::Window {};

using AccessPage = FakeAccessPage;

// A report run over ranges, with none.
class Ranges : public RangeReport {
public:
    const std::vector<formula::StockArea*>& ReportRanges() override { return ranges; }
    std::vector<formula::StockArea*> ranges;
};

// A page as the host floor passes it on: a handle it never reaches through, only compares.
CViewCutPage* PageHandle(plat::Window& window) { return reinterpret_cast<CViewCutPage*>(&window); }
// A page frame the same way.
PageFrame* FrameHandle(plat::Window& window) { return reinterpret_cast<PageFrame*>(&window); }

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
    EXPECT_EQ(GetWorkspacePages().ActiveView(), nullptr);
    EXPECT_EQ(GetWorkspacePages().CurrentRangeReport(), nullptr);
    EXPECT_EQ(WorkspaceCurrentPage(), nullptr);
    EXPECT_EQ(GetWorkspacePages().CurrentInstrument(), nullptr);
    plat::Window owner;
    EXPECT_EQ(GetWorkspacePages().PageOf(&owner), nullptr);
    EXPECT_EQ(GetWorkspacePages().PageOf(nullptr), nullptr);
    EXPECT_EQ(GetWorkspacePages().InstrumentOf(&owner), nullptr);
    EXPECT_EQ(GetWorkspaceViewKinds().ViewKindChildFrame(-1), nullptr);
    EXPECT_EQ(GetWorkspaceViewKinds().OpenViewKindFrame(-1), nullptr);
    EXPECT_EQ(GetWorkspaceViewKinds().OpenViewKindPage(-1), nullptr);
    EXPECT_FALSE(GetWorkspaceViewKinds().RunViewKindFrameCommand(-1, 57600));
    EXPECT_FALSE(GetWorkspaceViewKinds().RunViewKindCommand(-1, 57600));
    formula::DragDataInfo drop;
    EXPECT_FALSE(GetWorkspaceViewKinds().DropOnViewKindFrame(-1, 0x1000, drop));
    const OpenedPage opened = GetWorkspaceViewKinds().OpenViewKindFramePage(-1);
    EXPECT_FALSE(opened.opened);
    EXPECT_EQ(opened.page, nullptr);
    EXPECT_EQ(GetWorkspaceViewKinds().OpenViewKindInfoView(-1), nullptr);
    EXPECT_EQ(GetWorkspaceViewKinds().OpenViewKindWebView(-1), nullptr);
    EXPECT_EQ(GetWorkspacePages().CurrentInfoPage(), nullptr);
    EXPECT_EQ(GetWorkspacePages().CurrentQuotePage(), nullptr);
    EXPECT_EQ(GetWorkspaceActivation().FocusView(), nullptr);
    EXPECT_FALSE(GetWorkspaceActivation().IsFocusView(&owner));
    EXPECT_FALSE(GetWorkspaceActivation().FocusRankingRow().has_value());
    EXPECT_FALSE(GetWorkspaceOpening().IsPageOpen("我的"));
    EXPECT_FALSE(GetWorkspaceFrames().RunCommandInFrameOf(&owner, 57600));
    WorkspaceRunCommand(57600);
    WorkspaceRunCommand(57600, true);
    GetWorkspaceFrames().Refresh();
    WorkspaceRefreshCodeLists();
    GetWorkspaceFrames().RefreshAllFrames();
    GetWorkspaceActivation().Focus(nullptr);
    GetWorkspaceActivation().ActivateView(&owner, true);
    GetWorkspaceActivation().ActivateFrame(FrameHandle(owner));
    GetWorkspaceOpening().OpenLayout("layout");
    GetWorkspaceOpening().LoadLayout("layout", nullptr);
    EXPECT_EQ(GetWorkspaceActivation().ActivatePage(&owner, 1), 0);
    EXPECT_EQ(WorkspaceBuildFrameMenu(nullptr, &owner, 1), 0);
    EXPECT_FALSE(GetWorkspaceFrames().FrameIsViewType(0));
    EXPECT_FALSE(GetWorkspaceFrames().FrameIsSplitPage());
    EXPECT_EQ(GetWorkspaceOpening().OpenInstrumentInNewFrame(nullptr), nullptr);
    StockUserInfo stock;
    EXPECT_EQ(GetWorkspaceOpening().OpenInstrument(&stock, PageKind::Default, {}), nullptr);
    EXPECT_FALSE(GetWorkspacePages().OverlayOnCurrentPage(&stock));
    EXPECT_FALSE(WorkspaceHasFrame());
    EXPECT_EQ(GetWorkspaceFrames().CurrentPageFrame(), nullptr);
    plat::Menu menu;
    EXPECT_EQ(GetWorkspacePopups().TrackFrameMenu(menu, plat::Point{}), 0u);
    EXPECT_FALSE(GetWorkspaceFrames().IsCurrentFrame(&owner));
    EXPECT_FALSE(GetWorkspaceFrames().IsCurrentFrame(nullptr));
    EXPECT_EQ(WorkspaceOwner(), nullptr);
    EXPECT_EQ(WorkspaceSendToFrame(plat::WM_CHAR, 'a', 0), 0);
    EXPECT_FALSE(WorkspacePostToFrame(plat::WM_CHAR, 'a', 0));
    formula::DragDataInfo record;
    EXPECT_FALSE(WorkspaceDropOnFrame(0x1000, record));
    EXPECT_FALSE(GetWorkspaceFrames().FrameRect().has_value());
    GetWorkspacePopups().UpdateMenu(nullptr);
    CommEventRecord answer;
    EXPECT_FALSE(GetWorkspaceFrames().IsLocalAnswer(&answer));
    std::vector<StockUserInfo*> codes{&stock};
    GetWorkspaceFrames().PageCodes(codes);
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
    Ranges report;
    fake.rangeReport = &report;
    EXPECT_EQ(GetWorkspace(), &fake);
    EXPECT_TRUE(GetWorkspaceFrames().IsCurrentFrame(&frame));
    EXPECT_EQ(GetWorkspacePages().ActiveView(), static_cast<PaneHost*>(&view));
    EXPECT_EQ(GetWorkspacePages().CurrentRangeReport(), &report);
    EXPECT_EQ(GetWorkspacePages().CurrentInstrument(), &stock);
    plat::MdiChild child;
    fake.openedChild = &child;
    EXPECT_EQ(GetWorkspaceViewKinds().ViewKindChildFrame(7), &child);
    EXPECT_EQ(GetWorkspaceViewKinds().ViewKindChildFrame(-1), &child);
    AccessPage kindPage;
    fake.openedPage = &kindPage;
    fake.openedFrame = FrameHandle(frame);
    EXPECT_EQ(GetWorkspaceViewKinds().OpenViewKindPage(26201), static_cast<PageAccess*>(&kindPage));
    EXPECT_EQ(GetWorkspaceViewKinds().OpenViewKindFrame(26202), FrameHandle(frame));
    EXPECT_TRUE(GetWorkspaceViewKinds().RunViewKindFrameCommand(26203, 28464));
    EXPECT_EQ(fake.opens,
              (std::vector<std::pair<int, bool>>{{7, true}, {-1, true}, {26201, true}, {26202, true}, {26203, true}}));
    EXPECT_EQ(fake.frameCommands, (std::vector<std::pair<int, std::uint32_t>>{{26203, 28464}}));
    GetWorkspaceActivation().ActivateFrame(FrameHandle(frame));
    EXPECT_EQ(fake.frameActivations, std::vector<PageFrame*>{FrameHandle(frame)});
    GetWorkspaceActivation().ActivateView(&page, false);
    GetWorkspaceActivation().ActivateView(nullptr, true);
    EXPECT_EQ(GetWorkspaceActivation().ActivatePage(&page, 1), 1);
    EXPECT_EQ(GetWorkspaceActivation().ActivatePage(nullptr, 0), 0);
    EXPECT_EQ(fake.activations,
              (std::vector<std::pair<plat::Window*, bool>>{{&page, false}, {nullptr, true}, {&page, true}, {nullptr, false}}));
    EXPECT_EQ(WorkspaceBuildFrameMenu(nullptr, &page, 1), 1);
    EXPECT_EQ(fake.menuBuilds, (std::vector<std::pair<plat::Window*, int>>{{&page, 1}}));
    GetWorkspaceOpening().OpenLayout("first");
    GetWorkspaceOpening().LoadLayout("second", nullptr);
    GetWorkspaceOpening().LoadLayout("third", &stock.key);
    EXPECT_EQ(fake.layouts, (std::vector<std::string>{"open first", "load second", "load with code third"}));
    ChartPage opened;
    fake.viewType = 26043;
    fake.splitPage = true;
    fake.newFramePage = PageHandle(opened);
    EXPECT_TRUE(GetWorkspaceFrames().FrameIsViewType(26043));
    EXPECT_FALSE(GetWorkspaceFrames().FrameIsViewType(26044));
    EXPECT_TRUE(GetWorkspaceFrames().FrameIsSplitPage());
    EXPECT_EQ(GetWorkspaceOpening().OpenInstrumentInNewFrame(PageHandle(page)), PageHandle(opened));
    EXPECT_EQ(GetWorkspaceOpening().OpenInstrumentInNewFrame(nullptr), PageHandle(opened));
    EXPECT_EQ(fake.instrumentOpens, (std::vector<CViewCutPage*>{PageHandle(page), nullptr}));
    // An instrument's page: the kind and the list reach the workspace.
    fake.instrumentFrame = FrameHandle(frame);
    InstrumentList list;
    list.page = &page;
    list.window = &grid;
    list.linked = true;
    list.instruments = {&stock};
    EXPECT_EQ(GetWorkspaceOpening().OpenInstrument(&stock, PageKind::Chart, list), FrameHandle(frame));
    EXPECT_EQ(fake.instrumentPages, (std::vector<FakeWorkspace::InstrumentOpen>{
                                        {&stock, PageKind::Chart, &page, &grid, true, {&stock}}}));
    fake.menuChoice = 28726;
    plat::Menu menu;
    EXPECT_EQ(GetWorkspacePopups().TrackFrameMenu(menu, plat::Point{3, 4}), 28726u);
    EXPECT_EQ(fake.menusTracked, 1);
}

// A window's page is its own frame's; without an owner the current frame's.
TEST_F(WorkspaceTest, APageIsTheOwnersFrameOrTheCurrentOnes)
{
    plat::Window other;
    AccessPage current;
    AccessPage otherPage;
    StockUserInfo stock;
    fake.page = &current;
    fake.otherFrame = &other;
    fake.otherPage = &otherPage;
    fake.instrument = &stock;
    EXPECT_EQ(GetWorkspacePages().PageOf(&other), static_cast<PageAccess*>(&otherPage));
    EXPECT_EQ(GetWorkspacePages().PageOf(nullptr), static_cast<PageAccess*>(&current));
    EXPECT_EQ(GetWorkspacePages().PageOf(&current), static_cast<PageAccess*>(&current)) << "a window of no other frame";
    EXPECT_EQ(GetWorkspacePages().InstrumentOf(&current), &stock);
    EXPECT_EQ(GetWorkspacePages().InstrumentOf(&otherPage), nullptr);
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
    GetWorkspacePages().RefreshTechChart();
    GetWorkspaceFrames().Refresh();
    WorkspaceRefreshCodeLists();
    WorkspaceRefreshCodeLists();
    GetWorkspaceFrames().RefreshAllFrames();
    GetWorkspaceFrames().RefreshAllFrames();
    GetWorkspaceFrames().RefreshAllFrames();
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
        EXPECT_EQ(GetWorkspacePopups().RunCommSettings(), answer);
    }
    EXPECT_EQ(fake.commSettingsRuns, 3);
    SetWorkspace(nullptr);
    EXPECT_EQ(GetWorkspacePopups().RunCommSettings(), -1);
    SetWorkspace(&fake);
}

TEST_F(WorkspaceTest, TheFocusViewIsTheOneLastGiven)
{
    plat::Window first;
    plat::Window second;
    GetWorkspaceActivation().Focus(&first);
    EXPECT_TRUE(GetWorkspaceActivation().IsFocusView(&first));
    EXPECT_FALSE(GetWorkspaceActivation().IsFocusView(&second));
    StockUserInfo row;
    for (const std::optional<StockUserInfo*> answer : {std::optional<StockUserInfo*>(&row),
             std::optional<StockUserInfo*>(nullptr), std::optional<StockUserInfo*>()}) {
        fake.rankingRow = answer;
        EXPECT_EQ(GetWorkspaceActivation().FocusRankingRow(), answer);
    }
    GetWorkspaceActivation().Focus(&first);
    EXPECT_EQ(GetWorkspaceActivation().FocusView(), &first);
    GetWorkspaceActivation().Focus(&second);
    EXPECT_EQ(GetWorkspaceActivation().FocusView(), &second);
    GetWorkspaceActivation().Focus(nullptr);
    EXPECT_EQ(GetWorkspaceActivation().FocusView(), nullptr);
}

// The page comes as the page the workspace gives, the same object as its window, or not at all.
TEST_F(WorkspaceTest, TheCurrentPageIsTheWorkspacesOwn)
{
    AccessPage active;
    fake.currentPage = &active;
    EXPECT_EQ(WorkspaceCurrentPage(), static_cast<PageAccess*>(&active));
    EXPECT_EQ(WorkspaceCurrentPage()->PageWindow(), &active);
    fake.currentPage = nullptr;
    EXPECT_EQ(WorkspaceCurrentPage(), nullptr);
    EXPECT_EQ(PageWindowOf(WorkspaceCurrentPage()), nullptr);
}

// Every group's accessor gives the registered workspace itself; without one, the same stand-in
// that does without.
TEST_F(WorkspaceTest, EveryAccessorGivesTheRegisteredWorkspace)
{
    Workspace& registered = fake;
    EXPECT_EQ(&GetWorkspaceFrames(), static_cast<WorkspaceFrames*>(&registered));
    EXPECT_EQ(&GetWorkspacePages(), static_cast<WorkspacePages*>(&registered));
    EXPECT_EQ(&GetWorkspaceActivation(), static_cast<WorkspaceActivation*>(&registered));
    EXPECT_EQ(&GetWorkspaceViewKinds(), static_cast<WorkspaceViewKinds*>(&registered));
    EXPECT_EQ(&GetWorkspaceOpening(), static_cast<WorkspaceOpening*>(&registered));
    EXPECT_EQ(&GetWorkspacePopups(), static_cast<WorkspacePopups*>(&registered));
    SetWorkspace(nullptr);
    EXPECT_NE(&GetWorkspaceFrames(), static_cast<WorkspaceFrames*>(&registered));
    EXPECT_EQ(&GetWorkspaceFrames(), &GetWorkspaceFrames());
    SetWorkspace(&fake);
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
    EXPECT_TRUE(GetWorkspaceFrames().IsCurrentFrame(&two));
    EXPECT_FALSE(GetWorkspaceFrames().IsCurrentFrame(&one));
    GetWorkspaceFrames().Refresh();
    EXPECT_EQ(other.refreshes, 1);
    EXPECT_EQ(fake.refreshes, 0);
    SetWorkspace(nullptr);
    EXPECT_FALSE(WorkspaceHasFrame());
    EXPECT_FALSE(GetWorkspaceFrames().IsCurrentFrame(&two));
    SetWorkspace(&fake);
    EXPECT_TRUE(GetWorkspaceFrames().IsCurrentFrame(&one));
    EXPECT_FALSE(GetWorkspaceFrames().IsCurrentFrame(&two));
}

// What a view kind's frame gives reaches the caller as the workspace gives it, and each call
// opens the kind once; a frame without a page stays apart from no frame.
TEST_F(WorkspaceTest, TheViewKindCallsReachTheRegisteredWorkspace)
{
    plat::Window frame;
    AccessPage page;
    fake.opened = &frame;
    fake.openedPage = &page;
    plat::Window info;
    plat::Window web;
    fake.openedInfo = reinterpret_cast<CViewInfo*>(&info);
    fake.openedWeb = reinterpret_cast<CKtHtmlView*>(&web);
    EXPECT_EQ(GetWorkspaceViewKinds().OpenViewKindInfoView(26201), fake.openedInfo);
    EXPECT_EQ(GetWorkspaceViewKinds().OpenViewKindWebView(26202), fake.openedWeb);
    EXPECT_TRUE(GetWorkspaceViewKinds().RunViewKindCommand(26203, 28464));
    EXPECT_EQ(fake.viewKindCommands, (std::vector<std::pair<int, std::uint32_t>>{{26203, 28464}}));
    EXPECT_TRUE(fake.frameCommands.empty()) << "sent to the frame, not handled as its own";
    const OpenedPage withPage = GetWorkspaceViewKinds().OpenViewKindFramePage(26204);
    EXPECT_TRUE(withPage.opened);
    EXPECT_EQ(withPage.page, static_cast<PageAccess*>(&page));
    fake.openedPage = nullptr;
    const OpenedPage withoutPage = GetWorkspaceViewKinds().OpenViewKindFramePage(26205);
    EXPECT_TRUE(withoutPage.opened);
    EXPECT_EQ(withoutPage.page, nullptr);
    EXPECT_EQ(fake.opens, (std::vector<std::pair<int, bool>>{{26201, true}, {26202, true}, {26203, true},
                                                             {26204, true}, {26205, true}}));
}

// The current page's typed forms and its overlay come from the workspace.
TEST_F(WorkspaceTest, TheCurrentPagesTypedFormsAndOverlayReachTheWorkspace)
{
    AccessPage active;
    plat::Window info;
    plat::Window quote;
    fake.currentPage = &active;
    fake.infoPage = reinterpret_cast<CViewInfo*>(&info);
    fake.quotePage = PageHandle(quote);
    EXPECT_EQ(GetWorkspacePages().CurrentInfoPage(), fake.infoPage);
    EXPECT_EQ(GetWorkspacePages().CurrentQuotePage(), PageHandle(quote));
    StockUserInfo stock;
    EXPECT_TRUE(GetWorkspacePages().OverlayOnCurrentPage(&stock));
    fake.currentPage = nullptr;
    EXPECT_FALSE(GetWorkspacePages().OverlayOnCurrentPage(&stock));
    EXPECT_EQ(fake.overlays, std::vector<StockUserInfo*>{&stock});
}
