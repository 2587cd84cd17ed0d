// The column dictionary: its built-in groups, lookups, column objects and the settings file.
#include "controls/grid/ColumnDictionary.h"
#include "controls/grid/TableColume.h"

#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "tests/common/instruments/InstrumentTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace column_dictionary_local {

class ColumnDictionaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DestroyColumnDictionary();
        g_BaseColumnGroup.clear();
        std::filesystem::create_directories(box.dir() + "Setting");
    }
    void TearDown() override
    {
        DestroyColumnDictionary();
        g_BaseColumnGroup.clear();
    }
    std::string settings() const { return box.dir() + "Setting/ColProperty.cfg"; }
    void writeSettings(const std::string& text) { ASSERT_TRUE(plat::writeFileAtomic(settings(), text)); }
    std::string readSettings() const
    {
        std::string text;
        plat::readFile(settings(), text);
        return text;
    }

    instrtest::Sandbox box;
};

TEST_F(ColumnDictionaryTest, TheBuildMakesTheNineteenGroupsOnce)
{
    BuildColumnDictionary();
    const char* names[] = {"股票行情字段", "明细表", "股票扩展行情", "股本数据", "DDE决策系统", "level2", "财务数据",
                           "期货行情", "资讯/EMAIL字段", "联动分析", "自定义", "内部使用", "国内期货", "外盘期货",
                           "全球指数", "黄金市场", "全球外汇", "虚拟货币", "自选"};
    EXPECT_EQ(g_ColumnGroups.size(), std::size(names));
    for (const char* name : names)
        EXPECT_NE(FindColumnGroup(name), nullptr) << name;
    for (const char* none : {"单笔撤单字段", "累计撤单字段", "买卖队列字段"})
        EXPECT_EQ(FindColumnGroup(none), nullptr) << none;
    const struct {
        const char* name;
        std::size_t entries;
        int kind;
    } counts[] = {{"股票行情字段", 36, 1}, {"明细表", 46, 1}, {"股票扩展行情", 78, 1}, {"股本数据", 9, 1},
                  {"DDE决策系统", 12, 1},  {"level2", 30, 1},  {"财务数据", 28, 1},     {"期货行情", 19, 1},
                  {"资讯/EMAIL字段", 23, 4}, {"联动分析", 49, 1}, {"自定义", 200, 3},    {"内部使用", 0, 2},
                  {"国内期货", 24, 1},     {"虚拟货币", 28, 1}, {"自选", 28, 1}};
    for (const auto& c : counts) {
        EXPECT_EQ(FindColumnGroup(c.name)->GetCount(), c.entries) << c.name;
        EXPECT_EQ(FindColumnGroup(c.name)->GetKind(), c.kind) << c.name;
    }
    EXPECT_EQ(FindColumnGroup("内部使用")->TestOption(3), 3);
    CMapWordToPtrEx* before = FindColumnGroup("明细表");
    BuildColumnDictionary();
    EXPECT_EQ(FindColumnGroup("明细表"), before) << "a second build does nothing";
}

TEST_F(ColumnDictionaryTest, BasicIdsResolveInTheBaseGroup)
{
    BuildColumnDictionary();
    EXPECT_EQ(GetColumnProperty(10047), nullptr);
    EXPECT_EQ(GetColumnTitle(10047), "无");
    g_BaseColumnGroup = "股票行情字段";
    EXPECT_EQ(GetColumnTitle(10047), "名称");
    EXPECT_EQ(GetColumnProperty(10047)->cellFormat, 0x27);
    EXPECT_EQ(GetColumnProperty(10075)->colorId, 2);
    g_BaseColumnGroup = "国内期货";
    EXPECT_NE(GetColumnProperty(10047), nullptr);
    EXPECT_EQ(GetColumnProperty(10060), nullptr);
    EXPECT_EQ(GetColumnProperty(10084), nullptr);
    g_BaseColumnGroup = "自选";
    EXPECT_EQ(GetColumnTitle(10084), "历史回忆(PageUp前一日 PageDown后一日)");
    // The other figures of a virtual-currency row are named (the field lists showed bare ids);
    // an id without a title still keeps its number (10126 below).
    EXPECT_EQ(GetColumnTitle(10085), "成交额");
    EXPECT_EQ(GetColumnTitle(10086), "流通量");
    EXPECT_EQ(GetColumnTitle(10087), "流通市值");
    // The extended ids are basic ids too: only the base group reaches them.
    EXPECT_EQ(GetColumnProperty(10126), nullptr);
    const CMapWordToPtrEx* extended = FindColumnGroup("股票扩展行情");
    EXPECT_EQ(extended->Lookup(10126)->title, "10126");
    EXPECT_EQ(extended->Lookup(10128)->title, "买入箭头&-1");
    // Other ranges resolve by their own group; "DDE决策系统" only by name.
    EXPECT_EQ(GetColumnProperty(11757), nullptr);
    EXPECT_NE(FindColumnGroup("DDE决策系统")->Lookup(11757), nullptr);
    EXPECT_EQ(GetColumnTitle(11080), "11080");
    EXPECT_EQ(GetColumnProperty(11080)->cellFormat, 0x24);
    EXPECT_TRUE(GetColumnProperty(11080)->section.empty());
    EXPECT_EQ(GetColumnProperty(11068)->width, 25);
    EXPECT_EQ(GetColumnProperty(11068)->headerFormat, 0);
    EXPECT_EQ(GetColumnProperty(11400)->headerMask, 0x175);
}

// The groups the quote table's layouts draw their fields from (the 显示字段 dialog lists them):
// every field has a name, none shows only its id.
TEST_F(ColumnDictionaryTest, EveryFieldOfTheQuoteLayoutsHasAName)
{
    BuildColumnDictionary();
    for (const char* name : {"股票行情字段", "国内期货", "外盘期货", "全球指数", "黄金市场", "全球外汇", "虚拟货币", "自选"}) {
        const CMapWordToPtrEx* group = FindColumnGroup(name);
        ASSERT_NE(group, nullptr) << name;
        group->ForEach([name](std::uint16_t id, const COstTableColProperty& entry) {
            EXPECT_FALSE(entry.title.empty()) << name << " " << id;
            EXPECT_NE(entry.title.find_first_not_of("0123456789"), std::string::npos)
                << name << " " << id << " is titled " << entry.title;
        });
    }
}

TEST_F(ColumnDictionaryTest, InternalEntriesAreMadeOnDemandOnce)
{
    BuildColumnDictionary();
    EXPECT_FALSE(HasColumnEntry(11600));
    COstTableColProperty* made = GetColumnProperty(11600);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->width, 12);
    EXPECT_EQ(made->section, "内部使用");
    EXPECT_EQ(GetColumnProperty(11600), made);
    EXPECT_TRUE(HasColumnEntry(11600));
    EXPECT_EQ(FindColumnGroup("内部使用")->GetCount(), 1u);
}

TEST_F(ColumnDictionaryTest, LinkedColumnsTakeTheCaption)
{
    BuildColumnDictionary();
    g_BaseColumnGroup = "股票扩展行情";
    COstTableColProperty* parent = GetColumnProperty(10129);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->section, "飘红天数");
    ASSERT_EQ(parent->subColumns.size(), 1u);
    EXPECT_EQ(parent->subColumns[0], GetColumnProperty(10128));
    EXPECT_EQ(GetColumnProperty(10128)->section, "股票扩展行情");
    EXPECT_EQ(GetColumnProperty(10227)->subColumns.size(), 11u);
    EXPECT_EQ(GetColumnProperty(10227)->subColumns.back(), GetColumnProperty(10216));
}

TEST_F(ColumnDictionaryTest, ColumnObjectsFixTheStyleWordAndTheCloseWritesIt)
{
    BuildColumnDictionary();
    g_BaseColumnGroup = "股票行情字段";
    {
        qzTableColume change(10057);
        EXPECT_EQ(GetColumnProperty(10057)->headerMask, 0x20C75);
        EXPECT_EQ(GetColumnProperty(10057)->headerFormat, 21);
        qzTableColume bar(11068);
        EXPECT_EQ(bar.GetStyle(), 0x2000175);
        qzTableColume none(10100);
        EXPECT_EQ(none.ownFlags, 0x3);
        EXPECT_EQ(none.GetStyle(), 0x20175);
        EXPECT_EQ(none.GetFormat(), 21);
        EXPECT_EQ(none.text, "无");
        qzTableColume price(10049);
    }
    DestroyColumnDictionary();
    EXPECT_EQ(plat::profile::readString("股票行情字段", "10049", "", settings()), "现价;117;38;132213;21;-1;8");
    EXPECT_EQ(plat::profile::readString("股票行情字段", "10047", "", settings()), "名称;117;39;-1;-1;-1;8");
    EXPECT_EQ(plat::profile::readString("明细表", "11080", "", settings()), "11080;117;36;-1;-1;-1;8");
}

TEST_F(ColumnDictionaryTest, SettingsLinesOverrideTheBuiltInValues)
{
    writeSettings("[股票行情字段]\r\n"
                  "10049=;1;2;3;4;5;6\r\n"          // no title: six pieces, ignored
                  "10050=A;B;1;2;3;4;5;6\r\n"       // a ';' in the title shifts the fields
                  "10051=总;1;2;3;4;5;9;extra\r\n"  // an eighth piece is ignored
                  "10052=宽;1;2;3;4;5;200\r\n"
                  "[内部使用]\r\n11600=别名;1;2;3;4;5;6\r\n");
    BuildColumnDictionary();
    g_BaseColumnGroup = "股票行情字段";
    EXPECT_EQ(GetColumnTitle(10049), "现价");
    EXPECT_EQ(GetColumnProperty(10049)->cellMask, 0x75);
    EXPECT_EQ(GetColumnTitle(10050), "A");
    EXPECT_EQ(GetColumnProperty(10050)->cellMask, 0) << "atol of B";
    EXPECT_EQ(GetColumnProperty(10050)->width, 5);
    EXPECT_EQ(GetColumnTitle(10051), "总");
    EXPECT_EQ(GetColumnProperty(10051)->width, 9);
    EXPECT_EQ(GetColumnProperty(10051)->headerMask, 3);
    EXPECT_EQ(GetColumnProperty(10052)->width, 127) << "a width beyond 127 is held at 127";
    EXPECT_EQ(GetColumnTitle(11600), "11600") << "internal titles stay";
    EXPECT_EQ(GetColumnProperty(11600)->width, 6);
}

TEST_F(ColumnDictionaryTest, ARemovedEntryLeavesTheFileAndStaysReadableForItsColumns)
{
    BuildColumnDictionary();
    qzTableColume column(11001);
    WriteColumnProperties(11001, GetColumnProperty(11001));
    ASSERT_NE(plat::profile::readString("明细表", "11001", "", settings()), "");
    RemoveColumnEntry(11001);
    EXPECT_EQ(GetColumnProperty(11001), nullptr);
    EXPECT_EQ(plat::profile::readString("明细表", "11001", "", settings()), "");
    ASSERT_NE(column.entry, nullptr);
    EXPECT_EQ(column.entry->title, "成交价");  // still alive for the column pointing at it
    const auto& order = FindColumnGroup("明细表")->order;
    EXPECT_NE(std::find(order.begin(), order.end(), 11001), order.end());
    int walked = 0;
    FindColumnGroup("明细表")->ForEach([&](std::uint16_t id, COstTableColProperty&) {
        EXPECT_NE(id, 11001);
        ++walked;
    });
    EXPECT_EQ(walked, 45);
}

TEST_F(ColumnDictionaryTest, DefaultsWithoutAnEntryShareOneIntEach)
{
    std::int32_t* mask = GetColumnCellMaskPtr(10999);
    EXPECT_EQ(GetColumnCellMaskPtr(10998), mask);
    std::int32_t* format = GetColumnCellFormatPtr(10999);
    EXPECT_NE(format, mask);
    EXPECT_EQ(*mask, 0x75);
    EXPECT_EQ(*format, 0x26);
    *mask = 1;
    EXPECT_EQ(*GetColumnCellMaskPtr(10999), 0x75) << "reset on each call";
    EXPECT_EQ(GetColumnStylePtr(10999), nullptr);
}

} // namespace column_dictionary_local
