// The quote grid's columns: fixed placement, the id index, style bits, layouts and widths.
#include "tests/quote/GridTableTestSupport.h"

#include "controls/StyleTemplateFiles.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"

namespace kt_grid_table_columns_local {

using gridtabletest::GridTableFixture;
using gridtabletest::TestGridTable;

class KtGridTableColumnsTest : public GridTableFixture {
protected:
    std::vector<std::uint16_t> Ids()
    {
        std::vector<std::uint16_t> ids;
        for (qzTableColume* c : grid.columns) ids.push_back(c->columnId);
        return ids;
    }
    void WriteLayouts(const std::string& text)
    {
        ASSERT_TRUE(plat::writeFileAtomic(SettingPath("TableColGroup.cfg"), text));
    }
};

TEST_F(KtGridTableColumnsTest, FixedColumnsTakeTheirPlacesAtTheFront)
{
    const struct {
        std::vector<std::uint16_t> added;
        std::vector<std::uint16_t> order;
        int fixed;
    } cases[] = {
        {{10073, 10075, 10047, 10076}, {10073, 10075, 10047, 10076}, 4},
        {{10047, 10075}, {10075, 10047}, 2},
        {{10075, 10058, 10047, 10076, 10049}, {10075, 10058, 10047, 10076, 10049}, 3},
        {{10049, 10047, 10047}, {10047, 10049}, 2},
        {{10058, 10076}, {10076, 10058}, 1},
    };
    for (const auto& c : cases) {
        grid.FreeColumns(-1, -1);
        for (std::uint16_t id : c.added) grid.AddColumn(id);
        EXPECT_EQ(Ids(), c.order) << c.added.size() << " ids from " << c.added[0];
        EXPECT_EQ(grid.GetFixedColumnCount(), c.fixed) << c.added[0];
    }
}

TEST_F(KtGridTableColumnsTest, AnIdWithoutEntryIsIgnored)
{
    grid.AddColumn(11757);
    EXPECT_TRUE(grid.columns.empty());
    EXPECT_EQ(grid.GetFixedColumnCount(), 0);
}

TEST_F(KtGridTableColumnsTest, AddingSetsTheAbsoluteSortBitExceptOnChanges)
{
    // The first record of an id fixes its style word.
    const qzTableColume first(quotecol::kChange);
    std::int32_t* change = GetColumnStylePtr(quotecol::kChange);
    ASSERT_NE(change, nullptr);
    const std::int32_t changeBefore = *change;
    grid.AddColumn(quotecol::kPrice);
    grid.AddColumn(quotecol::kChange);
    EXPECT_NE(*GetColumnStylePtr(quotecol::kPrice) & 0x800000, 0);
    EXPECT_EQ(*change, changeBefore);
    // The entry is shared: another grid's record sees the bit.
    TestGridTable other;
    other.layout = {quotecol::kPrice};
    other.LoadColumns({});
    ASSERT_EQ(other.columns.size(), 1u);
    EXPECT_NE(other.columns[0]->GetStyle() & 0x800000, 0);
}

TEST_F(KtGridTableColumnsTest, ARepeatedIdIsFoundAtItsFirstPosition)
{
    grid.AddColumn(quotecol::kPrice);
    grid.columns.push_back(new qzTableColume(quotecol::kCode));
    grid.columns.push_back(new qzTableColume(quotecol::kPrice));
    grid.RebuildColumnIdMap();
    EXPECT_EQ(grid.LookupColumnIndex(quotecol::kPrice), 0);
    EXPECT_EQ(grid.LookupColumnIndex(quotecol::kCode), 1);
    EXPECT_EQ(grid.LookupColumnIndex(quotecol::kName), -1);
    EXPECT_EQ(grid.RemoveColumn(0), 1);
    EXPECT_EQ(grid.LookupColumnIndex(quotecol::kPrice), 1);
    EXPECT_EQ(grid.RemoveColumn(5), 0);
}

TEST_F(KtGridTableColumnsTest, ReplaceInsertAndDuplicateRebuildTheIndex)
{
    for (std::uint16_t id : {10058, 10049, 10050}) grid.AddColumn(id);
    grid.ReplaceColumn(0, quotecol::kChange);
    EXPECT_EQ(Ids(), (std::vector<std::uint16_t>{10050, 10058, 10049}));
    EXPECT_EQ(grid.LookupColumnIndex(quotecol::kChange), 0);
    EXPECT_EQ(grid.InsertColumnById(quotecol::kChangePercent, 1), 1);
    EXPECT_EQ(grid.InsertColumnById(quotecol::kChangePercent, -1), 1);
    EXPECT_EQ(grid.DuplicateColumn(0, 4), 4);
    EXPECT_EQ(Ids(), (std::vector<std::uint16_t>{10050, 10057, 10058, 10049, 10050}));
    EXPECT_EQ(grid.LookupColumnIndex(quotecol::kChangePercent), 1);
    EXPECT_EQ(grid.DuplicateColumn(9, 0), 0);
    EXPECT_EQ(grid.columns.size(), 5u);
    grid.FreeColumns(1, 3);
    EXPECT_EQ(Ids(), (std::vector<std::uint16_t>{10050, 10049, 10050}));
    EXPECT_EQ(grid.LookupColumnIndex(quotecol::kPrice), 1);
}

TEST_F(KtGridTableColumnsTest, TheLayoutSummaryNamesTheFirstThreeColumns)
{
    WriteLayouts("[自选]\n0=10047;1\n1=10049;1\n2=10057;1\n3=10050;1\n[短]\n0=10058\n1=11757\n");
    EXPECT_EQ(grid.GetLayoutSummary("自选"), "名称,现价,涨幅%...");
    EXPECT_EQ(grid.GetLayoutSummary("短"), "代码");
    EXPECT_EQ(grid.GetLayoutSummary("没有"), "");
}

TEST_F(KtGridTableColumnsTest, ApplyingALayoutRebuildsTheColumns)
{
    grid.layout = {quotecol::kName, quotecol::kPrice};
    ShowShares(3);
    grid.Setup();
    const std::string file = SettingPath("TableColGroup.cfg");
    std::filesystem::remove(file);
    grid.layout = {quotecol::kName, quotecol::kCode, quotecol::kPrice};
    EXPECT_EQ(grid.ApplyColumnLayout("缺省"), 1);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(Ids(), (std::vector<std::uint16_t>{10047, 10058, 10049}));
    EXPECT_EQ(grid.GetColumnCount(), 3);
    EXPECT_EQ(grid.GetLayoutName(), "缺省");

    grid.layout = {quotecol::kName};
    EXPECT_EQ(grid.ApplyColumnLayout("没有的布局"), 0);
    EXPECT_EQ(Ids(), (std::vector<std::uint16_t>{10047, 10058, 10049}));
}

TEST_F(KtGridTableColumnsTest, AnEmptyLayoutNameReadsTheChosenTemplate)
{
    std::vector<std::vector<std::string>> rows;
    EXPECT_EQ(ReadTemplateSection("", rows, 4), -1);
    WriteLayouts("[自选]\n0=10047;1\n");
    ASSERT_TRUE(plat::profile::writeString("system", "TableColGroup.cfg", "自选", CPublicData::MainProfilePath()));
    EXPECT_EQ(ReadTemplateSection("", rows, 4), 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "10047");
}

TEST_F(KtGridTableColumnsTest, TheSortColumnLeavesRoomForItsMark)
{
    grid.layout = {quotecol::kName, quotecol::kChangePercent};
    ShowShares(1);
    grid.Setup();
    grid.sorting.column = 1;
    grid.columnWidths.Update(1, 2);
    const int title = ColumnTextLength("涨幅%");
    EXPECT_GE(grid.columns[1]->measuredWidth, title + 2);
    grid.sorting.column = -1;
    grid.columns[0]->measuredWidth = 0;
    grid.columnWidths.Update(0, 8);
    EXPECT_EQ(grid.columns[0]->measuredWidth, 9);
}

TEST_F(KtGridTableColumnsTest, FewSpareCharactersWidenOnlyTheFirstColumns)
{
    grid.layout = {quotecol::kPrice, quotecol::kChange, quotecol::kChangePercent, 10051};
    ShowShares(1);
    grid.Setup();
    const int cw = gridpaint::MeasureZeroWidth(grid.GetGridFont(1));
    ASSERT_GT(cw, 0);
    // Measured 5 each; the first two grow by 3 when summed: 8 + 8 + 5 + 5 = 26; two to spare.
    for (qzTableColume* c : grid.columns) c->measuredWidth = 5;
    const int width = (26 + 2) * cw + cw * 3 / 2;
    grid.moveWindow(plat::Rect{0, 0, width, 300}, false);
    plat::Rect rect;
    grid.GetGridRect(&rect);
    grid.moveWindow(plat::Rect{0, 0, 2 * width - rect.width(), 300}, false);
    grid.GetGridRect(&rect);
    const int available = (rect.width() - cw * 3 / 2) / cw;
    const int spare = available - 26;
    ASSERT_GT(spare, 0);
    ASSERT_LT(spare, 4);
    grid.columnWidths.Fit();
    std::vector<int> widths;
    for (qzTableColume* c : grid.columns) widths.push_back(c->GetCharCount());
    std::vector<int> expected{8, 8, 5, 5};
    for (int i = 0; i < spare; ++i) ++expected[i];
    EXPECT_EQ(widths, expected);
    for (qzTableColume* c : grid.columns) EXPECT_EQ(c->measuredWidth, 0);
}

} // namespace kt_grid_table_columns_local
