// Counts, rows, columns and cells: the row release batch and the operations table.
#include "tests/controls/grid/GridTestSupport.h"

#include "controls/grid/GridFlags.h"
#include "platform/ui/Messages.h"

namespace {

using gridtest::ColumnGrid;
using gridtest::GridFixture;
using gridtest::HostWindow;

// Cells that count how many of them are alive.
struct CountingCell : CGridCell {
    explicit CountingCell(int* alive) : m_alive(alive) { ++*m_alive; }
    ~CountingCell() override { --*m_alive; }
    int* m_alive;
};

class CountingGrid : public CKtGridCtrl {
public:
    std::unique_ptr<CGridCell> CreateCell(int, int) override { return std::make_unique<CountingCell>(&alive); }
    bool ReleaseTimerRunning() const { return m_RowsToRelease.timer != 0; }
    int HeldRows() const { return m_RowsToRelease.GetCount(); }
    int alive = 0;
};

class GridRows : public GridFixture {};

TEST_F(GridRows, ShrinkingKeepsTheCutRowsUntilTheReleaseTimerFires)
{
    HostWindow host;
    CountingGrid grid;
    ASSERT_NE(grid.Create({0, 0, 200, 200}, &host, 1), 0u);
    grid.SetRowCount(100);
    grid.SetColumnCount(3);  // every row gets counting cells
    ASSERT_EQ(grid.alive, 300);
    grid.SetItemText(50, 1, "old");

    grid.SetRowCount(10);
    EXPECT_EQ(grid.GetRowCount(), 10);
    EXPECT_EQ(grid.alive, 300);  // nothing deleted yet
    EXPECT_TRUE(grid.ReleaseTimerRunning());

    grid.SetRowCount(100);
    EXPECT_EQ(grid.GetRowCount(), 100);
    for (int row = 10; row < 100; ++row) {
        ASSERT_NE(grid.GetCell(row, 1), nullptr);
        EXPECT_EQ(grid.GetItemText(row, 1), "");
    }
    EXPECT_EQ(grid.alive, 300);  // the 90 fresh rows hold plain cells

    // The timer fires after 2 seconds on the UI thread and deletes the batch.
    EXPECT_TRUE(uitest::waitFor([&] { return grid.alive == 30; }, 4000));
    EXPECT_FALSE(grid.ReleaseTimerRunning());
    EXPECT_EQ(grid.HeldRows(), 0);
}

TEST_F(GridRows, TheSameCountStartsNoTimer)
{
    HostWindow host;
    CountingGrid grid;
    ASSERT_NE(grid.Create({0, 0, 200, 200}, &host, 1), 0u);
    grid.SetRowCount(20);
    EXPECT_FALSE(grid.ReleaseTimerRunning());
    grid.SetRowCount(20);
    EXPECT_FALSE(grid.ReleaseTimerRunning());
    EXPECT_EQ(grid.HeldRows(), 0);
}

TEST_F(GridRows, ASecondShrinkDeletesTheFirstBatchAtOnce)
{
    HostWindow host;
    CountingGrid grid;
    ASSERT_NE(grid.Create({0, 0, 200, 200}, &host, 1), 0u);
    grid.SetRowCount(100);
    grid.SetColumnCount(2);
    grid.SetRowCount(50);  // 50 rows of counting cells held
    EXPECT_EQ(grid.alive, 200);
    grid.SetRowCount(40);  // the first batch goes, rows 40..49 are held
    EXPECT_EQ(grid.alive, 100);
    EXPECT_EQ(grid.HeldRows(), 10);
    grid.send(plat::WM_TIMER, kRowReleaseTimer, 0);
    EXPECT_EQ(grid.alive, 80);
    EXPECT_FALSE(grid.ReleaseTimerRunning());
}

TEST_F(GridRows, ShrinkingLowersFixedCountsAndClearsAFocusBeyond)
{
    CKtGridCtrl grid(10, 5, 3, 2);
    grid.SetFocusCell(8, 4);
    grid.SetRowCount(2);
    EXPECT_EQ(grid.GetFixedRowCount(), 2);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(-1, -1));
    grid.SetFocusCell(1, 3);
    grid.SetColumnCount(1);
    EXPECT_EQ(grid.GetFixedColumnCount(), 1);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(-1, -1));
}

class GridOperations : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        grid.SetRowCount(4);
        grid.SetFixedRowCount(1);
        ASSERT_EQ(grid.InsertColumn(10047), 0);
        ASSERT_EQ(grid.InsertColumn(10049), 1);
        ASSERT_EQ(grid.InsertColumn(10050), 2);
        grid.SetFixedColumnCount(1);
    }
    ColumnGrid grid;
};

TEST_F(GridOperations, InsertColumnRefusesAShownIdAndAnIndexAtTheEnd)
{
    EXPECT_EQ(grid.InsertColumn(10049), -2);
    EXPECT_EQ(grid.GetColumnCount(), 3);
    EXPECT_EQ(grid.InsertColumn(10051, grid.GetColumnCount()), -1);
    EXPECT_EQ(grid.GetColumnCount(), 3);
    EXPECT_EQ(grid.InsertColumn(10051, 1), 1);
    EXPECT_EQ(grid.GetColumnCount(), 4);
    EXPECT_EQ(grid.GetColumnRecord(1)->columnId, 10051);
    EXPECT_EQ(grid.GetColumnRecord(2)->columnId, 10049);
}

TEST_F(GridOperations, DeleteColumnOfAFixedColumnLowersTheFixedCount)
{
    EXPECT_TRUE(grid.DeleteColumn(0));
    EXPECT_EQ(grid.GetColumnCount(), 2);
    EXPECT_EQ(grid.GetFixedColumnCount(), 0);
    EXPECT_EQ(grid.GetColumnRecord(0)->columnId, 10049);
    EXPECT_TRUE(grid.DeleteColumn(1));
    EXPECT_EQ(grid.GetFixedColumnCount(), 0);
    EXPECT_FALSE(grid.DeleteColumn(5));
}

TEST_F(GridOperations, DeleteRowLeavesNoFocusCell)
{
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        grid.SetFocusCell(2, 1);
        EXPECT_TRUE(grid.DeleteRow(row));
        EXPECT_EQ(grid.GetFocusCell(), CCellID(-1, -1));
    }
    EXPECT_EQ(grid.GetRowCount(), 2);
    EXPECT_FALSE(grid.DeleteRow(2));
    EXPECT_TRUE(grid.DeleteRow(0));  // a fixed row
    EXPECT_EQ(grid.GetFixedRowCount(), 0);
}

TEST_F(GridOperations, RowHeightsRefuseZeroAndBadRanges)
{
    EXPECT_FALSE(grid.sizes.SetRowHeight(1, 0));
    EXPECT_FALSE(grid.sizes.SetRowHeight(1, -3));
    EXPECT_FALSE(grid.sizes.SetRowHeight(9, 10));
    EXPECT_TRUE(grid.sizes.SetRowHeight(1, 33));
    EXPECT_EQ(grid.sizes.GetRowHeight(1), 33);
    EXPECT_EQ(grid.sizes.GetRowHeight(9), 0);
    EXPECT_EQ(grid.sizes.GetColumnWidth(9), -1);
    EXPECT_FALSE(grid.sizes.SetRowHeights(10, 2, 2));
    EXPECT_FALSE(grid.sizes.SetRowHeights(10, 0, 5));
    EXPECT_TRUE(grid.sizes.SetRowHeights(10));
    EXPECT_EQ(grid.sizes.GetVirtualHeight(), 40);
}

TEST_F(GridOperations, StretchColumnsSharesTheSparePixels)
{
    struct Case {
        int gridWidth;
        std::vector<int> want;
    } cases[] = {
        {2 + 150 - 7, {47, 48, 48}},  // -7 over 3: narrower by 3, 2 and 2
        {2 + 150 + 7, {53, 52, 52}},
        {2 + 150, {50, 50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gridWidth);
        HostWindow host;
        ColumnGrid g;
        ASSERT_NE(g.Create({0, 0, c.gridWidth, 100}, &host, 4), 0u);
        g.SetColumnCount(3);
        for (int col = 0; col < 3; ++col) g.sizes.colWidths[col] = 50;
        g.sizes.StretchColumns();
        EXPECT_EQ(g.sizes.GetColumnWidth(0), c.want[0]);
        EXPECT_EQ(g.sizes.GetColumnWidth(1), c.want[1]);
        EXPECT_EQ(g.sizes.GetColumnWidth(2), c.want[2]);
    }
}

TEST_F(GridOperations, ResetCellStatesKeepsFixedCellsAndDataWords)
{
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col) {
            if (row == 0) continue;  // the header cells hold the column records
            grid.SetItemText(row, col, "t");
            grid.SetItemState(row, col, kCellSelected);
            grid.SetCellData(row, col, 100 + row * 10 + col);
        }
    const std::uintptr_t header = grid.GetItemData(0, 1);
    grid.ResetCellStates();
    EXPECT_EQ(grid.GetItemData(0, 1), header);
    for (int row = 1; row < 4; ++row) {
        EXPECT_EQ(grid.GetItemText(row, 0), "t");  // fixed column
        EXPECT_EQ(grid.GetCellStateWord(row, 0), kCellSelected);
        for (int col = 1; col < 3; ++col) {
            EXPECT_EQ(grid.GetItemText(row, col), "");
            EXPECT_EQ(grid.GetCellStateWord(row, col), 0u);
            EXPECT_EQ(grid.GetItemData(row, col), static_cast<std::uintptr_t>(100 + row * 10 + col));
        }
    }
}

TEST_F(GridOperations, CellsOutsideTheGridGiveNeutralValues)
{
    EXPECT_EQ(grid.GetCell(-1, 0), nullptr);
    EXPECT_EQ(grid.GetCell(0, 3), nullptr);
    EXPECT_EQ(grid.GetItemText(9, 9), "");
    EXPECT_EQ(grid.GetDisplayText(9, 9), "");
    EXPECT_EQ(grid.GetItemData(9, 9), 0u);
    EXPECT_EQ(grid.GetItemState(9, 9), nullptr);
    EXPECT_EQ(grid.GetCellStateWord(9, 9), 0u);
    EXPECT_FALSE(grid.SetItemText(9, 0, "x"));
    EXPECT_FALSE(grid.SetItem(nullptr));
}

TEST_F(GridOperations, HeaderTextsComeFromTheColumnRecords)
{
    AddColumnEntry(10060, std::make_unique<COstTableColProperty>(10060, -1, -1, -1, -1, -1, 8), "股票行情字段")
        ->title = "涨幅";
    ASSERT_EQ(grid.InsertColumn(10060), 3);
    EXPECT_EQ(grid.GetDisplayText(0, 3), "涨幅");
    EXPECT_EQ(grid.GetDisplayText(0, 1), "无");  // no dictionary entry
    EXPECT_EQ(grid.GetCellFormat(0, 3), 21);      // the header format the first record fixed
    EXPECT_EQ(grid.GetCellFormat(2, 3), 0x26);
    EXPECT_TRUE(grid.SetCellFormat(2, 3, 0x25));
    EXPECT_EQ(GetColumnProperty(10060)->cellFormat, 0x25);

    grid.m_mapColTitles[10060] = "今日涨幅";
    GridItemInfo item;
    item.row = 0;
    item.col = 3;
    std::int32_t mask = kGridMaskText | kGridMaskFormat | kGridMaskTextColor;
    item.mask = &mask;
    ASSERT_TRUE(grid.GetItem(&item, grid.GetColumnRecord(3), nullptr));
    EXPECT_EQ(item.text, "今日涨幅");
    EXPECT_EQ(item.GetFormat(), 21);
    EXPECT_NE(item.textColor, nullptr);
}

TEST_F(GridOperations, RowsAddedAndHeadingColumnsInserted)
{
    EXPECT_EQ(grid.AddRowAt("new", 2), 2);
    EXPECT_EQ(grid.GetRowCount(), 5);
    EXPECT_EQ(grid.GetItemText(2, 0), "new");
    EXPECT_EQ(grid.AddRowAt("x", 5), -1);
    EXPECT_EQ(grid.AddRowAt("last"), 5);

    CKtGridCtrl plain(3, 2, 1, 0);
    plain.SetFocusCell(1, 1);
    EXPECT_EQ(plain.InsertHeadingColumn("代码", 0x25, 0), 0);
    EXPECT_EQ(plain.GetColumnCount(), 3);
    EXPECT_EQ(plain.GetItemText(0, 0), "代码");
    EXPECT_GT(plain.sizes.GetColumnWidth(0), 2);
    EXPECT_EQ(plain.GetFocusCell(), CCellID(-1, -1));  // cleared first
}

TEST_F(GridOperations, ClearGridEmptiesEverything)
{
    grid.ClearGrid(false);
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(grid.GetColumnCount(), 0);
    EXPECT_EQ(grid.GetFixedRowCount(), 0);
    EXPECT_EQ(grid.GetFixedColumnCount(), 0);
    EXPECT_EQ(grid.GetCell(0, 0), nullptr);
}

} // namespace

namespace {

class GridCells : public gridtest::GridFixture {};

TEST_F(GridCells, ItemDescriptionsSetAndReadCells)
{
    CKtGridCtrl grid(3, 3, 1, 1);
    GridItemInfo in;
    in.row = 1;
    in.col = 2;
    std::int32_t mask = kGridMaskText | kGridMaskParam;
    in.mask = &mask;
    in.text = "12.30";
    in.param = 77;
    in.state = kCellSelected;  // not in the mask
    ASSERT_TRUE(grid.SetItem(&in));
    EXPECT_EQ(grid.GetItemText(1, 2), "12.30");
    EXPECT_EQ(grid.GetItemData(1, 2), 77u);
    EXPECT_EQ(grid.GetCellStateWord(1, 2), 0u);

    GridItemInfo out;
    out.row = 1;
    out.col = 2;
    std::int32_t all = kGridMaskText | kGridMaskParam | kGridMaskState | kGridMaskFormat;
    out.mask = &all;
    std::int32_t format = 0;
    out.format = &format;
    ASSERT_TRUE(grid.GetItemInfo(&out));
    EXPECT_EQ(out.text, "12.30");
    EXPECT_EQ(out.param, 77u);
    EXPECT_EQ(format, 0x26);  // no column record: the shared default

    out.row = 5;
    EXPECT_FALSE(grid.GetItemInfo(&out));
    in.col = 3;
    EXPECT_FALSE(grid.SetItem(&in));
}

TEST_F(GridCells, CreateCellForColumnTakesTheMaskedFields)
{
    CKtGridCtrl grid;
    GridItemInfo item;
    item.text = "a";
    item.param = 5;
    item.state = kCellReadOnly;
    auto cell = grid.CreateCellForColumn(0, 0, &item);  // default mask 0x75: text, data, no state
    EXPECT_EQ(cell->text, "a");
    EXPECT_EQ(cell->data, 5u);
    EXPECT_EQ(cell->state, 0u);
}

TEST_F(GridCells, CopyColumnCopiesWidthAndCells)
{
    CKtGridCtrl grid(3, 2, 1, 0);
    grid.sizes.colWidths = {30, 60};
    grid.SetItemText(1, 1, "x");
    grid.SetCellData(1, 1, 9);
    EXPECT_EQ(grid.CopyColumn(1, 0), 0);
    EXPECT_EQ(grid.GetColumnCount(), 3);
    EXPECT_EQ(grid.sizes.GetColumnWidth(0), 60);
    EXPECT_EQ(grid.GetItemText(1, 0), "x");
    EXPECT_EQ(grid.GetItemData(1, 0), 9u);
    EXPECT_EQ(grid.GetItemText(1, 2), "x");  // the source moved one to the right
    EXPECT_EQ(grid.CopyColumn(0, 3), -1);
}

TEST_F(GridCells, SwappedCellsStayOwnedByTheGrid)
{
    CKtGridCtrl grid(2, 2, 0, 0);
    grid.SetItemText(0, 0, "a");
    grid.SetItemText(1, 1, "b");
    auto a = grid.TakeCell(0, 0);
    auto b = grid.TakeCell(1, 1);
    EXPECT_EQ(grid.GetCell(0, 0), nullptr);
    EXPECT_EQ(grid.GetItemText(0, 0), "");  // an empty place reads as no cell
    EXPECT_TRUE(grid.SetCell(0, 0, std::move(b)));
    EXPECT_TRUE(grid.SetCell(1, 1, std::move(a)));
    EXPECT_EQ(grid.GetItemText(0, 0), "b");
    EXPECT_EQ(grid.GetItemText(1, 1), "a");
    EXPECT_FALSE(grid.SetCell(2, 0, std::make_unique<CGridCell>()));
}

} // namespace

namespace {

class GridRelayout : public gridtest::GridFixture {};

TEST_F(GridRelayout, SizeChangesAndTheSelfTimerStretchColumnsWhenAsked)
{
    gridtest::HostWindow host;
    CKtGridCtrl grid;
    ASSERT_NE(grid.Create({0, 0, 152, 100}, &host, 1), 0u);
    grid.SetColumnCount(3);
    grid.sizes.colWidths = {50, 50, 50};
    grid.moveWindow(0, 0, 158, 100);
    EXPECT_EQ(grid.sizes.GetColumnWidth(0), 50);  // not asked to stretch

    grid.SetFlags(kGridStretch, false);
    grid.moveWindow(0, 0, 164, 100);
    // The client area, which the window's disabled bars narrow.
    const int client = grid.clientRect().width();
    EXPECT_EQ(grid.sizes.GetVirtualWidth(), client - 2);

    grid.sizes.colWidths = {50, 50, 50};
    grid.send(plat::WM_TIMER, 4112, 0);  // the row-release timer does not lay out
    EXPECT_EQ(grid.sizes.GetVirtualWidth(), 150);
    grid.send(plat::WM_TIMER, grid.timerIds.Self(), 0);
    EXPECT_EQ(grid.sizes.GetVirtualWidth(), client - 2);
}

} // namespace
