// Scrolling the grid: the thumb codes, line steps, the wheel, the quote-table window's bars,
// the scroll ranges, auto-scrolling and scrolling a cell into view.
#include "tests/controls/grid/GridTestSupport.h"

#include "controls/grid/GridFlags.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/Input.h"
#include "view/TableBaseWnd.h"

#include <QScrollBar>

#include <vector>

namespace ktgridctrlscrolltest_local {

using gridtest::ColumnGrid;
using gridtest::GridFixture;
using gridtest::HostWindow;

// A grid that keeps the keys it receives and the rows drawn selected or not.
class KeyedGrid : public ColumnGrid {
public:
    std::vector<std::uint32_t> keys;
    std::vector<std::pair<int, bool>> drawnRows;
    int refreshes = 0;
    bool fixedLayout = false;

    void DrawRowRange(plat::Dc* dc, int first, int last, bool select, std::uint32_t flags) override
    {
        drawnRows.push_back({first, select});
    }
    void OnRefreshDisplay(int kind, int extra) override { ++refreshes; }
    bool IsFixedLayout() override { return fixedLayout; }

protected:
    void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override { keys.push_back(vk); }
};

// 31 rows of 20 px under a 27-px header, a 40-px fixed column and three 50-px columns.
void Fill(KeyedGrid& grid)
{
    grid.SetColumnCount(4);
    grid.SetFixedColumnCount(1);
    grid.SetFixedRowCount(1);
    grid.SetRowCount(31);
    grid.m_arColWidth = {40, 50, 50, 50};
    grid.SetRowHeight(0, 27);
    grid.ResetScrollBars();
}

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
    EXPECT_EQ(grid.GetBarPosition(plat::SB_VERT, true), 45);
    EXPECT_EQ(grid.GetTopleftNonFixedCell().row, 1);  // tracking leaves the rows
    bar->setSliderDown(false);
    EXPECT_EQ(grid.GetBarPosition(plat::SB_VERT), 45);
    EXPECT_EQ(grid.GetTopleftNonFixedCell().row, 4);  // 45 / 20 rounded up
}

TEST_F(GridScroll, LineStepsMoveByTheRowAndStopAtTheRange)
{
    grid.send(plat::WM_VSCROLL, plat::SB_LINEDOWN, 0);
    EXPECT_EQ(grid.GetBarPosition(plat::SB_VERT), 20);
    EXPECT_EQ(grid.GetTopleftNonFixedCell().row, 2);
    grid.send(plat::WM_VSCROLL, plat::SB_LINEUP, 0);
    EXPECT_EQ(grid.GetBarPosition(plat::SB_VERT), 0);
    grid.send(plat::WM_VSCROLL, plat::SB_LINEUP, 0);  // at the top: nothing
    EXPECT_EQ(grid.GetBarPosition(plat::SB_VERT), 0);
    EXPECT_EQ(grid.refreshes, 0);
    grid.send(plat::WM_VSCROLL, plat::SB_BOTTOM, 0);
    EXPECT_EQ(grid.refreshes, 1);  // a page code asks for the shown rows
    EXPECT_GT(grid.GetBarPosition(plat::SB_VERT), 0);

    // Columns: wider than the window, a line right at the end of the range does nothing.
    grid.m_arColWidth = {40, 200, 200, 200};
    grid.ResetScrollBars();
    const int range = grid.GetHScrollRange();
    ASSERT_GT(range, 0);
    grid.SetScrollInfoEx(plat::SB_HORZ, range);
    const int before = grid.GetBarPosition(plat::SB_HORZ);
    grid.send(plat::WM_HSCROLL, plat::SB_LINERIGHT, 0);
    EXPECT_EQ(grid.GetBarPosition(plat::SB_HORZ), before);
    grid.SetScrollInfoEx(plat::SB_HORZ, 0);
    grid.send(plat::WM_HSCROLL, plat::SB_LINERIGHT, 0);
    EXPECT_EQ(grid.GetBarPosition(plat::SB_HORZ), 200);
    EXPECT_EQ(grid.GetTopleftNonFixedCell().col, 2);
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
    grid.m_nWheelRows = -1;
    grid.windowProc(plat::WM_MOUSEWHEEL, plat::makeWParam(0, static_cast<std::uint16_t>(-120)), 0);
    plat::App::processEvents(20);
    EXPECT_TRUE(grid.keys.empty());
    EXPECT_GT(grid.GetBarPosition(plat::SB_VERT), 0);
}

TEST_F(GridScroll, AFixedLayoutGridHidesTheWindowsVerticalBar)
{
    grid.fixedLayout = true;
    grid.ResetScrollBars();
    EXPECT_FALSE(grid.style() & plat::WS_VSCROLL);
}

TEST_F(GridScroll, AutoScrollBelowTheGridSendsKeyDownsUntilTheCaptureGoes)
{
    grid.StartAutoScroll();
    EXPECT_EQ(grid.m_nAutoScrollTimer, kAutoScrollTimer);
    plat::setCursorPos(grid.clientToScreen(plat::Point{100, 400}));
    grid.send(plat::WM_TIMER, kAutoScrollTimer, 0);
    EXPECT_EQ(grid.keys, (std::vector<std::uint32_t>{plat::VK_DOWN}));
    ASSERT_FALSE(grid.drawnRows.empty());
    EXPECT_TRUE(grid.drawnRows.back().second);
    grid.setCapture();
    plat::Window::releaseCapture();
    EXPECT_EQ(grid.m_nAutoScrollTimer, 0u);
}

TEST_F(GridScroll, ACellBelowTheVisibleRowsIsScrolledIntoView)
{
    ASSERT_FALSE(grid.IsCellShown(12, 1));
    grid.ScrollCellIntoView(12, 1);
    EXPECT_TRUE(grid.IsCellShown(12, 1));
    EXPECT_EQ(grid.GetVisibleNonFixedCellRange().maxRow, 12);
}

// A grid in a quote-table window, which lends it its skinned bars.
class TableHostedGrid : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        plat::CreateParams p;
        p.style = plat::WS_POPUP | plat::WS_VISIBLE;
        p.rect = {0, 0, 313, 213};
        ASSERT_TRUE(table.create(p));
        ASSERT_NE(grid.Create(table.GetGridArea(), &table, 2), 0u);
        Fill(grid);
    }
    plat::ScrollInfo Info(CMyScrollBar* bar)
    {
        plat::ScrollInfo si;
        bar->GetScrollInfo(&si);
        return si;
    }
    CTableBaseWnd table;
    KeyedGrid grid;
};

TEST_F(TableHostedGrid, ResetScrollBarsFillsTheTableBars)
{
    CMyScrollBar* v = grid.GetExternalVScrollBar();
    CMyScrollBar* h = grid.GetExternalHScrollBar();
    ASSERT_TRUE(v && h);
    EXPECT_EQ(v->GetGridWnd(), &grid);
    EXPECT_EQ(table.GetScrollBar(2, &grid), nullptr);
    const plat::ScrollInfo vi = Info(v);
    EXPECT_EQ(vi.nMax, 30 * 20 - 1);
    EXPECT_EQ(vi.nPage, 200u - 27u);
    EXPECT_EQ(vi.nPos, 0);
    const plat::ScrollInfo hi = Info(h);
    EXPECT_EQ(hi.nMax, 190);
    EXPECT_EQ(hi.nPage, 300u);
    grid.SetScrollInfoEx(plat::SB_VERT, 40);
    EXPECT_EQ(Info(v).nPos, 40);
    EXPECT_EQ(grid.GetBarPosition(plat::SB_VERT), 40);
}

TEST_F(TableHostedGrid, ALineDownOnTheTableBarMovesTheFocusRowAlong)
{
    grid.SetFocusCell(3, 1);
    CMyScrollBar* v = grid.GetExternalVScrollBar();
    ASSERT_NE(v, nullptr);
    const plat::Rect down = v->GetPartRect(plat::SB_LINEDOWN);
    v->windowProc(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::makeLParam(3, down.top + 2));
    v->windowProc(plat::WM_LBUTTONUP, 0, plat::makeLParam(3, down.top + 2));
    EXPECT_EQ(grid.GetBarPosition(plat::SB_VERT), 20);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(4, 1));
    // The old focus row drawn plain, the new one selected.
    ASSERT_EQ(grid.drawnRows.size(), 2u);
    EXPECT_EQ(grid.drawnRows[0], std::make_pair(3, false));
    EXPECT_EQ(grid.drawnRows[1], std::make_pair(4, true));
}

}  // namespace ktgridctrlscrolltest_local
using namespace ktgridctrlscrolltest_local;
