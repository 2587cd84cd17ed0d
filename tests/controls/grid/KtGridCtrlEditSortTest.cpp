// Pasting into and copying from the grid, header clicks that sort, the text comparison and
// the sort-key record of derived grids.
#include "tests/controls/grid/InteractionTestSupport.h"

#include "common/instruments/FinanceData.h"
#include "platform/paint/Clipboard.h"

namespace ktgridctrleditsorttest_local {

using namespace gridtest;

constexpr std::int32_t kNumeric = 0x20000;
constexpr std::int32_t kAbsolute = 0x800000;

class GridEditSort : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        ASSERT_NE(grid.Create({0, 0, 360, 250}, &host, 5), 0u);
        FillGrid(grid, 6);
        grid.SetFlags(kGridEditable, false);
    }
    void TearDown() override
    {
        FreeFinanceMap(true);
        GridFixture::TearDown();
    }
    RecordingHost host;
    InstrumentGrid grid;
};

TEST_F(GridEditSort, PasteFillsCellsLineByLine)
{
    EXPECT_TRUE(grid.clipboard.Paste(2, 3, "a,b\n\nc"));
    EXPECT_EQ(grid.GetItemText(2, 3), "a");
    EXPECT_EQ(grid.GetItemText(2, 4), "b");
    EXPECT_EQ(grid.GetItemText(3, 3), "");  // a blank line is one empty field
    EXPECT_EQ(grid.GetItemText(4, 3), "c");
    EXPECT_EQ(grid.GetItemText(3, 4), "3,4");
    EXPECT_TRUE(grid.TestFlags(kGridModified));
}

TEST_F(GridEditSort, PasteLeavesReadOnlyCellsAndNeedsAnEditableStart)
{
    grid.SetItemState(2, 4, kCellReadOnly);
    EXPECT_TRUE(grid.clipboard.Paste(2, 3, " x \t y\tz"));
    EXPECT_EQ(grid.GetItemText(2, 3), "x");
    EXPECT_EQ(grid.GetItemText(2, 4), "2,4");
    EXPECT_FALSE(grid.clipboard.Paste(2, 4, "q"));
    grid.ClearFlags(kGridEditable);
    EXPECT_FALSE(grid.clipboard.Paste(2, 3, "q"));
    EXPECT_EQ(grid.GetItemText(2, 3), "x");
}

TEST_F(GridEditSort, PasteReadsTheClipboardAtTheFocus)
{
    plat::setClipboardText("p1\tp2");
    grid.SetFocusCell(5, 1);
    grid.clipboard.PasteAtFocus();
    EXPECT_EQ(grid.GetItemText(5, 1), "p1");
    EXPECT_EQ(grid.GetItemText(5, 2), "p2");
    EXPECT_TRUE(grid.clipboard.CanPaste());
}

TEST_F(GridEditSort, CopyPutsOnlyTheInstrumentRecordOnTheClipboard)
{
    plat::setClipboardText("before");
    grid.noRecords = true;
    grid.SetFocusCell(2, 2);
    grid.send(plat::WM_KEYDOWN, 'C', 0);  // no Ctrl: nothing
    grid.clipboard.Copy();
    EXPECT_EQ(plat::getClipboardText(), "before");
    EXPECT_FALSE(plat::isClipboardFormatAvailable(kInstrumentClipboardFormat));

    grid.noRecords = false;
    grid.clipboard.Copy();
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(plat::getClipboardData(kInstrumentClipboardFormat, bytes));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x01, 0x11, '6', '0', '0', '0', '0', '2'}));
    EXPECT_EQ(plat::getClipboardText(), "");
}

TEST_F(GridEditSort, CtrlCAndCtrlVReachTheClipboard)
{
    plat::setClipboardText("v1,v2");
    grid.setFocus();
    ASSERT_TRUE(uitest::waitFor([&] { return plat::Window::focus() == grid.id(); }, 1000));
    grid.noRecords = true;
    grid.SetFocusCell(4, 2);
    plat::test::injectKey(grid, plat::WM_KEYDOWN, 'C', plat::MK_CONTROL);
    plat::test::injectKey(grid, plat::WM_KEYUP, 'C', plat::MK_CONTROL);
    EXPECT_EQ(plat::getClipboardText(), "v1,v2");  // no record: the clipboard stays
    plat::test::injectKey(grid, plat::WM_KEYDOWN, 'V', plat::MK_CONTROL);
    plat::test::injectKey(grid, plat::WM_KEYUP, 'V', plat::MK_CONTROL);
    EXPECT_EQ(grid.GetItemText(4, 2), "v1");
    EXPECT_EQ(grid.GetItemText(4, 3), "v2");
    grid.noRecords = false;
    plat::test::injectKey(grid, plat::WM_KEYDOWN, 'C', plat::MK_CONTROL);
    plat::test::injectKey(grid, plat::WM_KEYUP, 'C', plat::MK_CONTROL);
    plat::test::injectKey(grid, plat::WM_KEYUP, plat::VK_CONTROL, 0);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(plat::getClipboardData(kInstrumentClipboardFormat, bytes));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x01, 0x11, '6', '0', '0', '0', '0', '4'}));
    EXPECT_TRUE(grid.edits.empty());  // Ctrl+letters type nothing into the cells
    plat::test::resetInjectedState();
}

TEST_F(GridEditSort, CutEmptiesTheSelectedEditableCells)
{
    grid.selection.Range(3, 1, 3, 2, false);
    grid.SetItemState(3, 2, kCellReadOnly | kCellSelected);
    grid.SetFocusCell(3, 1);
    grid.clipboard.Cut();
    EXPECT_EQ(grid.GetItemText(3, 1), "");
    EXPECT_EQ(grid.GetItemText(3, 2), "3,2");
    EXPECT_TRUE(grid.clipboard.CanCut());
}

TEST_F(GridEditSort, CompareCellTextByTheColumnFlags)
{
    struct Case {
        std::uint32_t flags;
        const char *a, *b;
        int expected;
    } cases[] = {
        {0, "10", "9", -1},          {kNumeric, "10", "9", -1},   {0, "9", "10", 1},
        {kNumeric, "9", "10", 1},    {kNumeric | kAbsolute, "-5", "3", -1},
        {kAbsolute, "-5", "3", -1},  {kAbsolute, "3", "-5", 1},   {kNumeric, "2", "2.0", 0},
        {0, "深圳", "上海", 1},  // GBK: 0xC9EE against 0xC9CF
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b + " / " + std::to_string(c.flags));
        grid.sorting.columnFlags = c.flags;
        EXPECT_EQ(grid.sorting.CompareCellText(c.a, c.b), c.expected);
    }
}

// Sorting column 2 of rows whose texts are the given numbers, in list mode with header sorts.
class GridHeaderSort : public GridEditSort {
protected:
    void SetUp() override
    {
        GridEditSort::SetUp();
        grid.SetFlags(kGridListMode | kGridHeaderSort, false);
        const char* texts[] = {"c", "a", "f", "b", "e", "d"};
        for (int r = 1; r <= 6; ++r) grid.SetItemText(r, 2, texts[r - 1]);
    }
    std::string Column(int col)
    {
        std::string s;
        for (int r = 1; r < grid.GetRowCount(); ++r) s += grid.GetItemText(r, col);
        return s;
    }
    void ClickHeader(int x)
    {
        grid.send(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::makeLParam(x, 5));
        grid.send(plat::WM_LBUTTONUP, 0, plat::makeLParam(x, 5));
    }
};

TEST_F(GridHeaderSort, TwoClicksReverseAndAnotherHeaderSortsInDirectionOne)
{
    ClickHeader(150);  // column 2
    EXPECT_EQ(grid.sorting.column, 2);
    EXPECT_TRUE(grid.sorting.ascending);
    EXPECT_EQ(Column(2), "fedcba");  // direction 1: the greater text first
    ClickHeader(150);
    EXPECT_FALSE(grid.sorting.ascending);
    EXPECT_EQ(Column(2), "abcdef");
    ClickHeader(90);  // column 1
    EXPECT_EQ(grid.sorting.column, 1);
    EXPECT_TRUE(grid.sorting.ascending);
}

TEST_F(GridHeaderSort, AfterASortTheFocusStaysOnTheSameInstrument)
{
    grid.SetFocusCell(3, 2);  // "f", instrument row 3 of column 0: "3,0"
    grid.sorting.column = 2;
    grid.OnFixedRowClick(CCellID(0, 2), 0);  // the sort column, in direction 0
    EXPECT_EQ(Column(2), "abcdef");
    const CCellID focus = grid.GetFocusCell();
    EXPECT_EQ(grid.GetItemText(focus.row, 2), "f");
    EXPECT_EQ(grid.GetItemText(focus.row, 0), "3,0");
    // The cells move with their rows.
    for (int r = 1; r <= 6; ++r) EXPECT_EQ(grid.GetItemText(r, 1).substr(0, 1), grid.GetItemText(r, 0).substr(0, 1));
}

TEST_F(GridHeaderSort, WithoutListModeAHeaderClickSelects)
{
    grid.ClearFlags(kGridListMode);
    grid.mouse.anchorCell = CCellID(0, 2);  // as the press leaves it
    grid.OnFixedRowClick(CCellID(0, 2), -1);
    EXPECT_EQ(grid.sorting.column, -1);
    EXPECT_EQ(Column(2), "cafbed");
    EXPECT_EQ(grid.mouse.state, 2u);
    EXPECT_TRUE(grid.GetCellStateWord(4, 2) & kCellSelected);
}

TEST_F(GridHeaderSort, AnUnsortableColumnRecordIsNotSorted)
{
    AddColumn(grid, 10020, kColumnNotSortable);
    const int col = grid.GetColumnCount() - 1;
    for (int r = 1; r <= 6; ++r) grid.SetItemText(r, col, std::to_string(7 - r));
    EXPECT_FALSE(grid.sorting.SortByColumn(col, false, true));
    EXPECT_EQ(Column(col), "654321");
    grid.SetRowCount(2);
    EXPECT_FALSE(grid.sorting.SortByColumn(2, false, true));  // one body row: nothing to sort
}

TEST_F(GridHeaderSort, ClearingTheSortColumn)
{
    EXPECT_FALSE(grid.ClearSortColumn());
    grid.sorting.column = 2;
    EXPECT_TRUE(grid.ClearSortColumn());
    EXPECT_EQ(grid.sorting.column, -1);
    EXPECT_FALSE(grid.sorting.IsColumnStale());
}

TEST_F(GridEditSort, SortKeysOrderTheListByCodeOrByFinanceValue)
{
    std::vector<std::unique_ptr<StockUserInfo>> owned;
    owned.push_back(Instrument(0x1101, "600003"));
    owned.push_back(Instrument(0x1101, "600001"));
    owned.push_back(Instrument(0x1101, "600002"));
    auto list = [&] {
        std::vector<StockUserInfo*> l{nullptr};  // one header row
        for (auto& s : owned) l.push_back(s.get());
        return l;
    };
    auto codes = [](const std::vector<StockUserInfo*>& l) {
        std::string s;
        for (StockUserInfo* e : l) s += e ? e->key.codeText().substr(5) : "-";
        return s;
    };
    std::vector<StockUserInfo*> byCode = list();
    EXPECT_EQ(grid.sorting.keys.Sort(&byCode, 10058, true), nullptr);
    EXPECT_EQ(codes(byCode), "-123");
    EXPECT_EQ(grid.sorting.keys.Sort(&byCode, 10058, false), nullptr);
    EXPECT_EQ(codes(byCode), "-321");

    LoadCurFinance({});
    FinanceRecordForEdit("600003")->values[2] = 5.0f;  // column 11151
    FinanceRecordForEdit("600001")->values[2] = -2.0f;
    std::vector<StockUserInfo*> byValue = list();
    SortKeyValue* values = grid.sorting.keys.Sort(&byValue, 11151, true);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(codes(byValue), "-123");  // 600002 has no record: 0
    EXPECT_DOUBLE_EQ(grid.sorting.keys.ValueAt(0), -2.0);
    EXPECT_DOUBLE_EQ(grid.sorting.keys.ValueAt(1), 0.0);
    EXPECT_DOUBLE_EQ(grid.sorting.keys.ValueAt(2, owned[0].get()), 5.0);
    EXPECT_DOUBLE_EQ(grid.sorting.keys.ValueAt(2, owned[1].get()), 0.0);  // another entry
    EXPECT_DOUBLE_EQ(grid.sorting.keys.ValueAt(3), 0.0);                   // past the buffer
    EXPECT_DOUBLE_EQ(grid.sorting.keys.ValueAt(-1), 0.0);
    grid.sorting.keys.Sort(&byValue, 11151, false);  // the direction alone sorts again
    EXPECT_EQ(codes(byValue), "-321");
    // A column without keys leaves a new list as it is (the old values are not reused).
    std::vector<StockUserInfo*> other = list();
    other.pop_back();
    EXPECT_EQ(grid.sorting.keys.Sort(&other, 10010, true), nullptr);
    EXPECT_EQ(codes(other), "-31");
    EXPECT_DOUBLE_EQ(grid.sorting.keys.ValueAt(0), 0.0);
    grid.sorting.keys.Sort(&byValue, 11151, true);
    grid.sorting.keys.Clear();
    EXPECT_DOUBLE_EQ(grid.sorting.keys.ValueAt(0), 0.0);
    EXPECT_EQ(grid.sorting.keys.Sort(nullptr, 11151, true), nullptr);
}

}  // namespace ktgridctrleditsorttest_local
using namespace ktgridctrleditsorttest_local;
