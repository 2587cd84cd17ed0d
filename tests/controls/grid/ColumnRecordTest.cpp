// The column records the grids keep in their header cells, over the column dictionary.
#include "tests/controls/grid/GridTestSupport.h"

#include "platform/base/Path.h"

#include <filesystem>

namespace columnrecordtest_local {

class ColumnRecord : public gridtest::GridFixture {};

TEST_F(ColumnRecord, GroupNamesByIdRange)
{
    struct Case {
        std::uint16_t id;
        const char* group;
    } cases[] = {
        {10000, "股票行情字段"}, {10099, "股票行情字段"}, {10100, ""},         {10101, "股票扩展行情"},
        {10151, ""},             {10152, "期货行情"},     {10202, ""},         {10203, "股票扩展行情"},
        {11000, "明细表"},       {11171, ""},             {11172, "财务数据"}, {11860, "买卖队列字段"},
        {11861, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(GetColumnGroupName(c.id), c.group);
    }
}

TEST_F(ColumnRecord, ARecordWithoutAnEntryKeepsItsOwnDefaults)
{
    qzTableColume column(10999);
    EXPECT_EQ(column.entry, nullptr);
    EXPECT_EQ(column.ownFlags, 0x3);
    EXPECT_EQ(column.GetStyle(), 0x100 | 0x75 | 0x20000);  // plain attribute, numeric type
    EXPECT_EQ(column.GetFormat(), 21);
    EXPECT_EQ(column.text, "无");
    EXPECT_EQ(column.GetCharWidth(), 7);
    EXPECT_EQ(column.param, reinterpret_cast<std::uintptr_t>(&column));
    column.SaveWidth(9);  // nothing to save
    EXPECT_FALSE(std::filesystem::exists(SettingPath("ColProperty.cfg")));
    EXPECT_EQ(GetColumnDisplayTitle(&column), "无");
    EXPECT_EQ(GetColumnDisplayTitle(nullptr), "");
}

TEST_F(ColumnRecord, TheFirstRecordFixesTheEntrysStyleWord)
{
    COstTableColProperty* entry = AddColumnEntry(
        10050, std::make_unique<COstTableColProperty>(10050, -1, -1, -1, -1, -1, 8), "股票行情字段");
    entry->title = "涨跌";
    qzTableColume first(10050);
    EXPECT_EQ(entry->headerMask, 0x600 | 0x75 | 0x20000);
    EXPECT_EQ(entry->headerFormat, 21);
    EXPECT_EQ(first.ownFlags, 0);
    EXPECT_EQ(first.text, "涨跌");
    entry->headerMask = 0x1075;
    qzTableColume second(10050);
    EXPECT_EQ(second.GetStyle(), 0x1075);  // shared through the entry
    second.SetFormat(0x25, false);
    EXPECT_EQ(first.GetFormat(), 0x25);
    second.SetFormat(0x24, true);
    EXPECT_EQ(entry->cellFormat, 0x24);
    EXPECT_EQ(*first.GetCellFormatPtr(), 0x24);
}

TEST_F(ColumnRecord, ColoursComeFromTheNamedColours)
{
    qzTableColume column(10999);
    ASSERT_NE(column.bkColor, nullptr);
    ASSERT_NE(column.textColor, nullptr);
    EXPECT_EQ(column.bkColor, GetColumnBkColorPtr(10999));
    EXPECT_EQ(column.textColor, GetColorValuePtr(-1));
}

}  // namespace columnrecordtest_local
using namespace columnrecordtest_local;
