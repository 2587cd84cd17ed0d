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
    EXPECT_EQ(WriteTemplateEntry("报价分析表格线-12", "8;12;2;2,纵向表格线", 1), 1);
    EXPECT_EQ(plat::profile::readString("系统通用设置", "报价分析表格线-12", "", Setting("BasicParamSet.cfg")),
              "8;12;2;2,纵向表格线");
    EXPECT_FALSE(plat::fileExists(Setting("ColorTempl.cfg")) &&
                 !plat::profile::keyNames("经典", Setting("ColorTempl.cfg")).empty());
}

TEST_F(SettingValueWriterTest, AColourLineGoesUnderTheSchemeSectionOfItsFile)
{
    SetSystemEntry("ColorTempl.cfg", "经典");
    EXPECT_EQ(WriteTemplateEntry("背景-1", "1;1;0;1;255", 1), 1);
    EXPECT_EQ(plat::profile::readString("经典", "背景-1", "", Setting("ColorTempl.cfg")), "1;1;0;1;255");
}

TEST_F(SettingValueWriterTest, WithoutASchemeOnlyTheGeneralSectionIsWritten)
{
    // The general section belongs to no scheme: a fresh installation keeps its option changes.
    EXPECT_EQ(WriteTemplateEntry("k-1", "8;1;2;x", 1), 1);
    EXPECT_EQ(plat::profile::readString("系统通用设置", "k-1", "", Setting("BasicParamSet.cfg")), "8;1;2;x");
    EXPECT_EQ(WriteTemplateEntry("背景-1", "1;1;0;1;255", 1), 0);
    EXPECT_TRUE(plat::profile::sectionNames(Setting("ColorTempl.cfg")).empty());
    SetSystemEntry("FontTempl.cfg", "默认");
    EXPECT_EQ(WriteTemplateEntry("k", "2;1;12", 2), 0);
    EXPECT_EQ(WriteTemplateEntry("k", "", 2), 0);
}

TEST_F(SettingValueWriterTest, AnOptionStoresItsValueOrItsBitAndTestsItsFirstCharacter)
{
    CPublicData* data = GetPublicData();
    if (data->GetSettingList().empty()) data->LoadSettings();
    OstSettingProperty* value = data->LookupSetting(26170);
    ASSERT_NE(value, nullptr);
    const std::string before = value->strValue;
    EXPECT_EQ(value->StoreInTemplate(8, "15"), 1);
    EXPECT_EQ(value->strValue, "15");
    const std::string key = value->strName + "-" + std::to_string(value->nId);
    EXPECT_EQ(plat::profile::readString("系统通用设置", key, "", Setting("BasicParamSet.cfg")),
              "8;" + std::to_string(value->nId) + ";2;15");
    EXPECT_TRUE(value->FirstCharIs("1"));
    EXPECT_FALSE(value->FirstCharIs(""));
    EXPECT_FALSE(value->FirstCharIs("2"));
    value->strValue = before;

    OstSettingProperty* flag = nullptr;
    for (OstSettingProperty* entry : data->GetSettingList())
        if (entry && entry->nKind == OstSettingProperty::kFlag) { flag = entry; break; }
    ASSERT_NE(flag, nullptr);
    const OptionFlagPair saved = data->GetOptionFlags();
    data->SetOptions(std::uint32_t(flag->nKey), 0);
    EXPECT_EQ(flag->StoreInTemplate(8, "ignored"), 1);
    const std::string flagKey = flag->strName + "-" + std::to_string(flag->nId);
    EXPECT_EQ(plat::profile::readString("系统通用设置", flagKey, "", Setting("BasicParamSet.cfg")),
              "8;" + std::to_string(flag->nId) + ";1;1");
    data->AssignOptions(saved);
}

} // namespace SettingValueWriterTest_local
