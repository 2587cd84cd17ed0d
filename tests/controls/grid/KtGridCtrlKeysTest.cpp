// The grid's keys: wrap-around paging, Esc, Tab between layouts, Delete, the detail-page keys
// and the keys the grid keeps from its dialog.
#include "tests/controls/grid/InteractionTestSupport.h"

#include <cstring>

namespace ktgridctrlkeystest_local {

using namespace gridtest;

class GridKeys : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        ASSERT_NE(grid.Create({0, 0, 300, 120}, &host, 5), 0u);
        FillGrid(grid, 20);  // 5 rows show at a time
        grid.SetFocusCell(1, 1);
    }
    void Key(std::uint32_t vk) { grid.send(plat::WM_KEYDOWN, vk, 0); }
    RecordingHost host;
    InstrumentGrid grid;
};

TEST_F(GridKeys, PagingWrapsRoundAtBothEnds)
{
    Key(plat::VK_PRIOR);  // the body is at its top: to the last row
    EXPECT_EQ(grid.GetFocusCell().row, 20);
    EXPECT_GT(grid.geometry.GetTopleftNonFixedCell().row, 1);
    Key(plat::VK_NEXT);  // on the last row: to the first scrollable row
    EXPECT_EQ(grid.GetFocusCell().row, 1);
    EXPECT_EQ(grid.geometry.GetTopleftNonFixedCell().row, 1);
    Key(plat::VK_DOWN);
    EXPECT_EQ(grid.GetFocusCell().row, 2);
    Key(plat::VK_UP);
    Key(plat::VK_UP);  // at the first scrollable row nothing happens
    EXPECT_EQ(grid.GetFocusCell().row, 1);
}

// The grid pages with whatever key the registered reader says pages, and without a reader it
// keeps only its own moves.
TEST_F(GridKeys, TheGridPagesWithTheKeysItsReaderNames)
{
    SetGridKeyReader([](std::uint32_t key) {
        if (key == 'J') return GridKeyMeaning::PageNext;
        if (key == 'K') return GridKeyMeaning::Last;
        return GridKeyMeaning::None;
    });
    Key(plat::VK_NEXT);
    EXPECT_EQ(grid.GetFocusCell().row, 1);
    Key('K');
    EXPECT_EQ(grid.GetFocusCell().row, 20);
    Key('J');  // on the last row: to the first scrollable row
    EXPECT_EQ(grid.GetFocusCell().row, 1);
    SetGridKeyReader(nullptr);
    Key(plat::VK_END);
    EXPECT_EQ(grid.GetFocusCell().row, 1);
    Key(plat::VK_DOWN);
    EXPECT_EQ(grid.GetFocusCell().row, 2);
    SetGridKeyReader(&ProgramGridKeys);
    Key(plat::VK_END);
    EXPECT_EQ(grid.GetFocusCell().row, 20);
}

TEST_F(GridKeys, DownWithoutFocusAtTheTopDoesNothing)
{
    grid.SetFocusCell(-1, -1);
    Key(plat::VK_DOWN);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(0, 1));
    Key(plat::VK_UP);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(0, 1));
}

TEST_F(GridKeys, TabTogglesTheLayoutsOnlyOnStockRows)
{
    grid.layout = "股票";
    grid.SetFocusCell(2, 3);
    Key(plat::VK_TAB);
    EXPECT_EQ(grid.applied, (std::vector<std::string>{"财务"}));
    EXPECT_EQ(grid.GetFocusCell(), CCellID(2, 1));
    Key(plat::VK_TAB);
    EXPECT_EQ(grid.applied.back(), "股票");

    grid.records[2]->key.market = 0x2101;  // row 3: another market
    grid.SetFocusCell(3, 4);
    Key(plat::VK_TAB);
    EXPECT_EQ(grid.applied.size(), 2u);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(3, 1));
}

TEST_F(GridKeys, DeleteEmptiesOnlyEditableCells)
{
    grid.SetFocusCell(2, 2);
    Key(plat::VK_DELETE);  // no flag 0x10
    EXPECT_EQ(grid.GetItemText(2, 2), "2,2");
    grid.SetFlags(kGridEditable, false);
    grid.SetItemState(2, 2, kCellReadOnly);
    Key(plat::VK_DELETE);
    EXPECT_EQ(grid.GetItemText(2, 2), "2,2");
    EXPECT_FALSE(grid.TestFlags(kGridModified));
    grid.SetItemState(2, 2, 0);
    Key(plat::VK_DELETE);
    EXPECT_EQ(grid.GetItemText(2, 2), "");
    EXPECT_TRUE(grid.TestFlags(kGridModified));
}

TEST_F(GridKeys, TheGridKeepsArrowsAndCharactersAndTabOnlyWhenAsked)
{
    grid.ClearFlags(kGridWantTab);
    EXPECT_EQ(grid.send(plat::WM_GETDLGCODE), 0x81);
    grid.SetFlags(kGridWantTab, false);
    EXPECT_EQ(grid.send(plat::WM_GETDLGCODE), 0x83);
}

TEST_F(GridKeys, CharactersStartEditingAtTheFocus)
{
    grid.ClearFlags(kGridWantTab);
    grid.SetFocusCell(3, 2);
    grid.send(plat::WM_CHAR, '\t', 0);  // Tab edits too unless the grid keeps it
    grid.edits.clear();
    grid.send(plat::WM_CHAR, '7', 0);
    ASSERT_EQ(grid.edits.size(), 1u);
    EXPECT_EQ(grid.edits[0].row, 3);
    EXPECT_EQ(grid.edits[0].key, std::uint32_t('7'));
    grid.SetFlags(kGridWantTab, false);
    grid.send(plat::WM_CHAR, '\t', 0);
    EXPECT_EQ(grid.edits.size(), 1u);
}

TEST_F(GridKeys, InADialogTheGridTakesTabOnlyWithItsFlag)
{
    NoteDialog dlg;
    ASSERT_TRUE(dlg.createModeless());
    dlg.show();
    InstrumentGrid inner;
    ASSERT_NE(inner.Create({0, 0, 300, 200}, &dlg, 6), 0u);
    FillGrid(inner, 4);
    inner.SetFocusCell(2, 3);
    inner.setFocus();
    ASSERT_TRUE(uitest::waitFor([&] { return plat::Window::focus() == inner.id(); }, 1000));
    inner.ClearFlags(kGridWantTab);
    plat::test::injectKeyStroke(inner, plat::VK_TAB);
    EXPECT_TRUE(inner.applied.empty());
    EXPECT_EQ(inner.GetFocusCell(), CCellID(2, 3));
    inner.SetFlags(kGridWantTab, false);
    inner.setFocus();
    ASSERT_TRUE(uitest::waitFor([&] { return plat::Window::focus() == inner.id(); }, 1000));
    plat::test::injectKeyStroke(inner, plat::VK_TAB);
    EXPECT_EQ(inner.applied.size(), 1u);
    EXPECT_EQ(inner.GetFocusCell(), CCellID(2, 1));
    inner.destroy();
    dlg.destroy();
}

// A paged grid of 20 data rows, 5 to a page, that keeps the pages it is asked to show.
class PagedKeysGrid : public InstrumentGrid {
public:
    PagedKeysGrid() { pageTable.paged = true; }
    std::vector<std::pair<int, int>> shown;
    int refreshes = 0;
    void SetDataRange(PAGEINFO* page) override { shown.push_back({page->first, page->last}); }
    void OnRefreshDisplay(int kind, int extra) override { ++refreshes; }
};

TEST_F(GridKeys, PagedKeysStepThroughThePagesAndWrapRound)
{
    PagedKeysGrid paged;
    ASSERT_NE(paged.Create({0, 0, 300, 140}, &host, 6), 0u);
    FillGrid(paged, 5);
    paged.pageTable.pageRows = 5;
    paged.pageTable.dataRows = 21;  // data rows 1 to 20
    paged.pageTable.SetCount(1);
    paged.pageTable.pageCount = 1;
    PAGEINFO* page = paged.pageTable.At(0);
    page->first = 16;
    page->last = 20;
    paged.SetFocusCell(1, 1);
    const std::vector<std::pair<int, int>> want = {{1, 5}, {6, 10}, {1, 5}, {16, 20}, {1, 5}, {16, 20}};
    for (std::uint32_t key : {plat::VK_NEXT, plat::VK_NEXT, plat::VK_PRIOR, plat::VK_PRIOR, plat::VK_HOME, plat::VK_END})
        paged.send(plat::WM_KEYDOWN, key, 0);
    EXPECT_EQ(paged.shown, want);
    EXPECT_EQ(paged.refreshes, 6);
    EXPECT_EQ(paged.GetFocusCell(), CCellID(1, 1));  // paging leaves the focus row
    paged.shown.clear();
    paged.SetFocusCell(5, 1);  // the page's last row: Down moves the page by one row
    paged.send(plat::WM_KEYDOWN, plat::VK_DOWN, 0);
    EXPECT_TRUE(paged.shown.empty());  // already on the last page
    page->first = 11;
    page->last = 15;
    paged.send(plat::WM_KEYDOWN, plat::VK_DOWN, 0);
    EXPECT_EQ(paged.shown, (std::vector<std::pair<int, int>>{{12, 16}}));
    paged.SetFocusCell(1, 1);
    paged.send(plat::WM_KEYDOWN, plat::VK_UP, 0);
    EXPECT_EQ(paged.shown.back(), (std::pair<int, int>{11, 15}));
    paged.destroy();
}




}  // namespace ktgridctrlkeystest_local
using namespace ktgridctrlkeystest_local;
