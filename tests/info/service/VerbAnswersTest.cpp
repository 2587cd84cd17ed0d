// Verb answers of the information service: keys, the verb and its payload, the grade,
// department and column decoders, and the combo boxes they fill.
#include "info/service/VerbAnswers.h"

#include "info/service/InfoServiceUser.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Edit.h"
#include "platform/ui/App.h"
#include "platform/ui/Window.h"

#include "tests/info/news/NewsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

class VerbComboTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        newstest::EnsureApp();
        ASSERT_TRUE(parent.createPopup(0, plat::Rect{0, 0, 200, 200}));
        ASSERT_TRUE(combo.create(plat::WS_CHILD | plat::CBS_DROPDOWNLIST,
                                 plat::Rect{0, 0, 100, 100}, parent, 11));
        saved = GetInfoServiceUser().m_strGradeList;
    }
    void TearDown() override
    {
        GetInfoServiceUser().m_strGradeList = saved;
        combo.destroy();
        parent.destroy();
    }
    std::vector<std::string> Items() const
    {
        std::vector<std::string> items;
        for (int i = 0; i < combo.getCount(); ++i)
            items.push_back(combo.getLBText(i));
        return items;
    }
    plat::Window parent;
    plat::ComboBox combo;
    std::string saved;
};

CZXSrvInfoMap Grades()
{
    CZXSrvInfoMap map;
    map[30] = {0, "bronze", 0, {}};
    map[10] = {1, "silver", 0, {}};
    map[20] = {2, "gold", 0, {}};
    return map;
}

TEST(VerbAnswersTest, KeysAreFoundWithoutCaseAndAValueEndsAtTheNextEqualsSign)
{
    std::string value;
    EXPECT_EQ(FindKeyValue("errorno", value, {"Action=x", "ErrorNo=1=2"}), 1);
    EXPECT_EQ(value, "1");
    EXPECT_EQ(FindKeyValue("missing", value, {"a=b"}), 0);
    EXPECT_EQ(FindKeyNumber("errorno", {"errorno=17"}), 17);
    EXPECT_EQ(FindKeyNumber("errorno", {"errorno"}), 0);
}

TEST(VerbAnswersTest, AnAnswerNamesItsVerbWithoutCaseAndNeedsAPayloadLineAndSuccess)
{
    struct Case {
        const char* text;
        InfoVerb verb;
    };
    const Case cases[] = {
        {"Action=GetRankInfo\r\nerrorno=2\r\nx=y\r\nrank=1|a", InfoVerb::RankInfo},
        {"action=getdepartment\r\nerrorno=1\r\n\r\ndepartment=1|a", InfoVerb::Department},
        {"Action=getservicedetail\r\nerrorno=1\r\nx\r\nd=1|a|2|b", InfoVerb::ServiceDetail},
        {"Action=getrankinfo\r\nerrorno=0\r\nx\r\nrank=1|a", InfoVerb::None},
        {"Action=getrankinfo\r\nerrorno=1\r\nx", InfoVerb::None},  // three lines: no payload
        {"Action=other\r\nerrorno=1\r\nx\r\ny=1|a", InfoVerb::None},
        {"", InfoVerb::None},
    };
    for (const Case& c : cases) {
        std::string payload = "untouched";
        EXPECT_EQ(ReadVerbAnswer(c.text, payload), c.verb) << c.text;
    }
}

TEST(VerbAnswersTest, APayloadSplitsIntoKeysAndValuesAtTheirFirstBar)
{
    std::string verbLine;
    std::vector<std::string> keys, values;
    EXPECT_EQ(ParseVerbPayload("", verbLine, keys, values), 0);
    EXPECT_EQ(ParseVerbPayload("name=", verbLine, keys, values), 0);
    EXPECT_EQ(verbLine, "Action=name\r\n");
    ASSERT_EQ(ParseVerbPayload("d=1|a|b\x02\x02whole", verbLine, keys, values), 1);
    EXPECT_EQ(keys, (std::vector<std::string>{"1", "whole"}));
    EXPECT_EQ(values, (std::vector<std::string>{"a|b", ""}));
    std::vector<std::int32_t> numbers;
    EXPECT_EQ(ParseNumberList({}, numbers), 0);
    ASSERT_EQ(ParseNumberList({"12", "x", "4294967295"}, numbers), 1);
    EXPECT_EQ(numbers, (std::vector<std::int32_t>{12, -1, -1}));
}

TEST(VerbAnswersTest, ARankPayloadFillsTheGradeAndFeeGridsAndAShortEntryFailsIt)
{
    CZXSrvInfoMap grades;
    CQrmGrid gradeGrid, feeGrid;
    const std::vector<std::string> keys{"5"};
    ASSERT_EQ(DecodeRankInfoPayload(grades, gradeGrid, feeGrid, keys,
                                    {"g|1|2|30|20|10|k|9|x|a\x03"
                                     "b"}),
              1);
    EXPECT_EQ(gradeGrid[0], (std::vector<std::string>{"等级", "指标类型", "最小值"}));
    EXPECT_EQ(gradeGrid[1], (std::vector<std::string>{"g", "1-2元", "k"}));
    EXPECT_EQ(feeGrid[0], (std::vector<std::string>{"等级", "一月", "季度", "半年"}));
    EXPECT_EQ(feeGrid[1], (std::vector<std::string>{"g", "10元", "20元", "30元"}));
    EXPECT_EQ(grades[5].spare, 9);
    EXPECT_EQ(grades[5].extra, "a\r\nb");
    // A grade without agreement text ends in "|" and still counts.
    ASSERT_EQ(DecodeRankInfoPayload(grades, gradeGrid, feeGrid, {"6"}, {"h|1|2|3|4|5|k|7|x|"}), 1);
    EXPECT_EQ(grades[6].extra, "");
    // Nine pieces pass the first check but no entry: nothing shown.
    EXPECT_EQ(DecodeRankInfoPayload(grades, gradeGrid, feeGrid, {"1", "2"},
                                    {"a|1|2|3|4|5|6|7|8|9", "b|1|2|3|4|5|6|7|8"}),
              0);
    EXPECT_EQ(DecodeRankInfoPayload(grades, gradeGrid, feeGrid, {"1"}, {"a|1"}), 0);
    EXPECT_EQ(DecodeRankInfoPayload(grades, gradeGrid, feeGrid, {"1", "2"}, {"a"}), 0);
}

TEST(VerbAnswersTest, ServiceColumnsSkipHiddenAndRepeatedOnesAndGroupsGrow)
{
    CZXLongMap columnGroups{{99, 99}};
    CZXSrvInfoMap columns, groups;
    groups[7] = {0, "kept", 0, {}};
    ASSERT_EQ(DecodeServiceDetailPayload(
                  columnGroups, columns, groups, {"1", "1", "1", "2", "1", "1"},
                  {"g|10|n,1|x", "g|11|m,0|d", "g|11|again|x", "h|12|,|x", "g|13", "g|14|plain|"}),
              1);
    EXPECT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[11].text, "m");
    EXPECT_EQ(columns[11].spare, 1);
    // An empty description at the end still makes a column.
    EXPECT_EQ(columns[14].text, "plain");
    EXPECT_EQ(columns[14].spare, 0);
    EXPECT_EQ(columnGroups, (CZXLongMap{{11, 1}, {14, 1}}));
    EXPECT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[2].order, 2);
}

TEST_F(VerbComboTest, GradesListHighestFirstWithTheUsersHighestGradeSelected)
{
    GetInfoServiceUser().m_strGradeList = "SILVER\r\n10";
    ASSERT_EQ(FillComboFromMap(Grades(), &combo, -1, true), 1);
    EXPECT_EQ(Items(), (std::vector<std::string>{"gold", "silver", "bronze"}));
    EXPECT_EQ(combo.getCurSel(), 1);
    std::int32_t key = 0;
    ASSERT_EQ(GetComboItemData(&combo, key, -1), 1);
    EXPECT_EQ(key, 10);
    GetInfoServiceUser().m_strGradeList = "none";
    FillComboFromMap(Grades(), &combo, 0, true);
    EXPECT_EQ(combo.getCurSel(), -1);
    GetInfoServiceUser().m_strGradeList.clear();
    FillComboFromMap(Grades(), &combo, 0, true);
    EXPECT_EQ(combo.getCurSel(), 2);
    ASSERT_EQ(FillComboFromMap(Grades(), &combo, 2, false), 1);
    EXPECT_EQ(Items(), (std::vector<std::string>{"bronze", "silver", "gold"}));
    EXPECT_EQ(combo.getCurSel(), 2);
    EXPECT_EQ(FillComboFromMap({}, &combo, 0, false), 0);
    EXPECT_EQ(FillComboFromMap(Grades(), nullptr, 0, false), 0);
    std::int32_t ordinalKey = 0;
    EXPECT_EQ(KeyOfOrdinal(2, ordinalKey, Grades()), 1);
    EXPECT_EQ(ordinalKey, 20);
    EXPECT_EQ(KeyOfOrdinal(3, ordinalKey, Grades()), 0);
}

TEST_F(VerbComboTest, DepartmentsFillTheComboAndControlTextsAreTrimmed)
{
    CZXSrvInfoMap departments;
    ASSERT_EQ(
        DecodeDepartmentPayload(departments, {"10000", "7"}, {"HQ|x", "Branch"}, &combo, false), 1);
    EXPECT_EQ(Items(), (std::vector<std::string>{"HQ", "Branch"}));
    EXPECT_EQ(departments[7].text, "Branch");
    EXPECT_EQ(DecodeDepartmentPayload(departments, {"1"}, {}, &combo, false), 0);

    plat::Edit edit;
    ASSERT_TRUE(edit.create(plat::WS_CHILD, plat::Rect{0, 0, 50, 20}, parent, 12));
    edit.setText("  a b \t");
    std::string text;
    EXPECT_EQ(GetDlgItemTextTrimmed(&parent, 12, text), 1);
    EXPECT_EQ(text, "a b");
    edit.setText("   ");
    EXPECT_EQ(GetWindowTextTrimmed(&edit, text), 0);
    EXPECT_EQ(GetDlgItemTextTrimmed(&parent, 99, text), 0);
    EXPECT_EQ(GetDlgItemTextTrimmed(nullptr, 12, text), 0);
    std::int32_t value = 5;
    EXPECT_EQ(GetComboItemData(nullptr, value, 0), 0);
    EXPECT_EQ(value, 0);
}

}  // namespace
