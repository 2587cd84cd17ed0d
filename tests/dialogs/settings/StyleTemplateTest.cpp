// Applying colour, option and font schemes to the settings object, and restoring defaults.
#include "dialogs/settings/StyleTemplate.h"

#include "common/TempProgramDir.h"
#include "common/settings/PublicData.h"
#include "platform/paint/Font.h"

#include <gtest/gtest.h>

namespace {

CPublicData* LoadedGlobal()
{
    CPublicData* data = GetPublicData();
    if (data->GetColorList().empty())
        data->LoadSettings();
    return data;
}

TEST(StyleTemplateTest, SchemesApplyByNumberAndDefaultsComeBack)
{
    TempProgramDir dir;
    CPublicData* data = LoadedGlobal();
    WriteTestFile(dir / "Setting/ColorTempl.cfg",
                  "[暗夜]\n上涨-9=1;9;0;2;255\n无-45=1;45;0;0;1\n短-10=1;10\n");
    WriteTestFile(dir / "Setting/BasicParamSet.cfg",
                  "[系统通用设置]\n日线图, 纵坐标-4005=8;4005;1;1\n分时图, 横坐标-4000=8;4000;1;0\n"
                  "K线右边边界宽度-4028=8;4028;2;30\n");
    WriteTestFile(dir / "Setting/FontTempl.cfg",
                  "[大字]\n报表动态提示文本-2018=2;2018;-20;0;0;0;700;0;0;0;1;0;0;0;0;Arial\n"
                  "无名-2019=2;2019;-20;0;0;0;700;0;0;0;1;0;0;0;0;\n");

    EXPECT_EQ(LoadStyleTemplate("", "", 3), -1);  // no current scheme
    data->SetOptions(0x100000, 0);
    EXPECT_EQ(LoadStyleTemplate("暗夜", "大字", 3), 0);
    EXPECT_FALSE(data->HasOptions(0x100000, 0));

    ColorProperty* rising = data->GetColorProperty(9);
    EXPECT_EQ(rising->crColor, 255u);
    EXPECT_EQ(rising->nPenStyle, 0);
    EXPECT_EQ(rising->nPenWidth, 2);
    EXPECT_EQ(data->GetColorProperty(10)->crColor, plat::rgb(0, 230, 0));  // too few fields
    EXPECT_TRUE(data->HasOptions(0x4, 0));
    EXPECT_FALSE(data->HasOptions(0x8, 0));
    EXPECT_EQ(data->GetOptionInt(0x6643), 30);
    EXPECT_EQ(data->GetFontProperty(2018)->GetFont()->logFont().height, -20);
    EXPECT_EQ(data->GetFontProperty(2018)->GetFont()->logFont().weight, 700);
    EXPECT_EQ(data->GetFontProperty(2019)->GetFont()->logFont().faceName, "system");

    RestoreDefaultSettings();
    EXPECT_EQ(rising->crColor, plat::rgb(255, 60, 60));
    EXPECT_EQ(rising->nPenStyle, -1);
    EXPECT_EQ(data->GetOptionInt(0x6643), 24);
    EXPECT_FALSE(data->HasOptions(0x4, 0));
    EXPECT_TRUE(data->HasOptions(0x8, 0));
    EXPECT_EQ(data->GetFontProperty(2018)->GetFont()->logFont().height, -14);
}

TEST(StyleTemplateTest, ColumnGroupKindReadsRowsAndAppliesNothing)
{
    TempProgramDir dir;
    CPublicData* data = LoadedGlobal();
    WriteTestFile(dir / "Setting/TableColGroup.cfg",
                  "[板块指数列分组]\n0=10048\n1=10049;;\n[其他]\n0=10050\n");
    WriteTestFile(dir / "Setting/BasicParamSet.cfg",
                  "[系统通用设置]\nK线右边边界宽度-4028=8;4028;2;31\n");
    data->SetOptions(0x100000, 0);
    const int before = data->GetOptionInt(0x6643);

    std::vector<std::vector<std::string>> rows;
    EXPECT_EQ(LoadStyleTemplate("板块指数列分组", "", 4, &rows), 3);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], std::vector<std::string>{"10048"});
    EXPECT_EQ(rows[1], std::vector<std::string>{"10049"});  // empty fields dropped
    EXPECT_EQ(rows[2], (std::vector<std::string>{"8", "4028", "2", "31"}));
    EXPECT_EQ(data->GetOptionInt(0x6643), before);  // read, not applied
    EXPECT_TRUE(data->HasOptions(0x100000, 0));

    // An empty name is the profile's current column group; rows are appended.
    EXPECT_EQ(LoadStyleTemplate("", "", 4, &rows), -1);
    WriteTestFile(dir / "Setting/Brannock.ini", "[system]\nTableColGroup.cfg=其他\n");
    EXPECT_EQ(LoadStyleTemplate("", "", 4, &rows), 5);
    EXPECT_EQ(rows[3], std::vector<std::string>{"10050"});
    data->ClearOptions(0x100000, 0);
}

} // namespace
