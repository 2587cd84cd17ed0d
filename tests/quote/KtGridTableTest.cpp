// The quote grid's set-up, row list, timers and row drags.
#include "tests/quote/GridTableTestSupport.h"

#include "common/ValueFormat.h"
#include "tests/host/FakeWorkspace.h"
#include "tests/platform/ui/UiTestUtil.h"

#include <cstring>

namespace kt_grid_table_local {

using gridtabletest::GridTableFixture;
using gridtabletest::TestGridTable;

class KtGridTableTest : public GridTableFixture {
protected:
    void SetUp() override
    {
        GridTableFixture::SetUp();
        grid.layout = {quotecol::kName, quotecol::kCode, quotecol::kPrice};
    }
};

TEST_F(KtGridTableTest, ShortListsShowAtOnceLongOnesAfterTheRowTimer)
{
    ShowShares(28);
    grid.Setup();
    EXPECT_EQ(grid.GetRowCount(), 29);
    EXPECT_EQ(grid.rowCountTimer, 0u);
    ShowShares(29);
    grid.Setup();
    EXPECT_EQ(grid.GetRowCount(), 30);

    ShowShares(40);
    grid.Setup();
    EXPECT_EQ(grid.GetRowCount(), 30);
    EXPECT_EQ(grid.rowCountTimer, kRowCountTimer);
    EXPECT_EQ(grid.pendingRowCount, 41);
    EXPECT_TRUE(uitest::waitFor([&] { return grid.GetRowCount() == 41; }, 3000));
    EXPECT_EQ(grid.rowCountTimer, 0u);
    EXPECT_EQ(grid.pendingRowCount, 0);
}

TEST_F(KtGridTableTest, AGridDestroyedWithinTheSecondLeavesNoTimer)
{
    ShowShares(40);
    grid.Setup();
    ASSERT_EQ(grid.rowCountTimer, kRowCountTimer);
    grid.destroy();
    EXPECT_EQ(grid.rowCountTimer, 0u);
    EXPECT_FALSE(grid.killTimer(kRowCountTimer));
    plat::App::processEvents(1200);
    EXPECT_EQ(grid.GetRowCount(), 0);
}

TEST_F(KtGridTableTest, TheHeaderBindsTheColumnRecords)
{
    ShowShares(3);
    grid.Setup();
    ASSERT_EQ(grid.GetColumnCount(), 3);
    EXPECT_EQ(grid.GetFixedColumnCount(), 1);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(grid.GetItemData(0, c), reinterpret_cast<std::uintptr_t>(grid.columns[c])) << c;
        EXPECT_EQ(grid.columns[c]->col, c);
    }
    EXPECT_EQ(grid.GetDisplayText(0, 0), "名称");
    EXPECT_EQ(grid.GetItemText(1, 0), "股票0");
    EXPECT_EQ(grid.GetRowCodeItem(1), Share(0));
}

TEST_F(KtGridTableTest, SetStocksKeepsPlaceholdersAndIgnoresEmptyInput)
{
    grid.Setup(kTableColumns, 1);
    auto records = std::make_unique<StockUserInfo[]>(3);
    for (int i = 0; i < 3; ++i) records[i].key = CodeInfo(0x1101, std::to_string(600100 + i));
    grid.requestInfo.market = 0x1101;
    std::memcpy(grid.requestInfo.code, "600101", 6);
    grid.SetStocks(records.get(), 3);
    ASSERT_EQ(grid.rowStocks.size(), 4u);
    EXPECT_EQ(grid.rowStocks[0], nullptr);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(grid.GetRowStock(i), &records[i - 1]) << i;
    EXPECT_EQ(grid.pageTable.locateRow, 2);

    grid.SetStocks(nullptr, 5);
    grid.SetStocks(records.get(), 0);
    EXPECT_EQ(grid.rowStocks.size(), 4u);
    grid.SetStocksFromArray({}, 0);
    EXPECT_EQ(grid.rowStocks.size(), 4u);
}

TEST_F(KtGridTableTest, ReportRowsShowThePlaceholderInEveryFixedCell)
{
    grid.layout = {quotecol::kSequence, quotecol::kName, quotecol::kPrice};
    grid.Setup(kTableColumns, 1);
    grid.Setup(kTableReportRows, 3);
    ASSERT_EQ(grid.GetRowCount(), 4);
    ASSERT_EQ(grid.GetFixedColumnCount(), 2);
    for (int row = 1; row <= 3; ++row)
        for (int col = 0; col < 2; ++col) EXPECT_EQ(grid.GetItemText(row, col), NoValueText()) << row << "," << col;
    EXPECT_EQ(grid.GetItemText(1, 2), "");
}

TEST_F(KtGridTableTest, PushAndSortTimersAreHandlesApartFromTheGridsOwn)
{
    EXPECT_GE(grid.pushRedraw.Handle(), kGridSelfTimerBase);
    EXPECT_EQ(grid.sortRefresh.Handle(), grid.pushRedraw.Handle() + 2);
    EXPECT_NE(grid.pushRedraw.Handle(), grid.timerIds.Self());
    EXPECT_NE(grid.sortRefresh.Handle(), grid.timerIds.Self());
    TestGridTable other;
    EXPECT_NE(other.pushRedraw.Handle(), grid.pushRedraw.Handle());

    // A page refresh after a push is not taken for the repaint.
    grid.ArmPushRedraw();
    EXPECT_TRUE(grid.pushRedraw.Running());
    grid.OnTimer(grid.pushRedraw.Handle());
    EXPECT_FALSE(grid.pushRedraw.Running());
}

// A grid whose child frame the test names.
class FramedGrid : public TestGridTable {
public:
    plat::Window* childFrame = nullptr;
    plat::Window* GetParentChildFrame() override { return childFrame; }
};

// A push's repaint waits while the grid's frame is in the background: it ends once that frame
// is the current one, and for a grid outside every frame only while no frame is current.
TEST_F(KtGridTableTest, ThePushRepaintEndsOnceTheGridsFrameIsCurrent)
{
    plat::Window current, background;
    const struct {
        const char* what;
        plat::Window* gridFrame;
        plat::Window* currentFrame;
        bool ends;
    } cases[] = {
        {"in the current frame", &current, &current, true},
        {"in a background frame", &background, &current, false},
        {"in a frame, none current", &background, nullptr, false},
        {"outside every frame, a frame current", nullptr, &current, false},
        {"outside every frame, none current", nullptr, nullptr, true},
    };
    FakeWorkspaceScope workspace;
    FramedGrid framed;
    framed.Create(plat::Rect{0, 0, 300, 200}, &host, 1002);
    for (const auto& c : cases) {
        framed.childFrame = c.gridFrame;
        workspace.fake.frame = c.currentFrame;
        framed.ArmPushRedraw();
        framed.OnTimer(framed.pushRedraw.Handle());
        EXPECT_EQ(!framed.pushRedraw.Running(), c.ends) << c.what;
        framed.pushRedraw.Stop();
    }
    framed.destroy();
}

TEST_F(KtGridTableTest, SetupWithoutColumnsStops)
{
    grid.layout = {};
    GridTableInfo info;
    info.flags = kTableColumns | kTableQuoteRows;
    ShowShares(3);
    EXPECT_EQ(grid.SetupTable(&info), 0);
    EXPECT_EQ(info.columns, 0);
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(grid.SetupTable(nullptr), 0);
}

class RowDragTest : public KtGridTableTest {
protected:
    std::string BlockBytes() const
    {
        std::string bytes;
        plat::readFile(BlockFilePath("测试"), bytes);
        return bytes;
    }
};

TEST_F(RowDragTest, DraggingInABlockRewritesTheBlockInTheNewOrder)
{
    const CodeInfo unknown(0x1101, "699999");
    std::vector<CodeInfo> entries{Share(0)->key, Share(1)->key, Share(2)->key, unknown};
    ASSERT_TRUE(plat::writeFileAtomic(BlockFilePath("测试"), BlockImageOf(entries)));
    SetRequestClassBits(grid.requestInfo, kSourceBlock);
    grid.requestInfo.SetName("测试");
    ShowShares(3);
    grid.Setup();
    EXPECT_EQ(grid.MoveRowData(2, 1, 0), 1);
    EXPECT_EQ(grid.GetRowStock(1), Share(1));
    EXPECT_EQ(grid.GetRowStock(2), Share(0));
    EXPECT_EQ(grid.GetRowCodeItem(1), Share(1));
    const std::string bytes = BlockBytes();
    const std::vector<CodeInfo> written = BlockEntriesOf(bytes);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]) | static_cast<unsigned char>(bytes[1]) << 8, 888);
    const std::vector<CodeInfo> expected{Share(1)->key, Share(0)->key, Share(2)->key, unknown};
    EXPECT_EQ(written, expected);
}

TEST_F(RowDragTest, DraggingInTheUsersListRewritesTheFavouritesBlock)
{
    // F6's list names no block: its rows are those of 自选板块.
    std::vector<CodeInfo> entries{Share(0)->key, Share(1)->key, Share(2)->key};
    ASSERT_TRUE(plat::writeFileAtomic(BlockFilePath("自选板块"), BlockImageOf(entries)));
    SetRequestClassBits(grid.requestInfo, kSourceCodeList);
    grid.requestInfo.SetName("");
    ShowShares(3);
    grid.Setup();
    EXPECT_EQ(grid.MoveRowData(3, 1, 0), 1);
    std::string bytes;
    plat::readFile(BlockFilePath("自选板块"), bytes);
    const std::vector<CodeInfo> expected{Share(2)->key, Share(0)->key, Share(1)->key};
    EXPECT_EQ(BlockEntriesOf(bytes), expected);
}

TEST_F(RowDragTest, TheFocusFollowsItsInstrumentThroughAMove)
{
    std::vector<CodeInfo> entries{Share(0)->key, Share(1)->key, Share(2)->key};
    ASSERT_TRUE(plat::writeFileAtomic(BlockFilePath("自选板块"), BlockImageOf(entries)));
    struct Case {
        int focus, from, to, focusAfter;
    };
    // The dragged row itself, a row the move shifts down, one it shifts up, one it leaves.
    for (const Case c : {Case{3, 3, 1, 1}, Case{1, 3, 1, 2}, Case{1, 1, 3, 3}, Case{2, 1, 3, 1}, Case{3, 1, 2, 3}}) {
        SetRequestClassBits(grid.requestInfo, kSourceCodeList);
        grid.requestInfo.SetName("");
        ShowShares(3);
        grid.Setup();
        grid.SetFocusCell(c.focus, 1);
        StockUserInfo* focused = grid.GetFocusRowData();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(grid.MoveRowData(c.from, c.to, 0), 1);
        EXPECT_EQ(grid.GetFocusCell().row, c.focusAfter) << c.focus << " " << c.from << "->" << c.to;
        EXPECT_EQ(grid.GetFocusRowData(), focused) << c.focus << " " << c.from << "->" << c.to;
    }
}

TEST_F(RowDragTest, DraggingInAMarketChangesOnlyTheDisplay)
{
    std::vector<CodeInfo> entries{Share(0)->key, Share(1)->key};
    ASSERT_TRUE(plat::writeFileAtomic(BlockFilePath("测试"), BlockImageOf(entries)));
    const std::string before = BlockBytes();
    SetRequestClassBits(grid.requestInfo, kSourceMarket);
    grid.requestInfo.SetName("测试");
    ShowShares(3);
    grid.Setup();
    EXPECT_EQ(grid.MoveRowData(2, 1, 0), 1);
    EXPECT_EQ(grid.GetRowStock(1), Share(1));
    EXPECT_EQ(BlockBytes(), before);
    EXPECT_EQ(grid.MoveRowData(1, 1, 0), 0);
    EXPECT_EQ(grid.MoveRowData(1, 9, 0), 0);
}

TEST_F(KtGridTableTest, SortByFieldStartsDescendingOnTheFirstScrollingColumn)
{
    ShowShares(3);
    grid.Setup();
    grid.sorting.ascending = true;
    grid.SortByField(quotecol::kChange);
    EXPECT_FALSE(grid.sorting.ascending);
    EXPECT_EQ(grid.sorting.column, grid.GetFixedColumnCount());
    EXPECT_EQ(grid.GetSortField(), quotecol::kChange);
    EXPECT_EQ(grid.sendRequests, 1);
    EXPECT_EQ(grid.sentSortColumn, grid.GetFixedColumnCount());
}

} // namespace kt_grid_table_local

namespace kt_grid_table_local {

TEST_F(KtGridTableTest, EveryGridCarriesTheCalculatorMembers)
{
    EXPECT_NE(grid.GetCalcDataSource(), nullptr);
    EXPECT_TRUE(grid.GetOutputLines().empty());
    EXPECT_TRUE(grid.GetFormulaColumnWidths().empty());
    EXPECT_EQ(grid.GetCalcSelection().FormulaKind(), 0);
    // Nothing ever started a worker: stopping returns at once.
    EXPECT_EQ(grid.Stop(), 0);
    EXPECT_FALSE(grid.StartBackgroundRebuild());
    g_GridRebuildState = 2;
    EXPECT_EQ(grid.Rebuild(), nullptr);
    EXPECT_TRUE(grid.ResetCallState());
    EXPECT_EQ(g_GridRebuildState, 0);
}

TEST_F(KtGridTableTest, TheDragCursorsAreRegistered)
{
    EXPECT_TRUE(plat::resources::cursor(kQuoteDragCursorOver).has_value());
    EXPECT_TRUE(plat::resources::cursor(kQuoteDragCursorOut).has_value());
    EXPECT_FALSE(grid.TrackStockDrag(plat::Point{-5, -5}));
}

} // namespace kt_grid_table_local

namespace kt_grid_table_local {

TEST_F(KtGridTableTest, TheRefreshMessageRefreshesOrRequests)
{
    struct CountingGrid : TestGridTable {
        int refreshes = 0;
        int requests = 0;
        void OnRefreshDisplay(int kind, int) override { refreshes += kind == 1; }
        void RequestRowData() override { ++requests; }
    } counting;
    counting.Create(plat::Rect{0, 0, 200, 200}, &host, 1002);
    EXPECT_EQ(counting.send(kGridRefreshMessage, 1, 0), 0);
    EXPECT_EQ(counting.send(kGridRefreshMessage, 0, 0), 0);
    EXPECT_EQ(counting.refreshes, 1);
    EXPECT_EQ(counting.requests, 1);
}

TEST_F(KtGridTableTest, InsertingAColumnBuildsItsCells)
{
    ShowShares(2);
    grid.Setup();
    ASSERT_EQ(grid.GetColumnCount(), 3);
    qzTableColume record(quotecol::kChange);
    EXPECT_EQ(grid.InsertColumn(&record, 9, false, 0, nullptr), -1);
    EXPECT_EQ(grid.InsertColumn(&record, 1, false, 0, nullptr), 1);
    EXPECT_EQ(grid.GetColumnCount(), 4);
    EXPECT_EQ(grid.CKtGridCtrl::GetItemData(0, 1), reinterpret_cast<std::uintptr_t>(&record));
    EXPECT_EQ(grid.GetCell(0, 2)->text, "代码");
    EXPECT_EQ(grid.GetCell(0, 1)->text, "涨跌");
    EXPECT_NE(grid.GetCell(2, 1), nullptr);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(0, 1));
    EXPECT_EQ(grid.FindColumnByData(reinterpret_cast<std::uintptr_t>(&record)), -1);
    EXPECT_EQ(grid.FindColumnByData(0), -1);
    // The header row's data word is the grid's column record at the position.
    EXPECT_EQ(grid.FindColumnByData(reinterpret_cast<std::uintptr_t>(grid.columns[1])), 1);
}

} // namespace kt_grid_table_local
