// The report list's sorting, the Return key, editor navigation and copying.
#include "ListsTestSupport.h"

#include "controls/lists/GfxListCtrl.h"
#include "controls/lists/SortClass.h"
#include "platform/paint/Clipboard.h"
#include "platform/ui/TestSupport.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTreeWidget>

namespace GfxListCtrlInteractTest_local {

using namespace liststest;

class GfxListCtrlInteractTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        ASSERT_TRUE(owner.Make());
        ASSERT_TRUE(list.create(plat::LVS_REPORT | plat::LVS_OWNERDRAWFIXED | plat::WS_VISIBLE,
                                plat::Rect{0, 0, 450, 250}, owner, 7, 0));
    }
    // Three sortable columns: names, numbers, currency.
    void SetupSorted(const std::vector<std::vector<std::string>>& rows)
    {
        auto columns = MakeColumns(3, 80, GFXC_SORTABLE);
        columns[1]->columnFlags |= GFXC_NUMERIC;
        columns[2]->columnFlags |= GFXC_CURRENCY;
        list.SetupList(columns, "", true, 17, false);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int row = list.InsertItemEx(int(i), 500 + i);
            for (int c = 0; c < 3; ++c)
                list.SetItemString(row, c + 1, rows[i][c]);
        }
    }
    std::vector<std::string> Column(int position)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list.getItemCount(); ++i)
            out.push_back(list.getItemText(i, position));
        return out;
    }
    CellInfoOwner owner;
    CGfxListCtrl list;
};

TEST_F(GfxListCtrlInteractTest, ThreeHeaderClicksSortDescendingAscendingDescending)
{
    SetupSorted({{"b", "2", "0"}, {"c", "3", "0"}, {"a", "1", "0"}});
    QHeaderView* header = list.treeWidget()->header();
    emit header->sectionClicked(1);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(list.GetHeaderCtrl().m_nSortColumn, 1);
    EXPECT_EQ(list.GetHeaderCtrl().m_nSortAscending, 0);
    emit header->sectionClicked(1);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(list.GetHeaderCtrl().m_nSortAscending, 1);
    emit header->sectionClicked(1);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"c", "b", "a"}));
    // Every row keeps its data.
    EXPECT_EQ(list.getItemData(0), 501u);
    EXPECT_EQ(list.getItemData(2), 502u);
}

TEST_F(GfxListCtrlInteractTest, NumbersAndCurrencySortByTheirKeys)
{
    SetupSorted({{"x", "12.34", "1.234,5"}, {"y", "9", "12.35"}, {"z", "-1", "0.5"}});
    list.SortColumn(2, true);
    EXPECT_EQ(Column(2), (std::vector<std::string>{"-1", "9", "12.34"}));
    list.SortColumn(3, false);
    EXPECT_EQ(Column(3), (std::vector<std::string>{"12.35", "1.234,5", "0.5"}));  // 1235, 1234, 5
    struct Case {
        const char* text;
        int number, currency;
    };
    const Case cases[] = {{"1.234,5", 1, 1234}, {"12.34", 12, 1234}, {"abc", 0, 0}, {" -7x", -7, -7},
                          {"99999999999", 2147483647, 2147483647}, {"", 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(CSortClass::NumberKey(c.text), c.number) << c.text;
        EXPECT_EQ(CSortClass::CurrencyKey(c.text), c.currency) << c.text;
    }
}

TEST_F(GfxListCtrlInteractTest, TextsSortWithoutCaseInTheCodePagesOrder)
{
    SetupSorted({{"招商银行", "0", "0"}, {"工商银行", "0", "0"}, {"浦发银行", "0", "0"}});
    list.SortColumn(1, true);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"工商银行", "浦发银行", "招商银行"}));
    EXPECT_EQ(CSortClass::TextKey("abc"), CSortClass::TextKey("ABC"));
    // The second byte of a double-byte character is no letter to fold.
    EXPECT_NE(CSortClass::TextKey("丂"), CSortClass::TextKey("乣"));
}

TEST_F(GfxListCtrlInteractTest, ColumnsThatAreNotSortableOrSortsOffDoNothing)
{
    auto columns = MakeColumns(2, 80);
    list.SetupList(columns, "", true, 17, false);
    list.InsertItemEx(0, 0);
    list.InsertItemEx(1, 0);
    list.SetItemString(0, 1, "b");
    list.SetItemString(1, 1, "a");
    list.SortColumn(1, true);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(list.GetHeaderCtrl().m_nSortColumn, -1);
}

TEST_F(GfxListCtrlInteractTest, TheMenuSortsWorkOnlyOnAColumnUnderTheClick)
{
    SetupSorted({{"b", "0", "0"}, {"a", "0", "0"}});
    list.SetMenuColumn(-1);
    list.send(plat::WM_COMMAND, ID_GFX_SORT_ASCENDING, 0);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"b", "a"}));
    list.SetMenuColumn(1);
    list.send(plat::WM_COMMAND, ID_GFX_SORT_ASCENDING, 0);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"a", "b"}));
    list.send(plat::WM_COMMAND, ID_GFX_SORT_DESCENDING, 0);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"b", "a"}));
    list.ModifyFlags(GFXS_AUTOSORT, 0, 0);
    list.OnSortAscending();
    EXPECT_EQ(Column(1), (std::vector<std::string>{"b", "a"}));
}

TEST_F(GfxListCtrlInteractTest, ReturnWithoutASelectedRowStillNotifiesADoubleClick)
{
    SetupSorted({{"a", "0", "0"}});
    list.ModifyFlags(0, GFXS_RETURNNOTIFY, 0);
    owner.notifications.clear();
    list.send(plat::WM_KEYDOWN, plat::VK_RETURN, 0);
    EXPECT_EQ(std::count(owner.notifications.begin(), owner.notifications.end(), plat::NM_DBLCLK), 1);
    list.ModifyFlags(GFXS_RETURNNOTIFY | GFXS_RETURNEDIT, 0, 0);
    owner.notifications.clear();
    list.send(plat::WM_KEYDOWN, plat::VK_RETURN, 0);
    EXPECT_EQ(std::count(owner.notifications.begin(), owner.notifications.end(), plat::NM_DBLCLK), 0);
}

TEST_F(GfxListCtrlInteractTest, EditorNavigationMovesTheSelection)
{
    auto columns = MakeColumns(3, 80);
    columns[1]->columnFlags = GFXC_EDIT;
    list.SetupList(columns, "", true, 17, false);
    for (int i = 0; i < 4; ++i)
        list.InsertItemEx(i, 0);
    list.setItemState(2, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
    GfxEditNavCell cell{2, 1};
    list.send(GFXM_EDITNAV, kGfxNavDown, reinterpret_cast<plat::LParam>(&cell));
    EXPECT_NE(list.getItemState(3, plat::LVIS_SELECTED), 0u);
    EXPECT_EQ(list.getItemState(2, plat::LVIS_SELECTED), 0u);
    list.send(GFXM_EDITNAV, kGfxNavDown, reinterpret_cast<plat::LParam>(&cell));
    EXPECT_NE(list.getItemState(3, plat::LVIS_SELECTED), 0u);
    EXPECT_EQ(list.getSelectedCount(), 1);
    // Tab: only the edit column (id 2) takes an editor; it wraps to the next row.
    cell = GfxEditNavCell{0, 2};
    list.send(GFXM_EDITNAV, kGfxNavTab, reinterpret_cast<plat::LParam>(&cell));
    EXPECT_EQ(list.GetFocusColumn(), 2);
    EXPECT_NE(list.getItemState(1, plat::LVIS_SELECTED), 0u);
    cell = GfxEditNavCell{1, 2};
    list.send(GFXM_EDITNAV, kGfxNavBackTab, reinterpret_cast<plat::LParam>(&cell));
    EXPECT_NE(list.getItemState(0, plat::LVIS_SELECTED), 0u);
    // Past the last row nothing happens.
    cell = GfxEditNavCell{3, 2};
    list.send(GFXM_EDITNAV, kGfxNavTab, reinterpret_cast<plat::LParam>(&cell));
    EXPECT_EQ(list.getItemState(3, plat::LVIS_SELECTED), 0u);
    list.SetFocusColumn(1);
    list.send(GFXM_EDITNAV, kGfxNavRight, reinterpret_cast<plat::LParam>(&cell));
    EXPECT_EQ(list.GetFocusColumn(), 2);
    list.send(GFXM_EDITNAV, kGfxNavLeft, reinterpret_cast<plat::LParam>(&cell));
    list.send(GFXM_EDITNAV, kGfxNavLeft, reinterpret_cast<plat::LParam>(&cell));
    list.send(GFXM_EDITNAV, kGfxNavLeft, reinterpret_cast<plat::LParam>(&cell));
    EXPECT_EQ(list.GetFocusColumn(), 0);
}

TEST_F(GfxListCtrlInteractTest, CopyingGivesTabsAndLineFeeds)
{
    list.InsertColumnEx(0, "x", 0, 50, 0);
    list.InsertColumnEx(1, "y", 0, 50, 0);
    EXPECT_FALSE(list.CopyToClipboard(true));
    const char* texts[][2] = {{"a", "b"}, {"e", "f"}, {"c", "d"}};
    for (int i = 0; i < 3; ++i) {
        list.InsertItemEx(i, 0);
        list.setItemText(i, 0, texts[i][0]);
        list.setItemText(i, 1, texts[i][1]);
    }
    list.setItemState(0, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
    list.setItemState(2, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
    ASSERT_TRUE(list.CopyToClipboard(true));
    EXPECT_EQ(plat::getClipboardText(), "a\tb\nc\td");
    std::string ten = "a\tb\ne\tf\nc\td";
    for (int i = 3; i < 10; ++i)
        ten += "\n\t";
    EXPECT_EQ(list.GetClipboardText(false), ten);
}

TEST_F(GfxListCtrlInteractTest, AClickMovesTheFocusedColumnAndSelectsTheRow)
{
    SetupSorted({{"a", "1", "1"}, {"b", "2", "2"}});
    plat::Rect r1;
    ASSERT_TRUE(list.getItemRect(1, &r1));
    plat::NmListView click;
    click.hdr.code = plat::NM_CLICK;
    click.iItem = 1;
    click.ptAction = plat::Point{list.getColumnWidth(0) + list.getColumnWidth(1) + 5, (r1.top + r1.bottom) / 2};
    plat::LParam result = 0;
    ASSERT_TRUE(list.reflect(plat::WM_NOTIFY, 7, reinterpret_cast<plat::LParam>(&click), &result));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(list.GetFocusColumn(), 2);
    EXPECT_NE(list.getItemState(1, plat::LVIS_SELECTED), 0u);
    plat::Rect cell;
    ASSERT_TRUE(list.GetCellRect(1, 2, &cell));
    EXPECT_EQ(cell.left, list.getColumnWidth(0) + list.getColumnWidth(1));
    EXPECT_EQ(cell.bottom, r1.bottom - 1);
    EXPECT_FALSE(list.GetCellRect(1, 0, &cell));  // the leading column is 0 pixels wide
    EXPECT_FALSE(list.EnsureColumnVisible(0));
    EXPECT_TRUE(list.EnsureColumnVisible(3));
}

} // namespace GfxListCtrlInteractTest_local

#include <QApplication>
#include <QMouseEvent>

namespace GfxListCtrlInteractTest_local {

// A divider drag on the list's header, as the user makes it.
void DragDivider(QHeaderView* header, int fromX, int toX)
{
    QWidget* vp = header->viewport();
    const int y = header->height() / 2;
    const auto send = [vp, y](QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(x, y), vp->mapToGlobal(QPointF(x, y)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    };
    send(QEvent::MouseButtonPress, fromX, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, toX, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, toX, Qt::LeftButton, Qt::NoButton);
}

TEST_F(GfxListCtrlInteractTest, DragsKeepColumnsAtSixteenPixelsAndLockedOnesWhole)
{
    list.InsertColumnEx(0, "a", 0, 60, 0);
    list.InsertColumnEx(1, "b", 0, 60, 0);
    list.InsertColumnEx(2, "c", 0, 60, 0);
    list.InsertColumnEx(3, "d", 0, 60, GFXC_FIXEDWIDTH);
    plat::test::renderWindow(owner);
    QHeaderView* header = list.treeWidget()->header();
    DragDivider(header, 179, 130);  // column 2 to 11 pixels
    EXPECT_EQ(list.getColumnWidth(2), 60);
    DragDivider(header, 179, 150);  // to 31
    EXPECT_EQ(list.getColumnWidth(2), 31);
    DragDivider(header, 59, 4);  // the first column may go under sixteen
    EXPECT_EQ(list.getColumnWidth(0), 5);
    const int right3 = list.getColumnWidth(0) + list.getColumnWidth(1) + list.getColumnWidth(2) + 59;
    DragDivider(header, right3, right3 + 40);
    EXPECT_EQ(list.getColumnWidth(3), 60);
}

} // namespace GfxListCtrlInteractTest_local

namespace GfxListCtrlInteractTest_local {

TEST_F(GfxListCtrlInteractTest, ADroppedColumnMovesWithItsTextsAndTheLayoutIsSaved)
{
    auto columns = MakeColumns(3, 80);
    list.SetupList(columns, "拖", true, 17, false);
    const int row = list.InsertItemEx(0, 0);
    for (int id = 1; id <= 3; ++id)
        list.SetItemInt(row, id, id * 10);
    QHeaderView* header = list.treeWidget()->header();
    header->moveSection(1, 3);  // column 1 two places right
    ASSERT_EQ(list.GetColumnCount(), 4);
    EXPECT_EQ(list.GetColumnId(1), 2);
    EXPECT_EQ(list.GetColumnId(3), 1);
    EXPECT_EQ(list.getItemText(row, 3), "10");
    EXPECT_EQ(header->visualIndex(3), 3);  // the header shows the list's order again
    const std::string ini = path("Setting/Gfx-Column.ini");
    EXPECT_EQ(plat::profile::readString("GfxLists\\拖", "DefColId 1", "", ini), "2");
    EXPECT_EQ(plat::profile::readString("GfxLists\\拖", "DefColId 3", "", ini), "1");
    // Back one place left.
    header->moveSection(3, 2);
    EXPECT_EQ(list.GetColumnId(2), 1);
    EXPECT_EQ(list.GetColumnId(3), 3);
    list.EnableHeaderDrag(false);
    header->moveSection(1, 2);
    EXPECT_EQ(list.GetColumnId(1), 2);
}

} // namespace GfxListCtrlInteractTest_local

namespace GfxListCtrlInteractTest_local {

TEST_F(GfxListCtrlInteractTest, WithScrollBarsOnEachBarIsEnabledOnlyWhenNeeded)
{
    auto columns = MakeColumns(2, 80);
    list.SetupList(columns, "", true, 17, false);
    list.ModifyFlags(0, GFXS_SCROLLBARS, 0);
    list.UpdateScrollBars();
    EXPECT_FALSE(list.isScrollBarCtrlEnabled(plat::SB_VERT));
    EXPECT_FALSE(list.isScrollBarCtrlEnabled(plat::SB_HORZ));
    for (int i = 0; i < 40; ++i)
        list.InsertItemEx(i, 0);
    list.UpdateScrollBars();
    EXPECT_TRUE(list.isScrollBarCtrlEnabled(plat::SB_VERT));
    EXPECT_FALSE(list.isScrollBarCtrlEnabled(plat::SB_HORZ));  // 160 of 450 pixels
    list.setColumnWidth(2, 600);
    list.UpdateScrollBars();
    EXPECT_TRUE(list.isScrollBarCtrlEnabled(plat::SB_HORZ));
}

} // namespace GfxListCtrlInteractTest_local
