// The composite page's left quote list: its keys, its default columns and the double click.
#include "tests/quote/GridTableTestSupport.h"

#include "common/FolderBuilder.h"
#include "platform/base/Profile.h"
#include "platform/ui/Messages.h"
#include "quote/pages/GridTableSpecialFenShiReport.h"

#include <filesystem>

namespace grid_table_fenshi_local {

using gridtabletest::GridTableFixture;

class TestLeftList : public CGridTableSpecialFenShiReport {
public:
    bool composite = true;
    int hides = 0;
    int rankings = 0;
    void SendRequest(int, int, int) override { ++rankings; }
    // The click's own selection is the grid control's; the focus stays where the test put it.
    void OnLButtonDown(std::uint32_t, int, int) override {}
    bool HideCompositeColumns() override
    {
        ++hides;
        return composite;
    }
};

class GridTableSpecialFenShiReportTest : public GridTableFixture {
protected:
    void SetUp() override
    {
        GridTableFixture::SetUp();
        list.Create(plat::Rect{0, 0, 200, 400}, &host, 1004);
        GridTableInfo info;
        info.flags = kTableColumns;
        info.name = "缺省";
        list.SetupTable(&info);
        list.SetStocksFromArray({Share(0), Share(1), Share(2)}, 3);
        list.SetRowCount(4);
        list.SetFocusCell(2, 1);
    }
    void TearDown() override
    {
        list.destroy();
        GridTableFixture::TearDown();
    }
    TestLeftList list;
};

TEST_F(GridTableSpecialFenShiReportTest, TheDefaultLayoutShowsFiveColumns)
{
    std::vector<std::uint16_t> ids;
    for (qzTableColume* c : list.columns) ids.push_back(static_cast<std::uint16_t>(c->columnId));
    for (std::uint16_t id : {10058, 10047, 10049, 10057, 10070})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    EXPECT_EQ(ids.size(), 5u);
}

TEST_F(GridTableSpecialFenShiReportTest, HomeEndLeftAndRightDoNothing)
{
    for (std::uint32_t key : {plat::VK_HOME, plat::VK_END, plat::VK_LEFT, plat::VK_RIGHT}) {
        list.OnKeyDown(key, 1, 0);
        EXPECT_EQ(list.GetFocusCell().row, 2) << key;
        EXPECT_EQ(list.GetFocusCell().col, 1) << key;
    }
    list.OnKeyDown(plat::VK_DOWN, 1, 0);
    EXPECT_EQ(list.GetFocusCell().row, 3);
}

TEST_F(GridTableSpecialFenShiReportTest, ADoubleClickClosesTheSideColumnsForGood)
{
    const std::string ini = GetUserSettingIniPath();
    list.OnLButtonDblClk(0, 5, 40);
    EXPECT_EQ(list.hides, 1);
    EXPECT_EQ(plat::profile::readString("综合界面", "左侧报价", "", ini), "0");
    EXPECT_EQ(plat::profile::readString("综合界面", "右小图", "", ini), "0");
}

TEST_F(GridTableSpecialFenShiReportTest, OutsideACompositePageNothingIsStored)
{
    list.composite = false;
    list.OnLButtonDblClk(0, 5, 40);
    EXPECT_FALSE(std::filesystem::exists(GetUserSettingIniPath()));
}

TEST_F(GridTableSpecialFenShiReportTest, TheTabLayoutIsTheFixedNameOnly)
{
    std::string name = "given";
    EXPECT_TRUE(list.GetTabLayoutName(name, "缺省"));
    EXPECT_EQ(name, "given");
    list.SetFixedLayoutName("分时");
    EXPECT_TRUE(list.GetTabLayoutName(name, "缺省"));
    EXPECT_EQ(name, "分时");
    SetRequestClassBits(list.requestInfo, 0x101);
    name = "kept";
    EXPECT_FALSE(list.GetTabLayoutName(name, "缺省"));
    EXPECT_EQ(name, "kept");
}

TEST_F(GridTableSpecialFenShiReportTest, RowRequestsNeverRankOnTheServer)
{
    list.sorting.column = static_cast<std::int16_t>(list.m_nFixedColCount);
    ASSERT_NE(list.GetColumn(list.sorting.column), nullptr);
    list.RequestRowData();
    EXPECT_EQ(list.rankings, 0);
}

} // namespace grid_table_fenshi_local
