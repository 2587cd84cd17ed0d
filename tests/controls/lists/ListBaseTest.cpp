// The enhanced list's model: hidden columns keep their cells and widths, the sort column
// follows clicks, deletions and insertions, owner data stays the owner's, and the column layout
// goes to the profile and comes back only when the whole record is sound.
#include "tests/controls/lists/ListsTestSupport.h"

#include "tests/common/TestAppServices.h"
#include "controls/lists/ListCtrlEx.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"
#include "platform/controls/Resources.h"
#include "platform/ui/App.h"

#include <array>

namespace listbasetest_local {

using liststest::CellInfoOwner;

class ListBaseTest : public liststest::ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        ASSERT_TRUE(owner.Make());
        ASSERT_TRUE(list.Create(plat::WS_CHILD | plat::WS_VISIBLE, {0, 0, 400, 200}, owner, 7));
        for (int c = 0; c < 3; ++c) {
            LvColumn col;
            col.mask = LVCF_TEXT | LVCF_WIDTH;
            col.text = "col" + std::to_string(c);
            col.cx = 50 + 10 * c;
            ASSERT_EQ(list.InsertColumn(c, col), c);
        }
        for (int r = 0; r < 3; ++r) {
            LvItemEx item;
            item.mask = plat::LVIF_TEXT | plat::LVIF_PARAM;
            item.iItem = r;
            item.text = "r" + std::to_string(r);
            item.lParam = 100 + r;
            ASSERT_EQ(list.InsertItem(item), r);
            for (int c = 1; c < 3; ++c) ASSERT_TRUE(list.SetItemText(r, c, Cell(r, c)));
        }
    }
    static std::string Cell(int r, int c) { return "r" + std::to_string(r) + "c" + std::to_string(c); }
    std::string Text(int item, int column) const
    {
        LvItemEx sub;
        sub.iSubItem = column;
        list.GetItemText(item, &sub);
        return sub.text;
    }
    // A click on the header item at a physical position, as the control reports it.
    int Click(int physical)
    {
        plat::NmListView nm;
        nm.hdr.code = plat::LVN_COLUMNCLICK;
        nm.iSubItem = physical;
        list.OnColumnClick(nm);
        return nm.iSubItem;
    }
    CellInfoOwner owner;
    CListCtrlEx list;
};

TEST_F(ListBaseTest, AHiddenColumnKeepsItsCellsAndWidthAndGetsThemBackWhenShown)
{
    list.EnableColumnHiding(1, true);
    list.ShowColumn(1, false);
    ASSERT_EQ(list.columnCount(), 2);
    EXPECT_EQ(list.getColumnText(1), "col2");
    EXPECT_EQ(list.getItemText(0, 1), Cell(0, 2));
    // A text set in the hidden column leaves the control as it was.
    LvItemEx set;
    set.mask = plat::LVIF_TEXT;
    set.iItem = 2;
    set.iSubItem = 1;
    set.text = "new";
    ASSERT_TRUE(list.SetItem(set));
    EXPECT_EQ(list.columnCount(), 2);
    EXPECT_EQ(list.getItemText(2, 1), Cell(2, 2));
    EXPECT_EQ(Text(2, 1), "new");
    EXPECT_EQ(list.GetColumnWidth(1), 0);
    list.ShowColumn(1, true);
    ASSERT_EQ(list.columnCount(), 3);
    EXPECT_EQ(list.getColumnText(1), "col1");
    EXPECT_EQ(list.getItemText(0, 1), Cell(0, 1));
    EXPECT_EQ(list.getItemText(1, 1), Cell(1, 1));
    EXPECT_EQ(list.getItemText(2, 1), "new");
    EXPECT_EQ(list.getItemText(0, 2), Cell(0, 2));
    EXPECT_EQ(list.GetColumnWidth(1), 60);
}

TEST_F(ListBaseTest, AWidthSetOnAHiddenColumnReturnsWhenItIsShown)
{
    list.EnableColumnHiding(2, true);
    list.ShowColumn(2, false);
    EXPECT_EQ(list.GetColumnWidth(2), 0);
    ASSERT_TRUE(list.SetColumnWidth(2, 33));
    EXPECT_EQ(list.GetColumnWidth(2), 0);
    list.ShowColumn(2, true);
    EXPECT_EQ(list.GetColumnWidth(2), 33);
    // A column that may not be hidden stays.
    list.ShowColumn(0, false);
    EXPECT_EQ(list.columnCount(), 3);
}

TEST_F(ListBaseTest, ShowingTheFirstColumnAgainMovesTheOldFirstColumnsTextsAlong)
{
    list.EnableColumnHiding(0, true);
    list.ShowColumn(0, false);
    EXPECT_EQ(list.getItemText(1, 0), Cell(1, 1));
    list.ShowColumn(0, true);
    EXPECT_EQ(list.getItemText(1, 0), "r1");
    EXPECT_EQ(list.getItemText(1, 1), Cell(1, 1));
    EXPECT_EQ(list.getItemText(1, 2), Cell(1, 2));
}

TEST_F(ListBaseTest, HeaderClicksSetTheSortColumnAndDirection)
{
    EXPECT_EQ(Click(1), 1);
    EXPECT_EQ(list.GetSortColumn(), 2);
    Click(1);
    EXPECT_EQ(list.GetSortColumn(), -2);
    Click(2);
    EXPECT_EQ(list.GetSortColumn(), 3);
    // With column 1 hidden, physical 1 is logical 2: the parent hears the logical index.
    list.EnableColumnHiding(1, true);
    list.ShowColumn(1, false);
    EXPECT_EQ(Click(1), 2);
    EXPECT_EQ(list.GetSortColumn(), -3);
}

TEST_F(ListBaseTest, DeletingAndInsertingColumnsMoveTheSortColumn)
{
    struct Case {
        const char* name;
        int sort;
        int deleted;
        int expected;
    } cases[] = {{"the sort column itself", 2, 1, 0},
                 {"the one after it", 2, 2, 2},
                 {"one before it", 2, 0, 1},
                 {"one before a descending one", -3, 0, -2}};
    for (const Case& c : cases) {
        CListCtrlEx l;
        ASSERT_TRUE(l.Create(plat::WS_CHILD, {0, 0, 300, 100}, owner, 8));
        for (int i = 0; i < 3; ++i) {
            LvColumn col;
            col.mask = LVCF_TEXT;
            col.text = "c";
            l.InsertColumn(i, col);
        }
        l.SetSortColumn(c.sort);
        ASSERT_TRUE(l.DeleteColumn(c.deleted)) << c.name;
        EXPECT_EQ(l.GetSortColumn(), c.expected) << c.name;
    }
    list.SetSortColumn(-2);
    LvColumn col;
    col.mask = LVCF_TEXT;
    col.text = "front";
    ASSERT_EQ(list.InsertColumn(0, col), 0);
    EXPECT_EQ(list.GetSortColumn(), -3);
    EXPECT_EQ(Text(1, 2), Cell(1, 1));  // the cells moved along with their columns
    EXPECT_FALSE(list.DeleteColumn(9));
    EXPECT_EQ(list.InsertColumn(9, col), -1);
}

TEST_F(ListBaseTest, OwnerDataIsTheOwnersAndFindsWrapAroundToTheFirstItem)
{
    LvItemEx plain;
    plain.mask = plat::LVIF_TEXT;
    plain.iItem = 3;
    plain.text = "no data";
    ASSERT_EQ(list.InsertItem(plain), 3);
    LvItemEx get;
    get.mask = plat::LVIF_PARAM;
    get.iItem = 3;
    get.lParam = 77;
    ASSERT_TRUE(list.GetItem(&get));
    EXPECT_EQ(get.lParam, 0u);
    get.iItem = 1;
    ASSERT_TRUE(list.GetItem(&get));
    EXPECT_EQ(get.lParam, 101u);
    LvFindInfo find;
    find.flags = LVFI_PARAM | LVFI_WRAP;
    find.lParam = 100;
    EXPECT_EQ(list.FindItem(find, 3), 0);
    find.flags = LVFI_PARAM;
    EXPECT_EQ(list.FindItem(find, 3), -1);
    find.lParam = 102;
    EXPECT_EQ(list.FindItem(find, 0), 2);
    LvItemEx negative;
    negative.mask = plat::LVIF_TEXT;
    negative.iItem = -1;
    EXPECT_EQ(list.InsertItem(negative), -1);
    // Sorting compares the owner's data, not the records behind it.
    ASSERT_TRUE(list.SortItems([](std::uintptr_t a, std::uintptr_t b, std::uintptr_t) { return int(b) - int(a); }, 0));
    EXPECT_EQ(list.GetItemOwnerData(0), 102u);
    EXPECT_EQ(list.getItemText(0, 0), "r2");
    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_EQ(list.getItemCount(), 3);
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.getItemCount(), 0);
}

TEST_F(ListBaseTest, AHiddenColumnsTextIsCutAtACharacterBoundary)
{
    LvColumn col;
    col.mask = LVCF_TEXT;
    col.text = "浦发银行";
    ASSERT_TRUE(list.SetColumn(2, col));
    ASSERT_TRUE(list.SetItemText(0, 2, "浦发银行"));
    list.EnableColumnHiding(2, true);
    list.ShowColumn(2, false);
    LvColumn get;
    get.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_ORDER | LVCF_SUBITEM;
    get.cchTextMax = 8;  // room for 7 bytes: two whole characters
    ASSERT_TRUE(list.GetColumn(2, &get));
    EXPECT_EQ(get.text, "浦发");
    EXPECT_EQ(get.cx, 70);
    EXPECT_EQ(get.iOrder, 2);
    EXPECT_EQ(get.iSubItem, 2);
    LvItemEx item;
    item.mask = plat::LVIF_TEXT;
    item.iSubItem = 2;
    item.cchTextMax = 4;
    item.iItem = 0;
    ASSERT_TRUE(list.GetItem(&item));
    EXPECT_EQ(item.text, "浦");
}

TEST_F(ListBaseTest, OrdersFollowTheOrderArrayAndHeaderDrags)
{
    const std::array<int, 3> wanted{2, 0, 1};
    ASSERT_TRUE(list.SetColumnOrderArray(3, wanted.data()));
    std::array<int, 3> got{};
    EXPECT_EQ(list.GetColumnOrderArray(3, got.data()), 3);
    EXPECT_EQ(got, wanted);
    EXPECT_EQ(list.getColumnOrderArray(), (std::vector<int>{2, 0, 1}));
    // A repeated entry is refused and changes nothing.
    const std::array<int, 3> repeated{0, 0, 1};
    EXPECT_FALSE(list.SetColumnOrderArray(3, repeated.data()));
    list.GetColumnOrderArray(3, got.data());
    EXPECT_EQ(got, wanted);
    // Dragging header item 0 (logical 0) to the end.
    plat::NmHeader nm;
    nm.hdr.code = plat::HDN_ENDDRAG;
    nm.iItem = 0;
    nm.order = 2;
    list.OnHeaderNotify(nm);
    list.GetColumnOrderArray(3, got.data());
    EXPECT_EQ(got, (std::array<int, 3>{2, 1, 0}));
}

TEST_F(ListBaseTest, TheExtendedStyleMaskKeepsTheOtherBits)
{
    list.SetExtendedStyle(0, plat::LVS_EX_FULLROWSELECT);
    EXPECT_EQ(list.SetExtendedStyle(plat::LVS_EX_GRIDLINES, 0), plat::LVS_EX_FULLROWSELECT);
    EXPECT_EQ(list.GetExtendedStyle(), plat::LVS_EX_FULLROWSELECT);
    list.SetExtendedStyle(plat::LVS_EX_GRIDLINES, plat::LVS_EX_GRIDLINES);
    EXPECT_EQ(list.GetExtendedStyle(), plat::LVS_EX_FULLROWSELECT | plat::LVS_EX_GRIDLINES);
}

TEST_F(ListBaseTest, ACallbackTextIsAskedOfTheParent)
{
    std::vector<int> asked;
    struct Parent : plat::Window {
        std::vector<int>* asked = nullptr;
        bool onNotify(plat::WParam, plat::NotifyHeader* h, plat::LParam*) override
        {
            if (h->code != plat::LVN_GETDISPINFO) return false;
            auto* info = reinterpret_cast<plat::NmLvDispInfo*>(h);
            asked->push_back(info->item.iSubItem);
            info->item.text = "from parent";
            return true;
        }
    } parent;
    parent.asked = &asked;
    plat::CreateParams p;
    p.style = plat::WS_POPUP;
    p.rect = {0, 0, 200, 100};
    ASSERT_TRUE(parent.create(p));
    CListCtrlEx l;
    ASSERT_TRUE(l.Create(plat::WS_CHILD, {0, 0, 200, 100}, parent, 3));
    LvColumn col;
    col.mask = LVCF_TEXT;
    l.InsertColumn(0, col);
    l.InsertColumn(1, col);
    LvItemEx item;
    item.mask = plat::LVIF_TEXT;
    item.textCallback = true;
    ASSERT_EQ(l.InsertItem(item), 0);
    EXPECT_EQ([&] { LvItemEx s; s.iSubItem = 0; l.GetItemText(0, &s); return s.text; }(), "from parent");
    ASSERT_EQ(asked.size(), 1u);
    // The control's own question: stored texts are answered, callbacks go on to the parent.
    ASSERT_TRUE(l.SetItemText(0, 1, "stored"));
    plat::NmLvDispInfo info;
    info.hdr.code = plat::LVN_GETDISPINFO;
    info.item.mask = plat::LVIF_TEXT;
    info.item.iSubItem = 1;
    EXPECT_TRUE(l.OnGetDispInfo(info));
    EXPECT_EQ(info.item.text, "stored");
    EXPECT_EQ(info.item.iSubItem, 1);
    info.item.iSubItem = 0;
    info.item.text.clear();
    EXPECT_TRUE(l.OnGetDispInfo(info));
    EXPECT_EQ(info.item.text, "from parent");
    EXPECT_EQ(asked.size(), 2u);
}

// ---- the layout in the profile ---------------------------------------------------------------

class ListStateTest : public ListBaseTest {
protected:
    std::string Entry(const std::string& name) { return app.GetProfileString("Lists", name, ""); }
    void WriteBlob(const std::vector<std::uint8_t>& blob) { app.WriteProfileBinary("Lists", "rss0", blob.data(), blob.size()); }
    static void Put(std::vector<std::uint8_t>& b, std::int32_t v)
    {
        for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(std::uint32_t(v) >> (8 * i)));
    }
    static std::vector<std::uint8_t> Blob(int count, int sort, const std::vector<std::array<int, 3>>& columns)
    {
        std::vector<std::uint8_t> b;
        Put(b, count);
        Put(b, sort);
        for (const auto& c : columns) {
            b.push_back(std::uint8_t(c[0]));
            Put(b, c[1]);
            Put(b, c[2]);
        }
        return b;
    }
    std::array<int, 3> Orders()
    {
        std::array<int, 3> got{};
        list.GetColumnOrderArray(3, got.data());
        return got;
    }
    commontest::TestAppServices app;
};

TEST_F(ListStateTest, SaveWritesTheBlobAsLettersAndTheStyle)
{
    list.EnableColumnHiding(1, true);
    list.ShowColumn(1, false);
    list.SetSortColumn(-3);
    ASSERT_TRUE(list.SaveState("Lists", "rss"));
    const std::string letters = Entry("rss0");
    ASSERT_EQ(letters.size(), 70u);
    for (char ch : letters) EXPECT_TRUE(ch >= 'A' && ch <= 'P') << ch;
    const std::vector<std::uint8_t> blob = app.GetProfileBinary("Lists", "rss0");
    EXPECT_EQ(blob, Blob(3, -3, {{1, 50, 0}, {0, 60, 1}, {1, 70, 2}}));
    EXPECT_EQ(app.GetProfileInt("Lists", "rss-Style0", 0), int(list.style()));
    // Another variant writes under its own number; a list without columns writes nothing.
    list.m_nVariant = 4;
    ASSERT_TRUE(list.SaveState("Lists", "rss"));
    EXPECT_EQ(Entry("rss4").size(), 70u);
    CListCtrlEx empty;
    ASSERT_TRUE(empty.Create(plat::WS_CHILD, {0, 0, 10, 10}, owner, 9));
    EXPECT_FALSE(empty.SaveState("Lists", "none"));
    EXPECT_EQ(Entry("none0"), "");
}

TEST_F(ListStateTest, RestoreBringsTheLayoutBack)
{
    list.EnableColumnHiding(1, true);
    WriteBlob(Blob(3, 2, {{1, 44, 2}, {0, 55, 0}, {1, 0, 1}}));
    ASSERT_TRUE(list.RestoreState("Lists", "rss"));
    EXPECT_EQ(list.GetSortColumn(), 2);
    EXPECT_FALSE(list.IsColumnVisible(1));
    EXPECT_EQ(list.GetColumnWidth(0), 44);
    EXPECT_EQ(list.GetColumnWidth(2), 70);  // a width below 1 keeps the current one
    EXPECT_EQ(Orders(), (std::array<int, 3>{1, 2, 0}));
    LvColumn col;
    col.mask = LVCF_WIDTH;
    ASSERT_TRUE(list.GetColumn(1, &col));
    EXPECT_EQ(col.cx, 55);
    // The control shows the visible ones in their order: column 2, then column 0.
    EXPECT_EQ(list.getColumnOrderArray(), (std::vector<int>{1, 0}));
}

TEST_F(ListStateTest, ABlobOfAnotherCountIsIgnoredButTheStyleIsApplied)
{
    WriteBlob(Blob(2, 1, {{1, 10, 1}, {1, 10, 0}}));
    const int style = int(list.style() | plat::LVS_SHOWSELALWAYS);
    app.WriteProfileInt("Lists", "rss-Style0", style);
    EXPECT_TRUE(list.RestoreState("Lists", "rss"));
    EXPECT_EQ(list.GetSortColumn(), 0);
    EXPECT_EQ(list.GetColumnWidth(0), 50);
    EXPECT_TRUE(list.style() & plat::LVS_SHOWSELALWAYS);
    // A missing blob gives FALSE; the style is read all the same.
    EXPECT_FALSE(list.RestoreState("Lists", "absent"));
}

TEST_F(ListStateTest, AnUnsoundBlobChangesNothing)
{
    list.EnableColumnHiding(1, true);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> blob;
        bool result;
    } cases[] = {
        {"two columns on one order", Blob(3, 1, {{1, 11, 0}, {0, 22, 0}, {1, 33, 1}}), false},
        {"an order past the columns", Blob(3, 1, {{1, 11, 0}, {0, 22, 1}, {1, 33, 3}}), false},
        {"a sort column past the columns", Blob(3, 5, {{1, 11, 0}, {0, 22, 1}, {1, 33, 2}}), false},
        {"a descending one past them", Blob(3, -4, {{1, 11, 0}, {0, 22, 1}, {1, 33, 2}}), false},
        {"a truncated record", [] { auto b = Blob(3, 1, {{1, 11, 0}, {0, 22, 1}, {1, 33, 2}}); b.pop_back(); return b; }(), true},
    };
    for (const Case& c : cases) {
        WriteBlob(c.blob);
        EXPECT_EQ(list.RestoreState("Lists", "rss"), c.result) << c.name;
        EXPECT_EQ(list.GetSortColumn(), 0) << c.name;
        EXPECT_TRUE(list.IsColumnVisible(1)) << c.name;
        EXPECT_EQ(list.GetColumnWidth(0), 50) << c.name;
        EXPECT_EQ(Orders(), (std::array<int, 3>{0, 1, 2})) << c.name;
    }
}

}  // namespace listbasetest_local
using namespace listbasetest_local;

namespace listbasetest_local {

TEST_F(ListBaseTest, TheHeaderMenuListsTheColumnsAndItsChoiceTogglesOne)
{
    // Without a hideable column there is no menu.
    int opened = 0;
    plat::setMenuTrackHook([&](const plat::Menu&) -> std::uint32_t {
        ++opened;
        return 0;
    });
    list.OnHeaderContextMenu({10, 5});
    EXPECT_EQ(opened, 0);
    list.EnableColumnHiding(2, true);
    list.EnableColumnHiding(1, true);
    list.ShowColumn(1, false);
    std::vector<std::pair<std::string, std::uint32_t>> items;
    plat::setMenuTrackHook([&](const plat::Menu& menu) -> std::uint32_t {
        ++opened;
        for (std::uint32_t i = 0; i < 3; ++i)
            items.emplace_back(menu.getMenuString(i, plat::MF_BYPOSITION), menu.getMenuState(i, plat::MF_BYPOSITION));
        return 2;
    });
    list.OnHeaderContextMenu({10, 5});
    plat::setMenuTrackHook(nullptr);
    EXPECT_EQ(opened, 1);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].first, "col0");
    EXPECT_TRUE(items[0].second & plat::MF_CHECKED);
    EXPECT_TRUE(items[0].second & plat::MF_GRAYED);
    EXPECT_FALSE(items[1].second & plat::MF_CHECKED);
    EXPECT_FALSE(items[1].second & plat::MF_GRAYED);
    EXPECT_TRUE(items[2].second & plat::MF_CHECKED);
    // The choice reaches the list as its command: column 2 goes.
    for (int i = 0; i < 20 && list.IsColumnVisible(2); ++i) plat::App::processEvents(5);
    EXPECT_FALSE(list.IsColumnVisible(2));
}

}  // namespace listbasetest_local

namespace listbasetest_local {

TEST_F(ListBaseTest, TheFocusMarkFollowsTheFirstSelectedItemWithTheFocus)
{
    list.setItemState(1, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
    list.setItemState(2, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
    list.OnSetFocus();
    EXPECT_TRUE(list.getItemState(1, plat::LVIS_FOCUSED) & plat::LVIS_FOCUSED);
    list.OnKillFocus();
    EXPECT_FALSE(list.getItemState(1, plat::LVIS_FOCUSED) & plat::LVIS_FOCUSED);
    EXPECT_FALSE(list.getItemState(2, plat::LVIS_FOCUSED) & plat::LVIS_FOCUSED);
}

TEST_F(ListBaseTest, ASmallImageListPutsTheSortMarksBackIntoTheHeader)
{
    plat::ImageList small(16, 16);
    list.SetImageList(&small, plat::LVSIL_SMALL);
    EXPECT_EQ(list.smallImages(), &small);
    ASSERT_NE(list.GetSortImages(), nullptr);
    EXPECT_EQ(list.GetHeader().GetFormatImageList(), list.GetSortImages());
    EXPECT_EQ(list.GetSortImages()->imageSize(), (plat::Size{kListSortMarkSize, kListSortMarkSize}));
    // The mark bitmap is in the resources from then on, drawn here when the program has none.
    EXPECT_TRUE(plat::resources::contains(plat::ResourceKind::Bitmap, kIdbListSortMarks));
}

}  // namespace listbasetest_local
