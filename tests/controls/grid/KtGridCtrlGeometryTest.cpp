// Geometry of the grid: the top-left cell, hit tests, cell rectangles, header heights and
// column widths in characters.
#include "tests/controls/grid/GridTestSupport.h"

#include "controls/grid/GridFlags.h"
#include "platform/base/Profile.h"
#include "platform/controls/ControlConstants.h"
#include "platform/paint/Dc.h"

namespace {

using gridtest::ColumnGrid;
using gridtest::GridFixture;
using gridtest::HostWindow;

// A grid of 20-px rows: one 27-px header row, 30 body rows, a 40-px fixed column and three
// 50-px columns, in a 300 x 200 window.
class GridGeometry : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        ASSERT_NE(grid.Create({0, 0, 300, 200}, &host, 2), 0u);
        grid.SetColumnCount(4);
        grid.SetFixedColumnCount(1);
        grid.SetFixedRowCount(1);
        grid.SetRowCount(31);
        grid.sizes.colWidths = {40, 50, 50, 50};
        ASSERT_TRUE(grid.sizes.SetRowHeight(0, 27));
        grid.ResetScrollBars();
    }
    HostWindow host;
    ColumnGrid grid;
};

TEST_F(GridGeometry, VerticalPositionGivesTheTopLeftRowRoundedUp)
{
    struct Case {
        int pos;
        int row;
    } cases[] = {{0, 1}, {1, 2}, {20, 2}, {40, 3}, {45, 4}};  // 45 px: fixed rows + 3
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        grid.scrollBars.SetPosition(plat::SB_VERT, c.pos);
        EXPECT_EQ(grid.geometry.GetTopleftNonFixedCell().row, c.row);
    }
    grid.scrollBars.SetPosition(plat::SB_VERT, 0);
    grid.scrollBars.SetPosition(plat::SB_HORZ, 60);
    EXPECT_EQ(grid.geometry.GetTopleftNonFixedCell().col, 3);  // 50 < 60 <= 100
}

TEST_F(GridGeometry, PointsMapToCells)
{
    struct Case {
        int x, y;
        bool allowFixed;
        CCellID want;
    } cases[] = {
        {0, 0, true, {0, 0}},
        {39, 26, true, {0, 0}},
        {40, 27, true, {1, 1}},
        {95, 50, true, {2, 2}},
        {10, 50, false, {2, -1}},
        {-1, 50, true, {2, -1}},
        {100, -1, true, {-1, 2}},
        {299, 50, true, {2, -1}},  // right of the last column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(grid.geometry.GetCellFromPt(c.x, c.y, c.allowFixed), c.want);
    }
}

TEST_F(GridGeometry, APointBelowTheLastRowGivesTheRowCount)
{
    grid.SetRowCount(5);
    const CCellID cell = grid.geometry.GetCellFromPt(60, 27 + 4 * 20 + 3);
    EXPECT_EQ(cell.row, grid.GetRowCount());
    EXPECT_FALSE(grid.IsValid(cell));
    EXPECT_TRUE(grid.IsValid(grid.geometry.GetCellFromPt(60, 27 + 3 * 20 + 3)));
}

TEST_F(GridGeometry, CellRectanglesAreInclusive)
{
    plat::Rect rc;
    ASSERT_TRUE(grid.geometry.GetCellClientRect(2, 2, &rc));
    EXPECT_EQ(rc.left, 90);
    EXPECT_EQ(rc.top, 47);
    EXPECT_EQ(rc.right, 90 + 50 - 1);
    EXPECT_EQ(rc.bottom, 47 + 20 - 1);
    ASSERT_TRUE(grid.geometry.GetCellClientRect(0, 0, &rc));
    EXPECT_EQ(rc.right, 39);
    EXPECT_EQ(rc.bottom, 26);
    EXPECT_FALSE(grid.geometry.GetCellClientRect(31, 0, &rc));

    // Scrolled out above the top-left row.
    grid.scrollBars.SetPosition(plat::SB_VERT, 40);
    EXPECT_FALSE(grid.geometry.GetCellClientRect(2, 2, &rc));
    ASSERT_TRUE(grid.geometry.GetCellClientRect(3, 2, &rc));
    EXPECT_EQ(rc.top, 27);
}

TEST_F(GridGeometry, ShownCellsAndTheVisibleRange)
{
    EXPECT_TRUE(grid.geometry.IsCellShown(1, 1));
    EXPECT_TRUE(grid.geometry.IsCellShown(8, 3));   // ends at 27 + 8 * 20 = 187
    EXPECT_FALSE(grid.geometry.IsCellShown(9, 1));  // would end at 207, below the window
    EXPECT_TRUE(grid.geometry.IsCellShown(0, 3));
    plat::Rect rc;
    const GridCellRange range = grid.GetVisibleNonFixedCellRange(&rc);
    EXPECT_EQ(range.minRow, 1);
    EXPECT_EQ(range.minCol, 1);
    EXPECT_EQ(range.maxRow, 1 + (200 - 27 - 20) / 20);
    EXPECT_EQ(range.maxCol, 3);
    EXPECT_EQ(rc.right, 190);
    EXPECT_EQ(rc.bottom, 200);
}

TEST_F(GridGeometry, ScrollRangesFollowTheRows)
{
    EXPECT_EQ(grid.scrollBars.vertRange, 30 * 20 - 1);
    EXPECT_EQ(grid.scrollBars.horzRange, 190 - 300);
    GridScrollState info;
    ASSERT_TRUE(grid.scrollBars.VertInfo(&info));
    EXPECT_EQ(info.nMax, 30 * 20 - 1);
    EXPECT_EQ(info.nPage, 200 - 27);
}

TEST_F(GridGeometry, HeaderRowHeightNeededForOneAndTwoLineTitles)
{
    AddColumnEntry(10049, std::make_unique<COstTableColProperty>(10049, -1, -1, -1, -1, -1, 8), "股票行情字段")
        ->title = "现价";
    AddColumnEntry(10130, std::make_unique<COstTableColProperty>(10130, -1, -1, 0x10000075, -1, -1, 8),
                   "股票扩展行情")->title = "大单";
    ColumnGrid g(2, 0, 1, 0);
    ASSERT_EQ(g.InsertColumn(10049), 0);
    g.sizes.colWidths[0] = 200;

    plat::Dc dc;
    plat::Rect line{0, 0, 200, 100};
    if (const plat::Font* font = g.GetGridFont(0)) dc.selectFont(*font);
    dc.drawText("现价", line, plat::DT_CALCRECT | plat::DT_WORDBREAK);
    const int h = line.height();
    ASSERT_GT(h, 0);
    plat::Dc measure;
    EXPECT_EQ(g.sizes.GetHeaderRowHeightNeeded(0, &measure), h + 4);

    ASSERT_EQ(g.InsertColumn(10130), 1);
    g.sizes.colWidths[1] = 200;
    EXPECT_EQ(g.sizes.GetHeaderRowHeightNeeded(0, &measure), 2 * h + 8);
    EXPECT_EQ(g.sizes.GetHeaderRowHeightNeeded(5, &measure), 0);
    EXPECT_EQ(g.sizes.GetHeaderRowHeightNeeded(0, nullptr), 0);
}

TEST_F(GridGeometry, ColumnWidthsFromCharacterCounts)
{
    auto font = gridtest::FontWithZeroWidth(7);
    ASSERT_NE(font, nullptr) << "no installed font has a 7-px zero";
    AddColumnEntry(10049, std::make_unique<COstTableColProperty>(10049, -1, -1, -1, -1, -1, 6), "股票行情字段")
        ->title = "现价";
    ColumnGrid g(2, 0, 1, 0);
    g.m_font = std::move(font);
    EXPECT_EQ(g.columnChars.WidthForId(10049), 42);
    EXPECT_EQ(g.columnChars.WidthForId(10999), 49);  // no entry: 7 characters
    ASSERT_EQ(g.InsertColumn(10049), 0);
    EXPECT_EQ(g.sizes.GetColumnWidth(0), 42);
}

TEST_F(GridGeometry, ADraggedWidthIsStoredInCharactersRoundedUp)
{
    auto font = gridtest::FontWithZeroWidth(7);
    ASSERT_NE(font, nullptr);
    AddColumnEntry(10049, std::make_unique<COstTableColProperty>(10049, -1, -1, -1, -1, -1, 6), "股票行情字段")
        ->title = "现价";
    ColumnGrid g(2, 0, 1, 0);
    g.m_font = std::move(font);
    ASSERT_EQ(g.InsertColumn(10049), 0);
    struct Case {
        int width;
        int chars;
    } cases[] = {{45, 7}, {42, 6}, {43, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_TRUE(g.sizes.SetColWidth(0, c.width));
        EXPECT_EQ(GetColumnProperty(10049)->width, c.chars);
        const std::string line =
            plat::profile::readString("股票行情字段", "10049", "", SettingPath("ColProperty.cfg"));
        EXPECT_EQ(line, "现价;117;38;" + std::to_string(GetColumnProperty(10049)->headerMask) + ";21;-1;" +
                            std::to_string(c.chars));
    }
    EXPECT_FALSE(g.sizes.SetColWidth(0, -1));
    EXPECT_FALSE(g.sizes.SetColWidth(3, 10));
}

TEST_F(GridGeometry, GridRectangleOfOneColumnSet)
{
    plat::Rect rc;
    grid.GetGridRect(&rc);
    EXPECT_EQ(rc.right, 300);
    grid.displayOptions.columnSets = 2;
    grid.GetGridRect(&rc);
    EXPECT_EQ(rc.right, 150);
    EXPECT_TRUE(grid.InvalidateGrid());
    grid.hostLink.paintInHost = true;  // no page view around it
    EXPECT_FALSE(grid.InvalidateGrid());
    EXPECT_FALSE(grid.InvalidateGridRect({0, 0, 5, 5}));
}

} // namespace

namespace {

// Two column sets of 150 px, 10 data rows a set, one 20-px header row.
class GridColumnSets : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        ASSERT_NE(grid.Create({0, 0, 300, 240}, &host, 2), 0u);
        grid.SetColumnCount(3);
        grid.SetFixedRowCount(1);
        grid.SetRowCount(21);
        grid.sizes.colWidths = {50, 50, 50};
        grid.displayOptions.columnSets = 2;
        grid.pageTable.pageRows = 10;
    }
    HostWindow host;
    ColumnGrid grid;
};

TEST_F(GridColumnSets, PointsInTheSecondSetCountOnByThePageRows)
{
    struct Case {
        int x, y;
        CCellID want;
    } cases[] = {
        {60, 30, {1, 1}},           // first set, as usual
        {150 + 60, 30, {11, 1}},    // second set: row + 10, column 1
        {150 + 10, 50, {12, 1}},
        {150 + 60, 5, {-1, -1}},    // the header of the second set
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(grid.geometry.GetCellFromPt(c.x, c.y), c.want);
    }
}

TEST_F(GridColumnSets, RowsOfLaterSetsAreShiftedRight)
{
    struct Case {
        int row;
        int left, top;
    } cases[] = {
        {3, 50, 60},          // first set
        {10, 50, 200},        // a multiple of the page rows stays in its set
        {13, 150 + 50, 60},   // row 3 of the second set
        {20, 150 + 50, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        plat::Rect rc;
        ASSERT_TRUE(grid.geometry.GetCellClientRect(c.row, 1, &rc));
        EXPECT_EQ(rc.left, c.left);
        EXPECT_EQ(rc.top, c.top);
    }
}

TEST_F(GridColumnSets, BodyRowsAreShownBySetHeight)
{
    // 20 + (row - 1 + 1) * 20 / 2 sets against a 240-px window.
    EXPECT_TRUE(grid.geometry.IsCellShown(20, 1));
    grid.moveWindow(0, 0, 300, 100);
    EXPECT_TRUE(grid.geometry.IsCellShown(8, 1));   // 20 + 160 / 2 = 100
    EXPECT_FALSE(grid.geometry.IsCellShown(9, 1));  // 20 + 180 / 2 = 110
}

} // namespace
