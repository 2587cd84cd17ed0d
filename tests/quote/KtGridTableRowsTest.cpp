// The quote grid's row ranges, row lookups, selections, block removal and automatic paging.
#include "tests/quote/GridTableTestSupport.h"

#include "common/settings/PushHighlight.h"

#include "common/settings/PublicData.h"
#include "tests/platform/ui/UiTestUtil.h"

namespace kt_grid_table_rows_local {

using gridtabletest::GridTableFixture;

class KtGridTableRowsTest : public GridTableFixture {
protected:
    void SetUp() override
    {
        GridTableFixture::SetUp();
        grid.layout = {quotecol::kSequence, quotecol::kName, quotecol::kPrice, quotecol::kChange};
    }
    void Select(int row)
    {
        for (int col = 0; col < grid.GetColumnCount(); ++col) {
            grid.selection.cells[{row, col}] = CCellID(row, col);
            grid.GetCell(row, col)->state |= kCellSelected;
        }
    }
};

TEST_F(KtGridTableRowsTest, ADataRangeLaysOutItsPositionsWithSequenceNumbers)
{
    ShowShares(40);
    grid.Setup(kTableColumns);
    grid.pageTable.pageRows = 20;
    PAGEINFO first{1, 20};
    grid.SetDataRange(&first);
    EXPECT_EQ(grid.GetRowCount(), 21);
    EXPECT_EQ(grid.GetRowCodeItem(1), Share(0));
    EXPECT_EQ(grid.GetItemText(1, 0), "1");
    EXPECT_EQ(grid.GetFocusCell(), CCellID(1, grid.GetFixedColumnCount()));
    for (int col = 0; col < grid.GetColumnCount(); ++col) {
        EXPECT_EQ(grid.GetCell(1, col)->state, kFocusRowCellState) << col;
        EXPECT_EQ(grid.GetCell(2, col)->state, 0u) << col;
    }
    PAGEINFO second{21, 40};
    grid.SetDataRange(&second);
    EXPECT_EQ(grid.GetItemText(1, 0), "21");
    EXPECT_EQ(grid.GetRowCodeItem(20), Share(39));
    grid.SetDataRange(nullptr);
    EXPECT_EQ(grid.GetRowCount(), 21);
}

// A flash belongs to the instrument a push changed: another page's rows start plain.
TEST_F(KtGridTableRowsTest, ANewDataRangeEndsThePushFlashesOfTheRowsBefore)
{
    ShowShares(40);
    grid.Setup(kTableColumns);
    grid.pageTable.pageRows = 20;
    PAGEINFO first{1, 20};
    grid.SetDataRange(&first);
    PushHighlight record;
    ASSERT_EQ(grid.SetCellText(1, quotecol::kPrice, 1025, 1000, 100, 2, kCellById | kCellRedraw, &record), 1);
    ASSERT_TRUE(grid.pushFlashes.At(1, 2).has_value());
    PAGEINFO second{21, 40};
    grid.SetDataRange(&second);
    EXPECT_EQ(grid.GetRowCodeItem(1), Share(20));
    EXPECT_FALSE(grid.pushFlashes.Any());
}

TEST_F(KtGridTableRowsTest, ARangeLongerThanTheListLeavesTheRestEmpty)
{
    ShowShares(3);
    grid.Setup(kTableColumns);
    grid.pageTable.pageRows = 10;
    PAGEINFO page{1, 10};
    grid.SetDataRange(&page);
    EXPECT_EQ(grid.GetRowCount(), 11);
    EXPECT_EQ(grid.GetRowCodeItem(3), Share(2));
    EXPECT_EQ(grid.GetRowCodeItem(4), nullptr);
}

TEST_F(KtGridTableRowsTest, RowCountsFillOnlyWhatTheListHolds)
{
    ShowShares(3);
    grid.Setup(kTableColumns);
    grid.SetFocusCell(2, 2);
    grid.SetDataRowCount(10, 1);
    EXPECT_EQ(grid.GetRowCount(), 10);
    EXPECT_EQ(grid.GetRowCodeItem(3), Share(2));
    EXPECT_EQ(grid.GetRowCodeItem(5), nullptr);
    EXPECT_EQ(grid.GetCell(2, 3)->state, kFocusRowCellState);
}

TEST_F(KtGridTableRowsTest, CodesAreFoundOnVisibleRowsAndByMarket)
{
    grid.layout = {quotecol::kName, quotecol::kCode, quotecol::kPrice};
    std::vector<StockUserInfo*> list{Stock("000001", 0x1201), Share(1)};
    for (int i = 2; i < 40; ++i) list.push_back(Share(i));
    grid.Setup(kTableColumns);
    grid.SetStocksFromArray(list, static_cast<int>(list.size()));
    grid.Setup(kTableColumns | kTableQuoteRows | kTableAllRowsAtOnce);
    const GridCellRange visible = grid.GetVisibleNonFixedCellRange();
    ASSERT_GT(visible.maxRow, 2);
    ASSERT_LT(visible.maxRow, 40);

    int row = -1;
    const CodeInfo share(0x1201, "000001");
    EXPECT_EQ(grid.FindRowByCode(&share, &row), Stock("000001", 0x1201));
    EXPECT_EQ(row, 1);
    const CodeInfo index(0x1100, "000001");
    EXPECT_EQ(grid.FindRowByCode(&index, &row), nullptr);
    const CodeInfo anyMarket(0, "000001");
    EXPECT_EQ(grid.FindRowByCode(&anyMarket, &row), Stock("000001", 0x1201));
    const CodeInfo hidden = Share(39)->key;
    EXPECT_EQ(grid.FindRowByCode(&hidden, &row), nullptr);
    EXPECT_EQ(grid.FindRowByCode(static_cast<const CodeInfo*>(nullptr), &row), nullptr);
}

TEST_F(KtGridTableRowsTest, FillingTheVisibleRowsReachesTheLastOne)
{
    ShowShares(40);
    grid.Setup(kTableColumns | kTableQuoteRows | kTableAllRowsAtOnce);
    const int first = grid.geometry.GetTopleftNonFixedCell().row;
    const int last = grid.GetVisibleNonFixedCellRange().maxRow;
    ASSERT_GT(last, first);
    for (int row = first; row <= last; ++row) grid.GetCell(row, 1)->text = "stale";
    grid.FillVisibleRows();
    for (int row = first; row <= last; ++row) EXPECT_EQ(grid.GetItemText(row, 1), Share(row - 1)->name) << row;
}

TEST_F(KtGridTableRowsTest, CollectingKeepsTheSelectionOnlyForKindFive)
{
    ShowShares(3);
    grid.Setup();
    Select(2);
    std::vector<StockUserInfo*> out;
    EXPECT_EQ(grid.CollectStocks(&out, 5), 1);
    EXPECT_EQ(out, std::vector<StockUserInfo*>{Share(1)});
    EXPECT_FALSE(grid.selection.cells.empty());
    EXPECT_EQ(grid.CollectStocks(&out, 3), 2);
    EXPECT_TRUE(grid.selection.cells.empty());
    EXPECT_EQ(grid.GetCell(2, 2)->state & kCellSelected, 0u);
    EXPECT_EQ(grid.CollectStocks(&out, 3), 0);
    EXPECT_EQ(grid.CollectStocks(nullptr, 3), 0);
}

TEST_F(KtGridTableRowsTest, RemovingTheSelectedRowRewritesTheBlock)
{
    std::vector<CodeInfo> entries{Share(0)->key, Share(1)->key, Share(2)->key};
    ASSERT_TRUE(plat::writeFileAtomic(BlockFilePath("自选股"), BlockImageOf(entries)));
    ShowShares(3);
    grid.Setup();
    EXPECT_EQ(grid.blockEdit.RemoveSelected("自选股"), 0);
    EXPECT_EQ(grid.GetRowCount(), 4);
    Select(2);
    EXPECT_EQ(grid.blockEdit.RemoveSelected("自选股"), 0);
    EXPECT_EQ(grid.GetRowCount(), 3);
    EXPECT_EQ(grid.GetRowCodeItem(1), Share(0));
    EXPECT_EQ(grid.GetRowCodeItem(2), Share(2));
    std::string bytes;
    ASSERT_TRUE(plat::readFile(BlockFilePath("自选股"), bytes));
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x78\x03\x00\x00", 4));
    EXPECT_EQ(BlockEntriesOf(bytes), (std::vector<CodeInfo>{Share(0)->key, Share(2)->key}));
}

TEST_F(KtGridTableRowsTest, PageScrollingTakesTheOptionAndMendsAZero)
{
    OstSettingProperty* option = GetPublicData()->LookupSetting(26165);
    ASSERT_NE(option, nullptr);
    const std::string before = option->strValue;
    option->strValue = "0";
    ShowShares(3);
    grid.Setup();
    grid.SetAutoScroll(2);
    EXPECT_EQ(option->strValue, "1");
    EXPECT_TRUE(uitest::waitFor([&] { return grid.autoPageTicks >= 1; }, 1800));
    grid.SetAutoScroll(-1);
    const int ticks = grid.autoPageTicks;
    plat::App::processEvents(1200);
    EXPECT_EQ(grid.autoPageTicks, ticks);
    option->strValue = before;
}

TEST_F(KtGridTableRowsTest, SameRequestComparesKindClassAndMarketOnly)
{
    grid.requestInfo.first = 130;
    grid.requestInfo.second = 0x100;
    grid.requestInfo.market = 0x1101;
    std::memcpy(grid.requestInfo.code, "600000", 6);
    RequestInfo key = grid.requestInfo;
    std::memcpy(key.code, "600001", 6);
    EXPECT_TRUE(grid.IsSameRequest(&key));
    key.market = 0x1201;
    EXPECT_FALSE(grid.IsSameRequest(&key));
    EXPECT_FALSE(grid.IsSameRequest(nullptr));
}

} // namespace kt_grid_table_rows_local

namespace kt_grid_table_rows_local {

TEST_F(KtGridTableRowsTest, ABlockThatCannotBeWrittenKeepsItsFile)
{
    std::vector<CodeInfo> entries{Share(0)->key, Share(1)->key};
    ASSERT_TRUE(plat::writeFileAtomic(BlockFilePath("自选股"), BlockImageOf(entries)));
    std::string before;
    ASSERT_TRUE(plat::readFile(BlockFilePath("自选股"), before));
    ShowShares(2);
    grid.Setup();
    Select(1);
    // A name that is no single file name is refused by the writer; the rows still go.
    EXPECT_EQ(grid.blockEdit.RemoveSelected("../自选股"), 0);
    EXPECT_EQ(grid.GetRowCount(), 2);
    std::string after;
    ASSERT_TRUE(plat::readFile(BlockFilePath("自选股"), after));
    EXPECT_EQ(after, before);
    EXPECT_FALSE(std::filesystem::exists(box.dir() + "自选股.blk"));
}

} // namespace kt_grid_table_rows_local
