// Display pages: laying the pages out, page keys, rows arriving, the deferred refresh, the
// compressed thumb and locating an instrument.
#include "tests/controls/grid/GridKindsSupport.h"

#include "controls/grid/GridFlags.h"
#include "platform/frame/MdiFrame.h"
#include "platform/controls/ControlConstants.h"
#include "tests/platform/ui/UiTestUtil.h"

#include <vector>

namespace ktgridctrlpagestest_local {

using gridtest::ColumnGrid;
using gridtest::GridFixture;
using gridtest::HostWindow;
using gridtest::PagedGrid;


using Pages = std::vector<std::pair<int, int>>;

// 200 px of rows of 20 px below one 27-px header row, in two column sets.
class GridPages : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        ASSERT_NE(grid.Create({0, 0, 400, 227}, &host, 3), 0u);
        grid.SetColumnCount(2);
        grid.SetFixedRowCount(1);
        grid.SetRowCount(21);
        grid.sizes.SetRowHeight(0, 27);
        grid.displayOptions.columnSets = 2;
        ASSERT_EQ(grid.sizes.stdRowHeight, 20);
    }
    HostWindow host{plat::WS_OVERLAPPED | plat::WS_VISIBLE, 0, {0, 0, 500, 400}};
    PagedGrid grid;
};

TEST_F(GridPages, RowsAreDividedIntoPagesOfBothColumnSets)
{
    EXPECT_TRUE(grid.pageTable.Layout(46, 0, 0));
    EXPECT_EQ(grid.Pages(), (Pages{{1, 20}, {21, 40}, {41, 45}}));
    EXPECT_EQ(grid.pageTable.pageRows, 10);
    EXPECT_EQ(grid.pageTable.pageCount, 3);
    EXPECT_EQ(grid.pageTable.Height(), 3 * 10 * 20 * 2);
    EXPECT_EQ(grid.shown, (Pages{{1, 20}}));
    EXPECT_EQ(grid.scrollBars.Position(plat::SB_VERT), 0);

    // Page keys wrap round; back on page 0 the pages are laid out again.
    grid.OnScrollKey(plat::VK_PRIOR);
    EXPECT_EQ(grid.pageTable.currentIndex, 2);
    EXPECT_EQ(grid.shown.back(), std::make_pair(41, 45));
    grid.pageTable.pages[0]->last = 7;  // spoiled, to see the relayout
    grid.OnScrollKey(plat::VK_NEXT);
    EXPECT_EQ(grid.pageTable.currentIndex, 0);
    EXPECT_EQ(grid.Pages(), (Pages{{1, 20}, {21, 40}, {41, 45}}));
    EXPECT_EQ(grid.shown.back(), std::make_pair(1, 20));
    grid.OnScrollKey(plat::VK_END);
    EXPECT_EQ(grid.pageTable.currentIndex, 2);
    grid.OnScrollKey(plat::VK_HOME);
    EXPECT_EQ(grid.pageTable.currentIndex, 0);
}

TEST_F(GridPages, TheNoShowFlagAndAnAnchorRow)
{
    EXPECT_TRUE(grid.pageTable.Layout(46, 0, 0x1000000));
    EXPECT_EQ(grid.pageTable.pageCount, 3);
    EXPECT_TRUE(grid.shown.empty());

    grid.m_bWindowBars = true;
    grid.SetFlags(kGridDrawing, false);
    EXPECT_TRUE(grid.pageTable.Layout(46, 5, 0));
    EXPECT_EQ(grid.Pages()[0], grid.Pages()[2]);  // page 0 holds the last page's rows
    EXPECT_EQ(grid.pageTable.currentIndex, 0);
    EXPECT_EQ(grid.shown.back(), std::make_pair(41, 45));
    EXPECT_EQ(grid.getScrollPos(plat::SB_VERT), (45 - 10) * 20);  // the bar at its end
    EXPECT_EQ(grid.scrollBars.Position(plat::SB_VERT), 0);             // paged: always 0
}

TEST_F(GridPages, AnEmptyGridRectangleGivesNoPages)
{
    grid.moveWindow(0, 0, 400, 27);
    host.moveWindow(0, 0, 0, 0);
    EXPECT_FALSE(grid.pageTable.Layout(46, 0, 0));
    EXPECT_EQ(grid.pageTable.pageCount, 0);
    EXPECT_EQ(grid.pageTable.Current(), nullptr);
    grid.pageTable.Show(5, true);  // nothing to show
    EXPECT_TRUE(grid.shown.empty());
}

TEST_F(GridPages, ArrivingRowsOpenANewPageShownOnlyFromTheLastPage)
{
    grid.pageTable.Layout(41, 0, 0);
    ASSERT_EQ(grid.Pages(), (Pages{{1, 20}, {21, 40}}));
    EXPECT_FALSE(grid.pageTable.AddRows(0));
    grid.OnScrollKey(plat::VK_END);
    grid.shown.clear();
    EXPECT_TRUE(grid.pageTable.AddRows(1));
    EXPECT_EQ(grid.Pages().back(), std::make_pair(41, 41));
    EXPECT_EQ(grid.pageTable.currentIndex, 2);
    EXPECT_EQ(grid.shown, (Pages{{41, 41}}));

    // From an earlier page the new page is opened, not shown.
    EXPECT_FALSE(grid.pageTable.AddRows(19));
    EXPECT_EQ(grid.Pages().back(), std::make_pair(41, 60));
    grid.OnScrollKey(plat::VK_HOME);
    grid.shown.clear();
    EXPECT_TRUE(grid.pageTable.AddRows(1));
    EXPECT_EQ(grid.pageTable.pageCount, grid.Pages().size());
    EXPECT_EQ(grid.pageTable.currentIndex, 0);
    EXPECT_TRUE(grid.shown.empty());
}

TEST_F(GridPages, PageKeysAskForTheRowsOnceAfterTheLast)
{
    grid.pageTable.Layout(46, 0, 0);
    const std::uint32_t first = grid.OnScrollKey(plat::VK_NEXT);
    EXPECT_EQ(first, grid.timerIds.Self());
    EXPECT_EQ(grid.OnScrollKey(plat::VK_NEXT), first);
    EXPECT_EQ(grid.OnScrollKey(plat::VK_PRIOR), first);
    EXPECT_EQ(grid.m_nRefreshTimer, first);
    EXPECT_EQ(grid.refreshes, 0);
    // The one timer that is left fires once.
    grid.send(plat::WM_TIMER, first, 0);
    EXPECT_EQ(grid.refreshes, 1);
    EXPECT_EQ(grid.m_nRefreshTimer, 0u);
    plat::App::processEvents(120);
    EXPECT_EQ(grid.refreshes, 1);

    // And on the real clock: three quick keys, one refresh.
    grid.OnScrollKey(plat::VK_NEXT);
    grid.OnScrollKey(plat::VK_NEXT);
    grid.OnScrollKey(plat::VK_NEXT);
    EXPECT_TRUE(uitest::waitFor([&] { return grid.refreshes == 2; }, 2000));
    plat::App::processEvents(150);
    EXPECT_EQ(grid.refreshes, 2);
}

TEST_F(GridPages, PagedLineAndThumbCodes)
{
    grid.pageTable.Layout(46, 0, 0);
    grid.send(plat::WM_VSCROLL, plat::SB_PAGEDOWN, 0);
    EXPECT_EQ(grid.keys, (std::vector<std::uint32_t>{plat::VK_NEXT}));
    EXPECT_EQ(grid.refreshes, 1);
}

TEST_F(GridPages, LocatingACodeSelectsItsRow)
{
    grid.pageTable.Layout(46, 0, 0);
    grid.SetFocusCell(2, 0);
    grid.foundRow = 5;
    grid.pageTable.Locate(nullptr);
    EXPECT_EQ(grid.GetFocusCell().row, 5);
    EXPECT_EQ(grid.drawnRows, (std::vector<std::pair<int, bool>>{{2, false}, {5, true}}));

    // Missing: every page is tried once, paging on after each miss, then nothing changes.
    grid.drawnRows.clear();
    grid.foundRow = -1;
    grid.lookups = 0;
    grid.pageTable.Locate(nullptr);
    const int k = (46 - 1) / (10 - 1);
    EXPECT_EQ(grid.lookups, k + 1);
    EXPECT_EQ(grid.keys.size(), static_cast<std::size_t>(k + 1));
    EXPECT_TRUE(grid.drawnRows.empty());
    EXPECT_EQ(grid.GetFocusCell().row, 5);

    // Pages of one row: only the shown page is tried.
    grid.pageTable.pageRows = 1;
    grid.lookups = 0;
    grid.pageTable.Locate(nullptr);
    EXPECT_EQ(grid.lookups, 1);
}

// One column set with the window's bars; rows of 20 px under a 20-px header.
class GridZoom : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        grid.m_bWindowBars = true;
        ASSERT_NE(grid.Create({0, 0, 300, 260}, &host, 3), 0u);
        grid.SetColumnCount(2);
        grid.SetFixedRowCount(1);
        grid.SetRowCount(11);
        grid.sizes.SetRowHeight(0, 20);
        grid.showScrollBar(plat::SB_BOTH, true);
    }
    plat::ScrollInfo VInfo()
    {
        plat::ScrollInfo si;
        si.mask = plat::SIF_ALL;
        grid.getScrollInfo(plat::SB_VERT, &si);
        return si;
    }
    HostWindow host{plat::WS_OVERLAPPED | plat::WS_VISIBLE, 0, {0, 0, 500, 600}};
    PagedGrid grid;
};

TEST_F(GridZoom, AThumbUnderTwentyPixelsIsCompressedAndGrowingEndsIt)
{
    const int bottom = grid.clientRect().bottom;
    const int rows = (bottom - 20) / 20;
    const int P = rows * 20;
    const int track = bottom - 38;
    // The row count whose thumb would be 19 px long.
    const int n = P * track / (19 * 20) + 1;
    const int M = (n - 1) * 20;
    ASSERT_EQ(P * track / M, 19);
    grid.pageTable.Layout(n, 0, 0);
    ASSERT_EQ(grid.pageTable.pageRows, rows);
    EXPECT_TRUE(grid.scrollBars.thumbZoomOn);
    const plat::ScrollInfo si = VInfo();
    EXPECT_EQ(si.nMax, P * track / 20);
    EXPECT_GE(P * track / si.nMax, 20);
    EXPECT_FLOAT_EQ(grid.scrollBars.thumbZoom, float(M - P) / float(si.nMax - P));

    grid.moveWindow(0, 0, 300, 520);
    grid.pageTable.Layout(n, 0, 0);
    EXPECT_FALSE(grid.scrollBars.thumbZoomOn);
    EXPECT_EQ(grid.scrollBars.thumbZoom, 0.0f);
    EXPECT_EQ(VInfo().nMax, M);
}

TEST_F(GridZoom, ACompressedRangeNoLongerThanThePageLeavesZoomOff)
{
    // A 20-px track: the compressed range P x t / 20 equals the page, so there is no factor
    // (it would divide by zero); a shorter one has a negative factor.
    const int bars = 260 - grid.clientRect().height();
    for (int bottom : {58, 50}) {
        SCOPED_TRACE(bottom);
        grid.moveWindow(0, 0, 300, bottom + bars);
        ASSERT_EQ(grid.clientRect().bottom, bottom);
        grid.pageTable.Layout(400, 0, 0);
        ASSERT_EQ(grid.pageTable.pageRows, 1);
        EXPECT_FALSE(grid.scrollBars.thumbZoomOn);
        EXPECT_EQ(grid.scrollBars.thumbZoom, 0.0f);
        EXPECT_EQ(VInfo().nMax, 399 * 20);
    }
}



}  // namespace ktgridctrlpagestest_local
using namespace ktgridctrlpagestest_local;
