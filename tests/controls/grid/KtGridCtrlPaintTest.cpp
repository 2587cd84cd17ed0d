// The grid's paint, read back from the window's back buffer: backgrounds by line style, grid
// lines, column sets, and single cells redrawn without a paint cycle.
#include "tests/controls/grid/PaintTestSupport.h"

#include "common/settings/PushHighlight.h"

#include "platform/ui/App.h"

#include <string>
#include <vector>

namespace ktgridctrlpainttest_local {

using namespace gridtest;

constexpr plat::Color kMarked = 0x0000CC;
constexpr plat::Color kSortFill = 0x00AA00;
constexpr std::uint32_t kHighlighted = 0x20;

// 1 header row of 27 px, 30 body rows of 20 px, a 40-px fixed column and three 50-px columns
// in a 300 x 200 grid: the fixed-row height H is 27, body row 1 covers 27..46, row 2 47..66.
class GridPaint : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        Settings();
        ASSERT_NE(grid.Create({0, 0, 300, 200}, &host, 2), 0u);
        grid.SetRowCount(31);
        grid.SetFixedRowCount(1);
        for (std::uint16_t id = 10101; id <= 10104; ++id) AddColumn(grid, id, 0);
        grid.SetFixedColumnCount(1);
        for (auto& c : grid.m_columns) c->text.clear();
        grid.sizes.colWidths = {40, 50, 50, 50};
        grid.sizes.SetRowHeights(20);
        ASSERT_TRUE(grid.sizes.SetRowHeight(0, 27));
        LineStyle(kGridLineNone);
    }
    void LineStyle(std::uint32_t style)
    {
        grid.ClearFlags(kGridLineStyleMask);
        grid.SetFlags(style, false);
    }
    plat::Color At(int x, int y) { return BackBufferPixel(grid, x, y); }
    void MarkRow(int row, std::uint32_t state)
    {
        for (int col = 0; col < grid.GetColumnCount(); ++col) grid.SetItemState(row, col, state);
    }
    plat::Color Back() { return Colour("背景").crColor; }
    plat::Color HorzLine() { return Colour("报表横线").crColor; }
    plat::Color VertLine() { return Colour("报表竖线").crColor; }

    HostWindow host{plat::WS_OVERLAPPED | plat::WS_VISIBLE, 0, {0, 0, 400, 300}};
    PaintedGrid grid;
};

TEST_F(GridPaint, WithoutLinesEvenRowsTakeTheIntervalColour)
{
    ColourOverride interval("背景间隔", 0x3B3936);
    PaintNow(grid);
    EXPECT_EQ(At(45, 30), Back());        // row 1
    EXPECT_EQ(At(45, 50), 0x3B3936u);     // row 2
    EXPECT_EQ(At(45, 70), Back());        // row 3
    // No top border, but the line under the title rows.
    EXPECT_EQ(At(45, 0), Back());
    EXPECT_EQ(At(45, 26), HorzLine());
}

TEST_F(GridPaint, WithLinesEveryRowTakesTheBackground)
{
    for (std::uint32_t style : {kGridLineHorz, kGridLineVert, kGridLineBoth}) {
        SCOPED_TRACE(style);
        LineStyle(style);
        PaintNow(grid);
        EXPECT_EQ(At(45, 50), Back());
        EXPECT_EQ(At(45, 0), HorzLine()) << "the top border";
    }
}

TEST_F(GridPaint, HorizontalLinesRunOnDottedToTheRightEdge)
{
    LineStyle(kGridLineHorz);
    PaintNow(grid);
    EXPECT_EQ(At(45, 46), HorzLine());   // under row 1, inside the columns
    EXPECT_EQ(At(185, 46), HorzLine());
    int line = 0, gaps = 0;
    for (int x = 192; x < 300; ++x) (At(x, 46) == HorzLine() ? line : gaps)++;
    EXPECT_GT(line, 20);
    EXPECT_GT(gaps, 20) << "dotted past the last column";
}

TEST_F(GridPaint, LinePensTakeTheirWidthFromTheEntries)
{
    LineStyle(kGridLineHorz);
    // Under the last visible row (8, bottom 186): no later row is laid over its line.
    auto thickness = [&] {
        PaintNow(grid);
        int n = 0;
        for (int y = 181; y < 192; ++y) n += At(150, y) == HorzLine();
        return n;
    };
    EXPECT_EQ(thickness(), 1);
    ColorProperty& entry = Colour("报表横线");
    const int oldWidth = entry.nPenWidth;
    entry.nPenWidth = 3;
    EXPECT_EQ(thickness(), 3);
    entry.nPenWidth = oldWidth;
}

TEST_F(GridPaint, VerticalLinesRunAtTheColumnsRightEdges)
{
    LineStyle(kGridLineVert);
    PaintNow(grid);
    // Column 1 covers 40..89: its right edge is x = 89, from the grid's top down the body.
    for (int y : {5, 30, 150}) EXPECT_EQ(At(89, y), VertLine()) << y;
    EXPECT_NE(At(70, 30), VertLine());
}

// A title takes the click where it is drawn: the painted column edges are the hit test's,
// with unequal widths, and the sort fill lands on the title that was hit.
TEST_F(GridPaint, TheTitleHitIsTheDrawnColumn)
{
    ColourOverride sort("报表升序加亮", kSortFill);
    LineStyle(kGridLineVert);
    grid.sizes.colWidths = {72, 44, 88, 61};
    grid.SetFlags(kGridHeaderSort, false);
    grid.sorting.ascending = true;
    PaintNow(grid);
    std::vector<int> edges;
    for (int x = 1; x < 300; ++x)  // x = 0 holds the grid's left line
        if (At(x, 150) == VertLine()) edges.push_back(x);
    ASSERT_EQ(edges, (std::vector<int>{71, 115, 203, 264}));
    int left = 0;
    for (int col = 0; col < 4; ++col) {
        EXPECT_EQ(grid.geometry.GetCellFromPt(left + 1, 5, true).col, col) << left;
        EXPECT_EQ(grid.geometry.GetCellFromPt(edges[col], 5, true).col, col) << edges[col];
        left = edges[col] + 1;
    }
    for (int col = 1; col < 4; ++col) {
        const int x = (edges[col - 1] + edges[col]) / 2;
        grid.sorting.column = grid.geometry.GetCellFromPt(x, 5, true).col;
        PaintNow(grid);
        EXPECT_EQ(At(x, 3), kSortFill) << x;
        EXPECT_NE(At(edges[col - 1] - 3, 3), kSortFill) << x;
    }
}

TEST_F(GridPaint, APrintingDcIsDrawnIntoDirectly)
{
    ColourOverride back("背景", 0x224466);
    QImage page(300, 200, QImage::Format_RGB32);
    page.fill(Qt::white);
    plat::Dc dc(page);
    dc.setPrinting(true);
    grid.OnDraw(dc);
    EXPECT_EQ(ImagePixel(page, 250, 150), 0x224466u);
}

// The table draws straight onto the surface it is given: what a caller set on it before (a
// font, colours, modes, a text alignment, a pen) changes nothing of the picture, and the caller
// has its settings and clip back afterwards.
TEST_F(GridPaint, ACallersDrawingStateNeitherShowsNorIsLost)
{
    LineStyle(kGridLineBoth);
    for (int row = 1; row <= 8; ++row)
        for (int col = 0; col < 4; ++col) grid.SetItemText(row, col, std::to_string(row * 10 + col) + ".5", 0);
    auto draw = [&](bool dressed, plat::Dc* keep) {
        QImage page(300, 200, QImage::Format_RGB32);
        page.fill(Qt::white);
        plat::Dc own(page);
        plat::Dc& dc = keep ? *keep : own;
        if (dressed) {
            plat::LogFont big;
            big.height = 30;
            big.weight = plat::FW_BOLD;
            big.faceName = "Arial";
            dc.selectFont(plat::Font(big));
            dc.setTextColor(0x00FF00);
            dc.setBkColor(0xFF00FF);
            dc.setBkMode(plat::OPAQUE);
            dc.setTextAlign(plat::TA_RIGHT | plat::TA_BOTTOM);
            dc.selectPen(plat::Pen(plat::PS_SOLID, 5, 0x0000FF));
        }
        grid.OnDraw(dc);
        return keep ? QImage() : page;
    };
    const QImage fresh = draw(false, nullptr);
    EXPECT_TRUE(draw(true, nullptr) == fresh) << "the caller's settings showed in the table";

    // The caller's clip reaches past the table, so the part drawn is narrower than it.
    QImage page(400, 300, QImage::Format_RGB32);
    plat::Dc dc(page);
    dc.intersectClipRect(plat::Rect{0, 0, 350, 250});
    draw(true, &dc);
    EXPECT_EQ(dc.bkMode(), plat::OPAQUE);
    EXPECT_EQ(dc.textColor(), 0x00FF00u);
    EXPECT_EQ(dc.bkColor(), 0xFF00FFu);
    EXPECT_EQ(dc.textAlign(), unsigned(plat::TA_RIGHT | plat::TA_BOTTOM));
    EXPECT_EQ(dc.font().logFont().height, 30);
    EXPECT_EQ(dc.pen().width(), 5);
    plat::Rect clip;
    dc.getClipBox(clip);
    EXPECT_EQ(clip, (plat::Rect{0, 0, 350, 250}));
}

// A cell changed alone is drawn alone, and looks as the whole table painted anew draws it.
TEST_F(GridPaint, AChangedCellRepaintsOnlyItsPlaceAndMatchesAWholePaint)
{
    LineStyle(kGridLineBoth);
    for (int row = 1; row <= 8; ++row)
        for (int col = 0; col < 4; ++col) grid.SetItemText(row, col, std::to_string(row * 10 + col) + ".5", 0);
    PaintNow(grid);
    auto backBuffer = [&] {
        std::vector<plat::Color> pixels;
        auto dc = grid.getDc();
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x) pixels.push_back(dc ? dc->dc().getPixel(x, y) : plat::kNoColor);
        return pixels;
    };
    // A mark far from the cell (row 7, last column): a paint of the cell alone leaves it.
    if (auto dc = grid.getDc()) dc->dc().setPixel(170, 150, 0x123456);
    const int paints = grid.paints;
    ASSERT_TRUE(grid.SetItemText(2, 2, "1234.56", 0));
    grid.invalidateRect(plat::Rect{90, 47, 140, 67});  // row 2, column 2, as a push marks it
    const int cells = grid.cellsDrawn;
    grid.updateWindow();
    ASSERT_EQ(grid.paints, paints + 1);
    // The cell and, within the margin for ink past an edge, its neighbours; not the 9 rows by 4.
    EXPECT_LE(grid.cellsDrawn - cells, 9) << "cells drawn";
    EXPECT_EQ(At(170, 150), 0x123456u) << "the rest of the table was drawn again";
    const std::vector<plat::Color> partial = backBuffer();
    PaintNow(grid);
    const std::vector<plat::Color> whole = backBuffer();
    int differing = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) differing += partial[i] != whole[i] && i != 150 * 300 + 170;
    EXPECT_EQ(differing, 0);
}

// The end of the pushes' flashes repaints the flashed cells with their rows' fixed cells, and
// they look as a whole paint of the table without flashes draws them.
TEST_F(GridPaint, EndingTheFlashesRepaintsOnlyTheFlashedCells)
{
    for (int row = 1; row <= 8; ++row)
        for (int col = 0; col < 4; ++col) grid.SetItemText(row, col, std::to_string(row * 10 + col) + ".5", 0);
    PushHighlight record;
    *record.flash = 0x402010;
    ASSERT_TRUE(grid.SetItemText(2, 2, "1234.56", kGridRedrawNow, &record));
    ASSERT_TRUE(grid.SetItemText(5, 3, "-7.25", kGridRedrawNow, &record));
    PaintNow(grid);
    ASSERT_EQ(grid.pushFlashes.Count(), 2);
    auto backBuffer = [&] {
        std::vector<plat::Color> pixels;
        auto dc = grid.getDc();
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x) pixels.push_back(dc ? dc->dc().getPixel(x, y) : plat::kNoColor);
        return pixels;
    };
    if (auto dc = grid.getDc()) dc->dc().setPixel(170, 170, 0x123456);  // row 8, far from both
    const int cells = grid.cellsDrawn;
    grid.pushFlashes.End();
    EXPECT_EQ(grid.pushFlashes.Count(), 0);
    grid.updateWindow();
    // Two cells and a fixed cell each, with the neighbours their ink margin reaches (a
    // neighbour of two parts of the paint twice): fewer than the 8 rows by 4 of a whole paint.
    EXPECT_GT(grid.cellsDrawn - cells, 0);
    EXPECT_LT(grid.cellsDrawn - cells, 32) << "cells drawn";
    EXPECT_EQ(At(170, 170), 0x123456u) << "the rest of the table was drawn again";
    const std::vector<plat::Color> partial = backBuffer();
    PaintNow(grid);
    const std::vector<plat::Color> whole = backBuffer();
    int differing = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) differing += partial[i] != whole[i] && i != 170 * 300 + 170;
    EXPECT_EQ(differing, 0);
}

// A push leaves the row's fixed cells (code, name) alone while they show what they showed, and
// repaints one whose text changed since it was painted.
TEST_F(GridPaint, APushRepaintsTheRowsFixedCellOnlyWhenItChanged)
{
    for (int row = 1; row <= 8; ++row)
        for (int col = 0; col < 4; ++col) grid.SetItemText(row, col, std::to_string(row * 10 + col) + ".5", 0);
    PaintNow(grid);
    PushHighlight record;
    *record.flash = 0x402010;
    const auto mark = [&] {
        if (auto dc = grid.getDc()) dc->dc().setPixel(2, 60, 0x123456);  // row 2's fixed cell
    };
    mark();
    ASSERT_TRUE(grid.SetItemText(2, 2, "1234.56", kGridRedrawNow, &record));
    grid.updateWindow();
    EXPECT_EQ(At(2, 60), 0x123456u) << "the unchanged fixed cell was painted again";
    grid.pushFlashes.End();
    grid.updateWindow();
    EXPECT_EQ(At(2, 60), 0x123456u) << "the end of the flash painted the unchanged fixed cell";

    ASSERT_TRUE(grid.SetItemText(2, 0, "600000", 0));
    ASSERT_TRUE(grid.SetItemText(2, 2, "1234.57", kGridRedrawNow, &record));
    grid.updateWindow();
    EXPECT_NE(At(2, 60), 0x123456u) << "the changed fixed cell was not painted";
    mark();
    grid.pushFlashes.End();
    grid.updateWindow();
    EXPECT_EQ(At(2, 60), 0x123456u) << "painted once, the fixed cell is unchanged at the flash's end";
}

TEST_F(GridPaint, DeselectingWithTheKeepBitOnlyEndsTheHighlight)
{
    grid.DrawRowRange(nullptr, 1, 1, true, 0);
    grid.DrawRowRange(nullptr, 1, 1, false, 0x8);
    EXPECT_EQ(grid.GetCellStateWord(1, 1), kCellSelected);
    EXPECT_EQ(grid.selection.cells.size(), 4u);
}

TEST_F(GridPaint, AChangedColourEntryShowsAtTheNextRepaint)
{
    PaintNow(grid);
    EXPECT_EQ(At(45, 30), Back());
    ColourOverride back("背景", 0x224466);
    PaintNow(grid);
    EXPECT_EQ(At(45, 30), 0x224466u);
    EXPECT_EQ(At(350 - 60, 190), 0x224466u) << "the grid's empty area too";
}

TEST_F(GridPaint, ColumnSetsRepeatTheTitlesAndContinueTheRows)
{
    ColourOverride sort("报表升序加亮", kSortFill);
    ColourOverride lit("加亮背景颜色", kMarked);
    grid.displayOptions.columnSets = 3;
    grid.SetFlags(kGridHeaderSort, false);
    grid.sorting.column = 1;
    grid.sorting.ascending = true;
    // Seven rows fit under the titles (r0 = 1, r1 = 8): set 1 begins with row 9, set 2 with 17.
    ASSERT_EQ(grid.GetVisibleNonFixedCellRange().maxRow, 8);
    MarkRow(9, kHighlighted);
    PaintNow(grid);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(At(s * 100 + 45, 3), kSortFill) << "title of set " << s;
    EXPECT_EQ(At(145, 30), kMarked);
    EXPECT_NE(At(45, 30), kMarked);
    EXPECT_NE(At(245, 30), kMarked);
    // Separators 2 px left of sets 1 and 2, from the titles down past the grid bottom.
    for (int x : {98, 198}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(At(x, 30), VertLine());
        EXPECT_EQ(At(x, 199), VertLine());
        EXPECT_NE(At(x, 20), VertLine());
    }
}

TEST_F(GridPaint, RedrawCellDrawsNothingWhilePaintingIsOff)
{
    ColourOverride lit("加亮背景颜色", kMarked);
    PaintNow(grid);
    grid.SetItemState(1, 1, kHighlighted);
    grid.ClearFlags(kGridDrawing);
    EXPECT_FALSE(grid.RedrawCell(1, 1));
    EXPECT_EQ(At(45, 30), Back());
    grid.SetFlags(kGridDrawing, false);
    EXPECT_TRUE(grid.RedrawCell(1, 1));
    EXPECT_EQ(At(45, 30), kMarked);
}

TEST_F(GridPaint, FixedCellsOfAFixedLayoutGridAreOnlyInvalidated)
{
    ColourOverride lit("加亮背景颜色", kMarked);
    PaintNow(grid);
    grid.fixedLayout = true;
    grid.SetItemState(1, 0, kCellSelected);
    const int paints = grid.paints;
    EXPECT_FALSE(grid.RedrawCell(1, 0));
    EXPECT_EQ(At(5, 30), Back());
    grid.updateWindow();
    EXPECT_EQ(grid.paints, paints + 1) << "the cell was invalidated";
}

TEST_F(GridPaint, AnImmediateTextUpdateRedrawsTheCellAndItsRowsFixedCellsWithoutAPaint)
{
    ColourOverride lit("加亮背景颜色", kMarked);
    PaintNow(grid);
    grid.SetItemState(2, 1, kHighlighted);
    grid.SetItemState(2, 0, kCellSelected);
    const int paints = grid.paints;
    ASSERT_TRUE(grid.SetItemText(2, 1, "9.99", 4));
    EXPECT_EQ(At(45, 50), kMarked);
    EXPECT_EQ(At(5, 50), kMarked);
    EXPECT_EQ(At(95, 50), Colour("背景间隔").crColor) << "other cells stay";
    plat::App::processEvents(20);
    EXPECT_EQ(grid.paints, paints);
}

TEST_F(GridPaint, InColumnSetModeARedrawOnlyInvalidates)
{
    grid.displayOptions.columnSets = 2;
    PaintNow(grid);
    const int paints = grid.paints;
    EXPECT_TRUE(grid.RedrawCell(1, 1));
    grid.updateWindow();
    EXPECT_EQ(grid.paints, paints + 1);
}

TEST_F(GridPaint, DrawRowRangeOutsideTheBodyChangesNothing)
{
    ColourOverride lit("加亮背景颜色", kMarked);
    PaintNow(grid);
    grid.DrawRowRange(nullptr, 0, 2, true, 0);
    grid.DrawRowRange(nullptr, 1, grid.GetRowCount(), true, 0);
    EXPECT_TRUE(grid.selection.cells.empty());
    EXPECT_EQ(grid.GetCellStateWord(1, 1), 0u);
    EXPECT_EQ(At(45, 30), Back());

    grid.DrawRowRange(nullptr, 1, 2, true, 0);
    EXPECT_EQ(grid.selection.cells.size(), 8u);
    EXPECT_EQ(grid.GetCellStateWord(2, 3), kCellSelected | kHighlighted);
    EXPECT_EQ(At(45, 30), kMarked);
    EXPECT_EQ(At(145, 50), kMarked);

    grid.DrawRowRange(nullptr, 1, 2, false, 0);
    EXPECT_TRUE(grid.selection.cells.empty());
    EXPECT_EQ(At(45, 30), Back());
}

}  // namespace ktgridctrlpainttest_local
using namespace ktgridctrlpainttest_local;
