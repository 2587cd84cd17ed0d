// One settings line written into the user's template files.
#include "dialogs/settings/SettingValueWriter.h"

#include "common/settings/PublicData.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"

#include <gtest/gtest.h>

namespace SettingValueWriterTest_local {

class SettingValueWriterTest : public ::testing::Test {
protected:
    std::string Setting(const std::string& file) const { return box.dir() + "Setting/" + file; }
    void SetSystemEntry(const std::string& file, const std::string& section)
    {
        plat::profile::writeString("system", std::string_view(file), std::string_view(section),
                                   CPublicData::MainProfilePath());
    }
    instrtest::Sandbox box;
};

TEST_F(SettingValueWriterTest, ASystemLineGoesUnderTheGeneralSectionOfBasicParams)
{
    SetSystemEntry("ColorTempl.cfg", "经典");
    EXPECT_EQ(WriteSettingValue("报价分析表格线-12", "8;12;2;2,纵向表格线", 1), 1);
    EXPECT_EQ(plat::profile::readString("系统通用设置", "报价分析表格线-12", "", Setting("BasicParamSet.cfg")),
              "8;12;2;2,纵向表格线");
    EXPECT_FALSE(plat::fileExists(Setting("ColorTempl.cfg")) &&
                 !plat::profile::keyNames("经典", Setting("ColorTempl.cfg")).empty());
}

TEST_F(SettingValueWriterTest, AColourLineGoesUnderTheSchemeSectionOfItsFile)
{
    SetSystemEntry("ColorTempl.cfg", "经典");
    EXPECT_EQ(WriteSettingValue("背景-1", "1;1;0;1;255", 1), 1);
    EXPECT_EQ(plat::profile::readString("经典", "背景-1", "", Setting("ColorTempl.cfg")), "1;1;0;1;255");
}

TEST_F(SettingValueWriterTest, NothingIsWrittenWithoutTheSystemEntryOrForOtherLines)
{
    EXPECT_EQ(WriteSettingValue("k", "8;1;2;x", 1), 0);
    EXPECT_FALSE(plat::fileExists(Setting("BasicParamSet.cfg")) &&
                 !plat::profile::keyNames("系统通用设置", Setting("BasicParamSet.cfg")).empty());
    SetSystemEntry("FontTempl.cfg", "默认");
    EXPECT_EQ(WriteSettingValue("k", "2;1;12", 2), 0);
    EXPECT_EQ(WriteSettingValue("k", "", 2), 0);
}

} // namespace SettingValueWriterTest_local
