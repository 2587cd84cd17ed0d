// Applying colour, option and font schemes to the settings object, and restoring defaults.
#include "dialogs/settings/StyleTemplate.h"

#include "common/TempProgramDir.h"
#include "common/settings/PublicData.h"
#include "dialogs/KtListBox.h"
#include "platform/base/Profile.h"
#include "platform/controls/ControlConstants.h"
#include "platform/paint/Font.h"
#include "tests/controls/SettingsControlsTestSupport.h"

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
    EXPECT_TRUE(data->HasOptions(0x100000, 0));  // the day chart's right-hand axis stays the user's
    data->ClearOptions(0x100000, 0);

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

// A settings list box on a hidden host, filled with rows of the given kinds and ids.
class SchemeList {
public:
    SchemeList()
    {
        ctltest::EnsureApp();
        ctltest::MakePopupHost(host, plat::Rect{0, 0, 300, 200}, false);
        list.create(plat::LBS_OWNERDRAWFIXED | plat::LBS_HASSTRINGS, plat::Rect{0, 0, 280, 180}, host, 1005);
    }
    ~SchemeList()
    {
        list.destroy();
        host.destroy();
    }
    void Add(std::uint8_t kind, int id)
    {
        CKtListBox::ListData r;
        r.byType = kind;
        r.dwId = std::uint32_t(id);
        list.InsertItemWithData(list.getCount(), r);
    }
    plat::Window host;
    CKtListBox list;
};

std::string Read(const std::string& section, const std::string& key, const std::string& file)
{
    return plat::profile::readString(section, key, "", file);
}

TEST(StyleTemplateTest, SavingAColourSchemeWritesItsColoursTheOptionBitsAndMakesItCurrent)
{
    TempProgramDir dir;
    CPublicData* data = LoadedGlobal();
    const std::string setting = dir / "Setting/";
    WriteTestFile(dir / "Setting/ColorTempl.cfg", "[暗夜]\n旧色-99=1;99;0;0;5\n");
    OstSettingProperty* flag = nullptr;
    for (OstSettingProperty* entry : data->GetSettingList())
        if (entry && entry->nKind == OstSettingProperty::kFlag) { flag = entry; break; }
    ASSERT_NE(flag, nullptr);
    const OptionFlagPair saved = data->GetOptionFlags();
    data->SetOptions(std::uint32_t(flag->nKey), 0);
    ColorProperty* rising = data->GetColorProperty(9);
    ASSERT_NE(rising, nullptr);

    SchemeList rows;
    rows.Add(CKtListBox::kKindColour, 9);
    rows.Add(CKtListBox::kKindOption, flag->nId);
    rows.Add(CKtListBox::kKindColour, 31999);  // unknown to the settings object: skipped
    SaveStyleTemplate("暗夜", &rows.list, 9);

    const std::string colourKey = rising->strName + "-9";
    EXPECT_EQ(Read("暗夜", colourKey, setting + "ColorTempl.cfg"),
              "1;9;" + std::to_string(rising->nPenStyle) + ";" + std::to_string(rising->nPenWidth) + ";" +
                  std::to_string(std::uint32_t(rising->crColor)));
    EXPECT_EQ(Read("暗夜", "旧色-99", setting + "ColorTempl.cfg"), "1;99;0;0;5");  // colours not listed stay
    EXPECT_EQ(Read("系统通用设置", flag->strName + "-" + std::to_string(flag->nId), setting + "BasicParamSet.cfg"),
              "8;" + std::to_string(flag->nId) + ";1;1");
    EXPECT_EQ(Read("页面风格", "配色模板", setting + "windowstyle.ini"), "暗夜");
    EXPECT_EQ(Read("system", "ColorTempl.cfg", setting + "Brannock.ini"), "暗夜");

    // An empty list forgets the scheme as the current one; an empty name writes nothing.
    SchemeList none;
    SaveStyleTemplate("", &rows.list, 9);
    SaveStyleTemplate("暗夜", &none.list, 1);
    EXPECT_EQ(Read("system", "ColorTempl.cfg", setting + "Brannock.ini"), "");
    data->AssignOptions(saved);
}

TEST(StyleTemplateTest, AFontSchemeKeepsOnlyTheFontsOfItsLastSaveScaledByTheZoom)
{
    TempProgramDir dir;
    CPublicData* data = LoadedGlobal();
    const std::string file = dir / "Setting/FontTempl.cfg";
    FontProperty* first = data->GetFontList().at(0);
    FontProperty* second = data->GetFontList().at(1);
    const plat::LogFont firstSaved = first->GetFont()->logFont();
    plat::LogFont lf = firstSaved;
    lf.height = -16;
    lf.faceName = "Arial";
    first->SetFont(std::make_unique<plat::Font>(lf));
    ASSERT_TRUE(data->ZoomFonts(2));  // 1.2

    SchemeList both;
    both.Add(CKtListBox::kKindFont, first->nId);
    both.Add(CKtListBox::kKindFont, second->nId);
    SaveStyleTemplate("大字", &both.list, 2);
    SchemeList one;
    one.Add(CKtListBox::kKindFont, first->nId);
    SaveStyleTemplate("大字", &one.list, 2);

    const std::vector<std::string> keys = plat::profile::keyNames("大字", file);
    ASSERT_EQ(keys.size(), 1u);
    const std::string line = Read("大字", keys[0], file);
    EXPECT_EQ(line.rfind("2;" + std::to_string(first->nId) + ";-13;", 0), 0u) << line;  // -16 / 1.2, truncated
    EXPECT_EQ(line.substr(line.size() - 13), "0;0;0;0;Arial");
    EXPECT_EQ(Read("system", "FontTempl.cfg", dir / "Setting/Brannock.ini"), "大字");

    EXPECT_EQ(ApplyStyleTemplate("大字", 2), 0);
    EXPECT_EQ(first->GetFont()->logFont().height, -15);  // -13 * 1.2, truncated
    data->ZoomFonts(0);
    first->SetFont(std::make_unique<plat::Font>(firstSaved));
}

TEST(StyleTemplateTest, ALongFaceNameIsCutAtACharacterBoundary)
{
    TempProgramDir dir;
    CPublicData* data = LoadedGlobal();
    FontProperty* entry = data->GetFontList().at(0);
    const plat::LogFont saved = entry->GetFont()->logFont();
    // 16 two-byte characters are 32 GBK bytes: the 31-byte field keeps 15 of them.
    const std::string face = "宋体宋体宋体宋体宋体宋体宋体宋体";
    WriteTestFile(dir / "Setting/FontTempl.cfg",
                  "[长名]\n字-" + std::to_string(entry->nId) + "=2;" + std::to_string(entry->nId) +
                      ";-12;0;0;0;400;0;0;0;134;0;0;0;0;" + face + "\n");
    // No font scheme current yet (a fresh install): the picked one applies all the same.
    EXPECT_EQ(ApplyStyleTemplate("长名", 2), 0);
    EXPECT_EQ(entry->GetFont()->logFont().faceName, "宋体宋体宋体宋体宋体宋体宋体宋");
    entry->SetFont(std::make_unique<plat::Font>(saved));
    WriteTestFile(dir / "Setting/Brannock.ini", "[system]\nFontTempl.cfg=长名\n");
    EXPECT_EQ(ApplyStyleTemplate("长名", 2), 0);
    EXPECT_EQ(entry->GetFont()->logFont().faceName, "宋体宋体宋体宋体宋体宋体宋体宋");
    entry->SetFont(std::make_unique<plat::Font>(saved));
}

} // namespace
