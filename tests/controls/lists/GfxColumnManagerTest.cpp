// Column definitions, the shown columns and their layout in Gfx-Column.ini.
#include "ListsTestSupport.h"

#include "controls/lists/GfxColumnManager.h"
#include "platform/base/Profile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace GfxColumnManagerTest_local {

using namespace liststest;
namespace fs = std::filesystem;

class GfxColumnManagerTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        manager = std::make_unique<CGfxColumnManager>();
        for (int i = 0; i < 4; ++i) {
            const std::string text = "h" + std::to_string(i);
            manager->DefineColumn(i, text.c_str(), nullptr, i % 3, 50 + i, GFXC_SORTABLE, -1, "d");
        }
        const int ids[] = {0, 1, 2, 3};
        manager->SetDisplayedColumns(4, ids);
        ini = path("Setting/Gfx-Column.ini");
    }
    std::string Read(const std::string& key) { return plat::profile::readString(kSection, key, "<none>", ini); }
    void Write(const std::string& key, const std::string& value)
    {
        ASSERT_TRUE(plat::profile::writeString(kSection, key, value, ini));
    }
    static constexpr const char* kSection = "GfxLists\\单";
    // Made once the program folder is the test's.
    std::unique_ptr<CGfxColumnManager> manager;
    std::string ini;
};

TEST_F(GfxColumnManagerTest, TheFileIsInTheSettingFolder) { EXPECT_EQ(manager->iniPath, ini); }

TEST_F(GfxColumnManagerTest, AnEmptyListNameNeverTouchesTheFile)
{
    manager->SaveLayout("");
    manager->LoadLayout("");
    manager->DeleteSavedLayout();
    EXPECT_FALSE(fs::exists(ini));
}

TEST_F(GfxColumnManagerTest, SavingTwoOfFourWritesTheShownIdsAndEveryDefinition)
{
    const int ids[] = {2, 0};
    manager->SetDisplayedColumns(2, ids);
    manager->SaveLayout("单");
    EXPECT_EQ(Read("NumDef"), "2");
    EXPECT_EQ(Read("DefNum"), "2");
    EXPECT_EQ(Read("DefColId 0"), "2");
    EXPECT_EQ(Read("DefColId 1"), "0");
    EXPECT_EQ(Read("DefColId 2"), "<none>");
    for (int n = 0; n < 4; ++n) {
        const std::string i = std::to_string(n);
        EXPECT_EQ(Read("ColDef_id_" + i), i);
        EXPECT_EQ(Read("ColDef_width_" + i), std::to_string(50 + n));
        EXPECT_EQ(Read("ColDef_text_" + i), "h" + i);
        EXPECT_EQ(Read("ColDef_textdt_" + i), "");
        EXPECT_EQ(Read("ColDef_descr_" + i), "d");
        EXPECT_EQ(Read("ColDef_dwdata_" + i), "32");
    }
    EXPECT_EQ(Read("ColDef_id_4"), "<none>");
}

TEST_F(GfxColumnManagerTest, LoadingReadsOnlyTheKeysOfTheShownIds)
{
    Write("NumDef", "2");
    Write("DefColId 0", "3");
    Write("DefColId 1", "1");
    Write("DefNum", "2");
    for (int n = 0; n < 4; ++n) {
        const std::string i = std::to_string(n);
        Write("ColDef_id_" + i, i);
        Write("ColDef_width_" + i, std::to_string(100 + n));
        Write("ColDef_text_" + i, "saved" + i);
    }
    manager->LoadLayout("单");
    EXPECT_EQ(manager->displayedIds, (std::vector<int>{3, 1}));
    EXPECT_EQ(manager->displayedCount, 2);
    EXPECT_EQ(manager->columns[3].width, 103);
    EXPECT_EQ(manager->columns[1].text, "saved1");
    // Not shown: the program's values stay.
    EXPECT_EQ(manager->columns[0].width, 50);
    EXPECT_EQ(manager->columns[2].text, "h2");
    // Keys missing from the file keep the current numbers.
    EXPECT_EQ(manager->columns[3].align, 0);
    EXPECT_EQ(manager->columns[3].dwData, GFXC_SORTABLE);
}

TEST_F(GfxColumnManagerTest, AMissingHeadingKeyClearsTheHeading)
{
    Write("NumDef", "1");
    Write("DefColId 0", "2");
    Write("DefNum", "1");
    Write("ColDef_id_2", "2");
    manager->LoadLayout("单");
    EXPECT_EQ(manager->columns[2].text, "");
    EXPECT_EQ(manager->columns[2].descr, "");
}

TEST_F(GfxColumnManagerTest, NoShownCountKeepsTheProgramsColumns)
{
    Write("NumDef", "0");
    Write("DefColId 0", "3");
    Write("DefNum", "1");
    Write("ColDef_id_0", "0");
    Write("ColDef_text_0", "x");
    manager->LoadLayout("单");
    EXPECT_EQ(manager->displayedIds, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(manager->columns[0].text, "h0");
}

TEST_F(GfxColumnManagerTest, HugeCountsAreCappedAndUnknownIdsDropped)
{
    Write("NumDef", "100000");
    Write("DefNum", "100000");
    Write("DefColId 0", "40");
    Write("DefColId 1", "-3");
    Write("DefColId 2", "2");
    Write("ColDef_id_2", "2");
    Write("ColDef_width_2", "77");
    manager->LoadLayout("单");
    EXPECT_EQ(manager->displayedIds, (std::vector<int>{2}));
    EXPECT_EQ(manager->columns[2].width, 77);
    // A layout that names none of the columns leaves the program's order.
    CGfxColumnManager other(*manager);
    Write("DefColId 2", "40");
    const int ids[] = {0, 1};
    other.SetDisplayedColumns(2, ids);
    other.LoadLayout("单");
    EXPECT_EQ(other.displayedIds, (std::vector<int>{0, 1}));
}

TEST_F(GfxColumnManagerTest, ASavedIdNamingNoColumnIsIgnored)
{
    Write("NumDef", "1");
    Write("DefColId 0", "1");
    Write("DefNum", "1");
    Write("ColDef_id_1", "9");
    Write("ColDef_text_1", "other");
    manager->LoadLayout("单");
    EXPECT_EQ(manager->columns[1].text, "h1");
}

TEST_F(GfxColumnManagerTest, DeleteSavedLayoutRemovesTheListsSection)
{
    manager->listName = "单";
    manager->SaveLayout("单");
    ASSERT_TRUE(plat::profile::writeString("GfxLists\\别", "NumDef", "1", ini));
    manager->DeleteSavedLayout();
    EXPECT_FALSE(plat::profile::hasSection(kSection, ini));
    EXPECT_TRUE(plat::profile::hasSection("GfxLists\\别", ini));
}

TEST_F(GfxColumnManagerTest, TheCopyHasEveryDefinitionAndNoName)
{
    manager->listName = "单";
    CGfxColumnManager copy(*manager);
    EXPECT_EQ(copy.columnCount, 4);
    EXPECT_EQ(copy.columns[3].text, "h3");
    EXPECT_EQ(copy.displayedIds, manager->displayedIds);
    EXPECT_TRUE(copy.listName.empty());
    EXPECT_EQ(copy.FindColumn(2), 2);
    EXPECT_EQ(copy.FindColumn(7), -1);
    EXPECT_FALSE(copy.SetDisplayedColumns(0, nullptr));
    EXPECT_EQ(copy.displayedCount, 0);
    EXPECT_FALSE(copy.IsColumnDisplayed(1));
}

class ColumnsOnAList : public GfxColumnManagerTest {
protected:
    void SetUp() override
    {
        GfxColumnManagerTest::SetUp();
        ASSERT_TRUE(owner.Make());
        ASSERT_TRUE(list.create(plat::LVS_REPORT | plat::LVS_OWNERDRAWFIXED | plat::WS_VISIBLE,
                                plat::Rect{0, 0, 400, 200}, owner, 5, 0));
    }
    CellInfoOwner owner;
    CGfxListCtrl list;
};

TEST_F(ColumnsOnAList, ApplyingTwiceLeavesTheSameColumns)
{
    const int ids[] = {3, 1};
    manager->SetDisplayedColumns(2, ids);
    manager->columns[1].dwData = GFXC_NUMERIC | GFXC_FIXEDWIDTH;
    ASSERT_TRUE(manager->ApplyToList(list));
    ASSERT_TRUE(manager->ApplyToList(list));
    ASSERT_EQ(list.columnCount(), 2);
    EXPECT_EQ(list.GetColumnId(0), 3);
    EXPECT_EQ(list.GetColumnId(1), 1);
    EXPECT_EQ(list.getColumnText(0), "h3");
    EXPECT_EQ(list.getColumnWidth(1), 51);
    EXPECT_EQ(list.getColumnFormat(1), plat::LVCFMT_RIGHT);
    EXPECT_EQ(list.m_dwNumericColumns, 1u << 1);
    EXPECT_EQ(list.GetHeaderCtrl().m_dwLockedWidth, 1u << 1);
    EXPECT_EQ(list.GetHeaderCtrl().m_dwAscending, 1u << 3);
}

TEST_F(ColumnsOnAList, IdsPastThe32BitsOfTheMasksGetNoBits)
{
    CGfxColumnManager wide;
    wide.DefineColumn(40, "far", nullptr, 0, 30, GFXC_NUMERIC | GFXC_SORTABLE, -1, nullptr);
    wide.DefineColumn(31, "last", nullptr, 0, 30, GFXC_NUMERIC, -1, nullptr);
    const int ids[] = {40, 31};
    wide.SetDisplayedColumns(2, ids);
    ASSERT_TRUE(wide.ApplyToList(list));
    EXPECT_EQ(list.columnCount(), 2);
    EXPECT_EQ(list.m_dwNumericColumns, 1u << 31);
    EXPECT_EQ(list.GetHeaderCtrl().m_dwAscending, 0u);
}

TEST_F(ColumnsOnAList, ReadingTheHeaderTakesOrderAndWidthsAndSaveIfNamedStoresThem)
{
    ASSERT_TRUE(manager->ApplyToList(list));
    list.setColumnWidth(2, 99);
    manager->ReadFromHeader(list);
    EXPECT_EQ(manager->columns[2].width, 99);
    manager->SaveIfNamed(list);
    EXPECT_FALSE(fs::exists(ini));
    manager->listName = "单";
    manager->SaveIfNamed(list);
    EXPECT_EQ(Read("ColDef_width_2"), "99");
    CGfxListCtrl unmade;
    EXPECT_FALSE(manager->ApplyToList(unmade));
    EXPECT_FALSE(manager->ReadFromHeader(unmade));
}

} // namespace GfxColumnManagerTest_local
