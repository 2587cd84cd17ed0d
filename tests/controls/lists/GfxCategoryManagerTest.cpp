// The report list's category rows: titles, filing by time, opening and closing a category with
// a click, and category view without a categoriser keeping every row.
#include "ListsTestSupport.h"

#include "controls/lists/GfxCategoryManager.h"
#include "platform/ui/TestSupport.h"

#include <gtest/gtest.h>

namespace GfxCategoryManagerTest_local {

using namespace liststest;

class GfxCategoryManagerTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        ASSERT_TRUE(owner.Make());
        ASSERT_TRUE(CreateReportList(list, owner));
        auto columns = MakeColumns(2, 80, GFXC_SORTABLE);
        list.SetupList(columns, "", true, 17, false);
        // Rows: item data 1..4, column 1 "A" or "B".
        const char* groups[] = {"A", "B", "B", "C"};
        for (int i = 0; i < 4; ++i) {
            const int row = list.InsertItemEx(i, std::uintptr_t(i + 1));
            list.SetItemString(row, 1, groups[i]);
            list.SetItemString(row, 2, std::to_string(i + 1));
        }
        plat::test::renderWindow(owner);
    }
    // Files each item by its group text (the owner's categoriser).
    void ByGroup()
    {
        CGfxCategoryManager* m = list.GetCategoryManager();
        m->m_itemCategorizer = [](CGfxCategoryManager& manager, std::uintptr_t data) {
            const std::string group = data == 1 ? "A" : data == 4 ? "C" : "B";
            int index = manager.FindTextCategory(group);
            if (index < 0)
                index = manager.AddTextCategory(group, group);
            if (group != "C")
                manager.AddToCategory(index, data);
        };
    }
    std::vector<std::string> Column0()
    {
        std::vector<std::string> out;
        for (int r = 0; r < list.getItemCount(); ++r)
            out.push_back(list.IsCategoryRow(r) ? list.getItemText(r, 0) : "row " + list.getItemText(r, 2));
        return out;
    }
    CellInfoOwner owner;
    CGfxListCtrl list;
};

TEST_F(GfxCategoryManagerTest, TitlesSayElementoForOneMemberElementiOtherwise)
{
    list.CreateCategoryManager();
    ByGroup();
    list.GetCategoryManager()->BuildCategories(list);
    EXPECT_EQ(Column0(), (std::vector<std::string>{"Categoria: A (1 elemento)", "Categoria: B (2 elementi)",
                                                   "Categoria: C (0 elementi)"}));
}

TEST_F(GfxCategoryManagerTest, ATimeEqualToACategorysToTimeFilesIntoTheNextOne)
{
    CGfxCategoryManager m;
    m.AddTimeCategory("morning", 100, 200);
    m.AddTimeCategory("noon", 200, 300);
    EXPECT_EQ(m.FindTimeCategory(100), 0);
    EXPECT_EQ(m.FindTimeCategory(199), 0);
    EXPECT_EQ(m.FindTimeCategory(200), 1);
    EXPECT_EQ(m.FindTimeCategory(300), -1);
    m.AddRangeCategory("low", 0, 10);
    EXPECT_EQ(m.FindRangeCategory(9.5), 2);
    EXPECT_EQ(m.FindRangeCategory(10), -1);
    EXPECT_EQ(m.FindTextCategory("x"), -1);
}

TEST_F(GfxCategoryManagerTest, AClickOnColumnZeroOfACategoryRowClosesItASecondOpensIt)
{
    list.CreateCategoryManager();
    ByGroup();
    list.GetCategoryManager()->BuildCategories(list);
    const auto click = [this](int row) {
        plat::Rect r;
        ASSERT_TRUE(list.getItemRect(row, &r, plat::LVIR_BOUNDS));
        plat::NmListView nm;
        nm.hdr.code = plat::NM_CLICK;
        nm.hdr.from = list.id();
        nm.iItem = row;
        nm.ptAction = plat::Point{r.left + 1, r.top + 2};
        plat::LParam result = 0;
        list.reflect(plat::WM_NOTIFY, 0, reinterpret_cast<plat::LParam>(&nm), &result);
    };
    list.setColumnWidth(0, 18);
    click(1);  // B opens
    EXPECT_EQ(Column0(), (std::vector<std::string>{"Categoria: A (1 elemento)", "Categoria: B (2 elementi)", "row 2",
                                                   "row 3", "Categoria: C (0 elementi)"}));
    EXPECT_EQ(list.getItemData(2), 2u);
    click(1);  // and closes
    EXPECT_EQ(list.getItemCount(), 3);
    click(0);
    EXPECT_EQ(list.getItemCount(), 4);
}

TEST_F(GfxCategoryManagerTest, CategoryViewWithoutACategoriserKeepsEveryRowWithItsItemData)
{
    list.EnableCategoryView(true);
    ASSERT_NE(list.GetCategoryManager(), nullptr);
    EXPECT_EQ(list.getColumnWidth(0), 18);
    ASSERT_EQ(list.getItemCount(), 4);
    list.EnableCategoryView(false);
    EXPECT_EQ(list.GetCategoryManager(), nullptr);
    EXPECT_EQ(list.getColumnWidth(0), 0);
    ASSERT_EQ(list.getItemCount(), 4);
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(list.getItemData(r), std::uintptr_t(r + 1));
        EXPECT_EQ(list.getItemText(r, 2), std::to_string(r + 1));
    }
}

TEST_F(GfxCategoryManagerTest, SortingInCategoryViewRebuildsTheCategoriesAndANewItemIsFiled)
{
    list.CreateCategoryManager();
    ByGroup();
    list.GetCategoryManager()->BuildCategories(list);
    list.GetCategoryManager()->GetCategory(1).open = true;
    list.SortColumn(2, false);
    EXPECT_EQ(Column0(), (std::vector<std::string>{"Categoria: A (1 elemento)", "Categoria: B (2 elementi)", "row 3",
                                                   "row 2", "Categoria: C (0 elementi)"}));
    // A new item of B: the title counts it and its row comes right under the open category.
    const int row = list.InsertItemEx(0, 7);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(list.getItemText(1, 0), "Categoria: B (3 elementi)");
}

} // namespace GfxCategoryManagerTest_local

namespace GfxCategoryManagerTest_local {

TEST_F(GfxCategoryManagerTest, ACategoryRowShowsItsBoxWithAPlusWhileClosed)
{
    list.CreateCategoryManager();
    ByGroup();
    list.GetCategoryManager()->BuildCategories(list);
    list.setColumnWidth(0, 18);
    QImage img = plat::test::renderWindow(owner);
    plat::Rect r;
    ASSERT_TRUE(list.getItemRect(1, &r, plat::LVIR_BOUNDS));
    const auto at = [&](const QImage& image, int x, int y) {
        const plat::Point p = list.clientToScreen(plat::Point{x, y});
        const plat::Point o = owner.clientToScreen(plat::Point{0, 0});
        return ctltest::At(image, p.x - o.x, p.y - o.y);
    };
    const int innerTop = r.top + (r.height() - 12) / 2 + 2;
    EXPECT_EQ(at(img, r.left + 8, innerTop + 1), 0u);      // the plus stroke
    EXPECT_EQ(at(img, r.left + 6, innerTop + 3), 0u);      // the minus
    EXPECT_EQ(at(img, r.left + 6, innerTop + 1), 0xC0C0C0u);
    list.ToggleCategory(1);
    img = plat::test::renderWindow(owner);
    EXPECT_EQ(at(img, r.left + 8, innerTop + 1), 0xC0C0C0u);  // open: no plus
}

} // namespace GfxCategoryManagerTest_local
