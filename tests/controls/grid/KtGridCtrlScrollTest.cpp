// Scrolling the grid: the thumb codes, line steps, the wheel, the quote-table window's bars,
// the scroll ranges, auto-scrolling and scrolling a cell into view.
#include "tests/controls/grid/GridKindsSupport.h"

#include "controls/grid/GridFlags.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/Input.h"

#include <QScrollBar>

#include <vector>

namespace ktgridctrlscrolltest_local {

using gridtest::ColumnGrid;
using gridtest::GridFixture;
using gridtest::HostWindow;
using gridtest::KeyedGrid;
using gridtest::Fill;



QScrollBar* VerticalBarOf(plat::Window& w)
{
    for (QScrollBar* b : w.widget()->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
        if (b->orientation() == Qt::Vertical) return b;
    return nullptr;
}

class GridScroll : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        grid.m_bWindowBars = true;
        ASSERT_NE(grid.Create({0, 0, 300, 200}, &host, 2), 0u);
        Fill(grid);
    }
    HostWindow host;
    KeyedGrid grid;
};

TEST_F(GridScroll, TheThumbMovesTheRowsOnlyWhenReleased)
{
    EXPECT_TRUE(grid.style() & plat::WS_VSCROLL);
    QScrollBar* bar = VerticalBarOf(grid);
    ASSERT_NE(bar, nullptr);
    bar->setSliderDown(true);
    bar->setSliderPosition(45);
    EXPECT_EQ(grid.scrollBars.Position(plat::SB_VERT, true), 45);
    EXPECT_EQ(grid.geometry.GetTopleftNonFixedCell().row, 1);  // tracking leaves the rows
    bar->setSliderDown(false);
    EXPECT_EQ(grid.scrollBars.Position(plat::SB_VERT), 45);
    EXPECT_EQ(grid.geometry.GetTopleftNonFixedCell().row, 4);  // 45 / 20 rounded up
}

TEST_F(GridScroll, LineStepsMoveByTheRowAndStopAtTheRange)
{
    grid.send(plat::WM_VSCROLL, plat::SB_LINEDOWN, 0);
    EXPECT_EQ(grid.scrollBars.Position(plat::SB_VERT), 20);
    EXPECT_EQ(grid.geometry.GetTopleftNonFixedCell().row, 2);
    grid.send(plat::WM_VSCROLL, plat::SB_LINEUP, 0);
    EXPECT_EQ(grid.scrollBars.Position(plat::SB_VERT), 0);
    grid.send(plat::WM_VSCROLL, plat::SB_LINEUP, 0);  // at the top: nothing
    EXPECT_EQ(grid.scrollBars.Position(plat::SB_VERT), 0);
    EXPECT_EQ(grid.refreshes, 0);
    grid.send(plat::WM_VSCROLL, plat::SB_BOTTOM, 0);
    EXPECT_EQ(grid.refreshes, 1);  // a page code asks for the shown rows
    EXPECT_GT(grid.scrollBars.Position(plat::SB_VERT), 0);

    // Columns: wider than the window, a line right at the end of the range does nothing.
    grid.sizes.colWidths = {40, 200, 200, 200};
    grid.ResetScrollBars();
    const int range = grid.scrollBars.horzRange;
    ASSERT_GT(range, 0);
    grid.scrollBars.SetPosition(plat::SB_HORZ, range);
    const int before = grid.scrollBars.Position(plat::SB_HORZ);
    grid.send(plat::WM_HSCROLL, plat::SB_LINERIGHT, 0);
    EXPECT_EQ(grid.scrollBars.Position(plat::SB_HORZ), before);
    grid.scrollBars.SetPosition(plat::SB_HORZ, 0);
    grid.send(plat::WM_HSCROLL, plat::SB_LINERIGHT, 0);
    EXPECT_EQ(grid.scrollBars.Position(plat::SB_HORZ), 200);
    EXPECT_EQ(grid.geometry.GetTopleftNonFixedCell().col, 2);
}

TEST_F(GridScroll, AWheelNotchUpPostsOneKeyUp)
{
    grid.windowProc(plat::WM_MOUSEWHEEL, plat::makeWParam(0, 120), 0);
    plat::App::processEvents(20);
    EXPECT_EQ(grid.keys, (std::vector<std::uint32_t>{plat::VK_UP}));
    grid.keys.clear();
    grid.windowProc(plat::WM_MOUSEWHEEL, plat::makeWParam(0, static_cast<std::uint16_t>(-240)), 0);
    plat::App::processEvents(20);
    EXPECT_EQ(grid.keys, (std::vector<std::uint32_t>(2, plat::VK_DOWN)));
    // With whole pages per notch the wheel posts page scrolls.
    grid.keys.clear();
    grid.bodyScroll.wheelRows = -1;
    grid.windowProc(plat::WM_MOUSEWHEEL, plat::makeWParam(0, static_cast<std::uint16_t>(-120)), 0);
    plat::App::processEvents(20);
    EXPECT_TRUE(grid.keys.empty());
    EXPECT_GT(grid.scrollBars.Position(plat::SB_VERT), 0);
}

TEST_F(GridScroll, AFixedLayoutGridHidesTheWindowsVerticalBar)
{
    grid.fixedLayout = true;
    grid.ResetScrollBars();
    EXPECT_FALSE(grid.style() & plat::WS_VSCROLL);
}

TEST_F(GridScroll, AutoScrollBelowTheGridSendsKeyDownsUntilTheCaptureGoes)
{
    grid.autoScroll.Start();
    EXPECT_EQ(grid.autoScroll.TimerId(), kAutoScrollTimer);
    plat::setCursorPos(grid.clientToScreen(plat::Point{100, 400}));
    grid.send(plat::WM_TIMER, kAutoScrollTimer, 0);
    EXPECT_EQ(grid.keys, (std::vector<std::uint32_t>{plat::VK_DOWN}));
    ASSERT_FALSE(grid.drawnRows.empty());
    EXPECT_TRUE(grid.drawnRows.back().second);
    grid.setCapture();
    plat::Window::releaseCapture();
    EXPECT_EQ(grid.autoScroll.TimerId(), 0u);
}

TEST_F(GridScroll, ACellBelowTheVisibleRowsIsScrolledIntoView)
{
    ASSERT_FALSE(grid.geometry.IsCellShown(12, 1));
    grid.bodyScroll.CellIntoView(12, 1);
    EXPECT_TRUE(grid.geometry.IsCellShown(12, 1));
    EXPECT_EQ(grid.GetVisibleNonFixedCellRange().maxRow, 12);
}



}  // namespace ktgridctrlscrolltest_local
using namespace ktgridctrlscrolltest_local;
