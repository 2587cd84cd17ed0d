// The application profile under section and key names of the string table.
#include "common/ResourceProfile.h"

#include "tests/common/TestAppServices.h"
#include "common/TempProgramDir.h"
#include "common/resources/CommonResources.h"
#include "platform/base/Profile.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kNoText = 29999;  // an id without a string

class ResourceProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterCommonResources();
        WriteTestFile(dir / "Setting/Brannock.ini",
                      "[数据读取路径]\r\n盘后数据=/data/day\r\n当前缺省资讯数据路径=lumo2\r\n"
                      "[Orvex行情分析终端]\r\n28902=Calc;calc.exe\r\nCount=7\r\n");
    }
    std::string Profile() { return ReadTestFile(dir / "Setting/Brannock.ini"); }

    TempProgramDir dir;
};

TEST_F(ResourceProfileTest, ReadsUnderTheTextsOfTheIds)
{
    commontest::TestAppServices app;
    EXPECT_EQ(GetProfileStringRes2(kStrDataPathSection, kStrAfterHoursDataKey, "x"), "/data/day");
    EXPECT_EQ(GetProfileStringRes2(kStrDataPathSection, kStrInfoDataPathKey, "lumo"), "lumo2");
    EXPECT_EQ(GetProfileStringRes(kStrProgramTitle, "28902", ""), "Calc;calc.exe");
    EXPECT_EQ(GetProfileStringRes(kStrProgramTitle, "28903", "无"), "无");
    EXPECT_EQ(GetProfileIntRes(kStrProgramTitle, "Count", 3), 7);
    EXPECT_EQ(GetProfileIntRes(kStrProgramTitle, "Missing", 3), 3);
    EXPECT_EQ(GetProfileIntRes2(kStrProgramTitle, kStrAfterHoursDataKey, 4), 4);
}

TEST_F(ResourceProfileTest, AnIdWithoutTextGivesZeroOrEmptyWhateverTheDefault)
{
    commontest::TestAppServices app;
    EXPECT_EQ(GetProfileIntRes2(kNoText, kStrAfterHoursDataKey, 5), 0);
    EXPECT_EQ(GetProfileIntRes2(kStrDataPathSection, kNoText, 5), 0);
    EXPECT_EQ(GetProfileIntRes(kNoText, "Count", 5), 0);
    EXPECT_EQ(GetProfileStringRes2(kNoText, kStrAfterHoursDataKey, "def"), "");
    EXPECT_EQ(GetProfileStringRes2(kStrDataPathSection, kNoText, "def"), "");
    EXPECT_EQ(GetProfileStringRes(kNoText, "Count", "def"), "");
    const std::string before = Profile();
    EXPECT_EQ(WriteProfileIntRes2(kNoText, kStrAfterHoursDataKey, 1), 0);
    EXPECT_EQ(WriteProfileIntRes(kNoText, "Count", 1), 0);
    EXPECT_EQ(WriteProfileStringRes2(kStrDataPathSection, kNoText, "v"), 0);
    EXPECT_EQ(WriteProfileStringRes(kNoText, "k", "v"), 0);
    EXPECT_EQ(Profile(), before);
}

TEST_F(ResourceProfileTest, WritesUnderTheTextsOfTheIds)
{
    commontest::TestAppServices app;
    EXPECT_EQ(WriteProfileStringRes2(kStrDataPathSection, kStrInfoDataPathKey, "abc"), 1);
    EXPECT_EQ(WriteProfileIntRes(kStrProgramTitle, "Count", 42), 1);
    EXPECT_EQ(WriteProfileIntRes2(kStrProgramTitle, kStrAfterHoursDataKey, 9), 1);
    EXPECT_EQ(WriteProfileStringRes(kStrProgramTitle, "28904", "Note;n.exe"), 1);
    const std::string profile = dir / "Setting/Brannock.ini";
    EXPECT_EQ(plat::profile::readString("数据读取路径", "当前缺省资讯数据路径", "", profile), "abc");
    EXPECT_EQ(plat::profile::readInt("Orvex行情分析终端", "Count", 0, profile), 42);
    EXPECT_EQ(plat::profile::readInt("Orvex行情分析终端", "盘后数据", 0, profile), 9);
    EXPECT_EQ(plat::profile::readString("Orvex行情分析终端", "28904", "", profile), "Note;n.exe");
}

TEST_F(ResourceProfileTest, WithoutApplicationObjectNothingIsReadOrWritten)
{
    ASSERT_EQ(GetAppServices(), nullptr);
    EXPECT_EQ(GetProfileIntRes(kStrProgramTitle, "Count", 3), 0);
    EXPECT_EQ(GetProfileStringRes2(kStrDataPathSection, kStrAfterHoursDataKey, "x"), "");
    const std::string before = Profile();
    EXPECT_EQ(WriteProfileIntRes(kStrProgramTitle, "Count", 1), 0);
    EXPECT_EQ(Profile(), before);
}

} // namespace
