// The field dictionary the program shares with the formula library: the four column groups
// by id with the columns' titles.
#include "controls/grid/ColumnDictionary.h"
#include "frame/requests/FormulaRequests.h"
#include "tests/common/instruments/InstrumentTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(FieldDictionaryTest, TheFourGroupsHoldTheirColumnsTitlesAndARefillReplacesThem)
{
    instrtest::Sandbox box;
    std::filesystem::create_directories(box.dir() + "Setting");
    DestroyColumnDictionary();
    formula::FieldDictionary dictionary;
    dictionary.groups["股本数据"][1] = "stale";
    FillFieldDictionary(dictionary);
    ASSERT_EQ(dictionary.groups.size(), 4u);
    const struct {
        const char* group;
        std::size_t fields;
        std::uint16_t first, last;
    } cases[] = {{"股本数据", 9, 11151, 11159}, {"财务数据", 28, 11172, 11199}, {"联动分析", 49, 11223, 11271}};
    for (const auto& c : cases) {
        const auto& fields = dictionary.groups[c.group];
        EXPECT_EQ(fields.size(), c.fields) << c.group;
        EXPECT_EQ(fields.begin()->first, c.first) << c.group;
        EXPECT_EQ(fields.rbegin()->first, c.last) << c.group;
    }
    EXPECT_FALSE(dictionary.groups["股票行情字段"].empty());
    EXPECT_EQ(dictionary.NameOf("联动分析", 11223), GetColumnTitle(11223));
    EXPECT_FALSE(dictionary.NameOf("联动分析", 11223).empty());
    EXPECT_EQ(dictionary.NameOf("股本数据", 1), "");
    EXPECT_EQ(dictionary.NameOf("无此组", 11151), "");
    DestroyColumnDictionary();
}

}  // namespace
