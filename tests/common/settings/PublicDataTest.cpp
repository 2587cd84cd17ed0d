// The settings object after loading: entry counts, lists, lookups, option word, font zoom.
#include "common/settings/PublicData.h"

#include "common/TempProgramDir.h"
#include "platform/paint/Font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

class PublicDataTest : public ::testing::Test {
protected:
    void SetUp() override { SetFontZoomStorePathForTests(dir / "zoom/UserSettings.ini"); }
    void TearDown() override { SetFontZoomStorePathForTests(""); }

    std::unique_ptr<CPublicData> Loaded()
    {
        auto data = std::make_unique<CPublicData>();
        data->LoadSettings();
        return data;
    }

    TempProgramDir dir;
};

TEST_F(PublicDataTest, LoadingWithoutFilesGivesTheListedCounts)
{
    auto data = Loaded();
    EXPECT_EQ(data->GetColorList().size(), 90u);
    EXPECT_EQ(data->GetDefaultColors().size(), 90u);
    EXPECT_EQ(data->GetFontList().size(), 37u);
    EXPECT_EQ(data->GetDefaultFonts().size(), 37u);
    EXPECT_EQ(data->GetSettingList().size(), 57u);
    EXPECT_EQ(data->GetDefaultSettings().size(), 57u);
    EXPECT_EQ(data->GetIndicatorLineCount(), 23);
    // Login missing: the 31 login colours stay out of the scheme list.
    EXPECT_EQ(data->GetSchemeColorList().size(), 59u);
    EXPECT_EQ(data->GetOptionFlags().first, 0xE15310FAu);
    EXPECT_EQ(data->GetOptionFlags().second, 0u);
    // Every listed font has its own font object and an independent factory copy.
    for (std::size_t i = 0; i < data->GetFontList().size(); ++i) {
        ASSERT_NE(data->GetFontList()[i]->pFont, nullptr);
        ASSERT_NE(data->GetDefaultFonts()[i]->pFont, nullptr);
        EXPECT_NE(data->GetFontList()[i]->pFont.get(), data->GetDefaultFonts()[i]->pFont.get());
        EXPECT_EQ(data->GetFontList()[i]->pFont->logFont(),
                  data->GetDefaultFonts()[i]->pFont->logFont());
    }
}

TEST_F(PublicDataTest, SchemeListFollowsTheLoginValue)
{
    auto login0 = Loaded();
    auto has = [](const std::vector<ColorProperty*>& list, int id) {
        return std::any_of(list.begin(), list.end(), [id](auto* c) { return c->nId == id; });
    };
    EXPECT_FALSE(has(login0->GetSchemeColorList(), 12));   // "总手;手数"
    EXPECT_FALSE(has(login0->GetSchemeColorList(), 160));  // "个股报价闪烁涨颜色"
    EXPECT_TRUE(has(login0->GetColorList(), 12));
    EXPECT_TRUE(has(login0->GetColorList(), 160));

    WriteTestFile(dir / "Setting/Brannock.ini", "[登录设置]\r\nLogin=1\r\n");
    auto login1 = Loaded();
    ASSERT_EQ(login1->GetSchemeColorList().size(), 90u);
    EXPECT_EQ(login1->GetSchemeColorList(), login1->GetColorList());
}

TEST_F(PublicDataTest, ColourLookups)
{
    auto data = Loaded();
    ASSERT_NE(data->GetColorProperty(9), nullptr);
    EXPECT_EQ(data->GetColorProperty(9)->strName, "上涨");
    EXPECT_EQ(data->GetColorProperty(45), nullptr);
    EXPECT_EQ(data->GetColorProperty(169), nullptr);
    EXPECT_EQ(data->GetColorProperty(-1), nullptr);
    // Unlisted entries are not found by number, only as members.
    EXPECT_EQ(data->GetColorProperty(2), nullptr);
    for (int id = 109; id <= 119; ++id)
        EXPECT_EQ(data->GetColorProperty(id), nullptr) << id;
    ASSERT_NE(data->FindColorEntry("Jarrow菜单文本"), nullptr);
    EXPECT_EQ(data->FindColorEntry("Jarrow菜单文本")->nId, 2);
    // Indicator lines by index; bit 0x8000 and positions past the end find nothing.
    ASSERT_NE(data->GetIndicatorLineColor(0), nullptr);
    EXPECT_EQ(data->GetIndicatorLineColor(0)->strName, "指标线1");
    EXPECT_EQ(data->GetIndicatorLineColor(22)->strName, "指标线23");
    EXPECT_EQ(data->GetIndicatorLineColor(23), nullptr);
    EXPECT_EQ(data->GetIndicatorLineColor(0x8001), nullptr);
}

// What the data tip gets from a load: the tip fonts and the live colours of their entries.
struct TipStyleSeen {
    int calls = 0;
    const plat::Font* textFont = nullptr;
    const plat::Font* titleFont = nullptr;
    const plat::Color* colours[4] = {};
};
TipStyleSeen g_tipStyle;

void RecordTipStyle(const plat::Font* textFont, const plat::Font* titleFont, const plat::Color* textBackground,
                    const plat::Color* textColour, const plat::Color* titleBackground,
                    const plat::Color* titleColour)
{
    ++g_tipStyle.calls;
    g_tipStyle.textFont = textFont;
    g_tipStyle.titleFont = titleFont;
    g_tipStyle.colours[0] = textBackground;
    g_tipStyle.colours[1] = textColour;
    g_tipStyle.colours[2] = titleBackground;
    g_tipStyle.colours[3] = titleColour;
}

TEST_F(PublicDataTest, LoadingHandsTheTipStyleToTheInstalledSink)
{
    g_tipStyle = {};
    Loaded();  // no sink: nothing to hand over
    EXPECT_EQ(g_tipStyle.calls, 0);

    SetDataTipStyleSink(&RecordTipStyle);
    struct Uninstall {
        ~Uninstall() { SetDataTipStyleSink(nullptr); }
    } uninstall;
    auto data = Loaded();
    EXPECT_EQ(g_tipStyle.calls, 1);
    EXPECT_EQ(g_tipStyle.textFont, data->FindFontEntry("TIP提示文本字体")->GetFont());
    EXPECT_EQ(g_tipStyle.titleFont, data->FindFontEntry("TIP提示标题字体")->GetFont());
    const char* const names[4] = {"tip提示文本背景", "tip提示文本前景", "tip提示标题背景", "tip提示标题前景"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(data->FindColorEntry(names[i]), nullptr) << names[i];
        EXPECT_EQ(g_tipStyle.colours[i], &data->FindColorEntry(names[i])->crColor) << names[i];
    }
}

struct ColourRow {
    int id;
    const char* key;
    plat::Color colour;
    int penStyle;
    int penWidth;
    bool listed;
};

TEST_F(PublicDataTest, ColourRowsAsTheTableGivesThem)
{
    const ColourRow rows[] = {
        {2, "Jarrow菜单文本", plat::rgb(255, 255, 0), -1, 0, false},
        {4, "背景", plat::rgb(0, 0, 0), -1, 0, true},
        {9, "上涨", plat::rgb(255, 60, 60), -1, 0, true},
        {10, "下跌", plat::rgb(0, 230, 0), -1, 0, true},
        {12, "总手;手数", plat::rgb(196, 196, 0), -1, 0, true},
        {19, "分时图，网格横线", plat::rgb(128, 0, 0), 0, 1, true},
        {31, "分时图, 中间横线", plat::rgb(128, 0, 0), 0, 2, true},
        {41, "上涨线(阳线)", plat::rgb(255, 60, 60), -1, 0, true},
        {42, "下跌线(阴线)", plat::rgb(0, 255, 230), -1, 0, true},
        {44, "下跌填充(阴线)", plat::rgb(0, 255, 230), -1, 0, true},
        {46, "图形标题", plat::rgb(0, 192, 192), -1, 0, false},
        {76, "进 度 条", plat::rgb(255, 128, 0), -1, 0, false},
        {87, "日线图，网格横线", plat::rgb(168, 0, 0), 2, 0, true},
        {89, "加亮背景颜色", plat::rgb(0, 0, 0), 2, 0, true},
        {97, "指标线1", plat::rgb(255, 255, 255), 0, 1, true},
        {110, "指标线14", plat::rgb(123, 123, 192), 0, 1, false},
        {131, "港股相关证券标题背景", plat::rgb(128, 128, 225), -1, 0, false},
        {140, "报表动态提示前景颜色", plat::rgb(255, 255, 0), -1, 0, true},
        {151, "日线图，时间间隔线", plat::rgb(255, 255, 255), 2, 0, true},
        {162, "最新价线", plat::rgb(128, 128, 128), 0, 1, true},
        {168, "详细小窗边框颜色", plat::rgb(0, 0, 0), -1, 0, true},
    };
    auto data = Loaded();
    for (const ColourRow& row : rows) {
        SCOPED_TRACE(row.key);
        ColorProperty* entry = data->FindColorEntry(row.key);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->nId, row.id);
        EXPECT_EQ(entry->crColor, row.colour);
        EXPECT_EQ(entry->nPenStyle, row.penStyle);
        EXPECT_EQ(entry->nPenWidth, row.penWidth);
        EXPECT_EQ(data->GetColorProperty(row.id) == entry, row.listed);
    }
    // Creation order: the lists run from "背景" (4) to "详细小窗边框颜色" (168), rising.
    const auto& list = data->GetColorList();
    EXPECT_EQ(list.front()->nId, 4);
    EXPECT_EQ(list.back()->nId, 168);
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(),
                               [](auto* a, auto* b) { return a->nId < b->nId; }));
    // Factory copies mirror the list in order.
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(data->GetDefaultColors()[i]->nId, list[i]->nId);
        EXPECT_NE(data->GetDefaultColors()[i], list[i]);
    }
}

TEST_F(PublicDataTest, FontRowsAsTheTableGivesThem)
{
    struct Row {
        int id;
        const char* key;
        const char* face;
        int height;
        bool bold;
    };
    const Row rows[] = {
        {2001, "指数条", "宋体", 12, true},
        {2007, "报表动态文本", "System", 16, true},
        {2018, "报表动态提示文本", "Arial", 14, false},
        {2019, "报价代码字体", "system", 16, true},
        {2032, "悬浮窗最新价", "Arial", 24, false},
        {2038, "个股行情商品代码字体", "Arial", 10, false},
        {2041, "右小图秒数字体", "宋体", 12, false},
    };
    auto data = Loaded();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        FontProperty* entry = data->GetFontProperty(row.id);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->strName, row.key);
        const plat::LogFont& lf = entry->GetFont()->logFont();
        EXPECT_EQ(lf.faceName, row.face);
        EXPECT_EQ(lf.height, -row.height);
        EXPECT_EQ(lf.weight, row.bold ? plat::FW_BOLD : plat::FW_NORMAL);
        EXPECT_FALSE(lf.italic);
        EXPECT_FALSE(lf.underline);
    }
    // Unlisted fonts are members only; three entries carry number 0, none listed.
    EXPECT_EQ(data->GetFontProperty(2000), nullptr);
    EXPECT_EQ(data->GetFontProperty(0), nullptr);
    EXPECT_EQ(data->GetFontProperty(2024), nullptr);
    ASSERT_NE(data->FindFontEntry("Jarrow菜单标题文本"), nullptr);
    EXPECT_EQ(data->FindFontEntry("Jarrow菜单标题文本")->nId, 2002);
    EXPECT_EQ(data->FindFontEntry("Jarrow菜单标题文本")->GetFont()->logFont().height, -35);
    EXPECT_EQ(data->GetFontList().front()->nId, 2001);
    EXPECT_EQ(data->GetFontList().back()->nId, 2041);
}

TEST_F(PublicDataTest, OptionRowsAndLookups)
{
    struct Row {
        int id;
        const char* name;
        int kind;
        int32_t key;
        const char* value;
    };
    const Row rows[] = {
        {4000, "分时图, 横坐标", 1, 0x8, "1"},
        {4002, "分时图，渐变色", 1, int32_t(0x80000000), "1"},
        {4009, "日线图, 曲线任意拖放", 1, 0x1000, ""},
        {4018, "行情报价, 有行情更新时高亮显示", 1, 0x4000000, "1"},
        {4020, "自动换页时间", 2, 0x6635, "1"},
        {4028, "K线右边边界宽度", 2, 0x6643, "24"},
        {4035, "报价分析表格线", 2, 0x664C, "4,无表格线"},
        {4046, "系统登录连接后自动更新:系统板块/除权数据/财务数据", 2, 0x6664, "1"},
        {4049, "快速隐藏热键", 2, 0x6674, "131194"},
        {4050, "窗口风格", 2, 0x6652, "1, 单窗口风格"},
        {4057, "波段高低价比较范围", 2, 0x6644, "25"},
    };
    auto data = Loaded();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OstSettingProperty* entry = data->GetSettingProperty(row.id);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->strName, row.name);
        EXPECT_EQ(entry->nKind, row.kind);
        EXPECT_EQ(entry->nKey, row.key);
        EXPECT_EQ(entry->strValue, row.value);
        EXPECT_EQ(data->LookupSetting(row.key), entry);
    }
    EXPECT_EQ(data->GetSettingProperty(4019), nullptr);
    ASSERT_NE(data->LookupSetting(0x666a), nullptr);
    EXPECT_EQ(data->LookupSetting(0x666a)->strName, "最小化到任务栏通知区域，不退出程序");
    EXPECT_EQ(data->LookupSetting(8)->strName, "分时图, 横坐标");
    EXPECT_EQ(data->GetOptionInt(0x6643), 24);
    EXPECT_EQ(data->GetOptionInt(0x6674), 131194);
    EXPECT_EQ(data->GetOptionInt(0x664B), 2);   // leading digits of "2*2"
    EXPECT_EQ(data->GetOptionInt(0x6636), 0);   // empty text
    EXPECT_EQ(data->GetOptionInt(0x1234), 0);   // no such key
    const auto& list = data->GetSettingList();
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [](auto* o) { return o->nKind == 1; }), 19);
}

TEST_F(PublicDataTest, OptionWord)
{
    auto data = Loaded();
    EXPECT_FALSE(data->HasOptions(0, 0));
    EXPECT_TRUE(data->HasOptions(0x8, 0));
    EXPECT_FALSE(data->HasOptions(0x4, 0));
    EXPECT_TRUE(data->HasOptions(0x10, 0));  // 4001's text is "0" but its bit is set
    EXPECT_FALSE(data->HasOptions(0x8 | 0x4, 0));
    data->SetOptions(0x4, 0x1);
    EXPECT_TRUE(data->HasOptions(0x8 | 0x4, 0x1));
    data->ClearOptions(0x8, 0x1);
    EXPECT_FALSE(data->HasOptions(0x8, 0));
    EXPECT_FALSE(data->HasOptions(0, 0x1));
    EXPECT_NE(data->TestStyleFlag(0x84), 0);
    EXPECT_EQ(data->TestStyleFlag(0x4), 0);
}

TEST_F(PublicDataTest, ZoomStepsAndLimits)
{
    CPublicData data;
    ASSERT_FLOAT_EQ(data.GetFontZoom(), 1.0f);
    EXPECT_FALSE(data.ZoomFonts(0));  // already 1.0
    EXPECT_TRUE(data.ZoomFonts(1));
    EXPECT_TRUE(data.ZoomFonts(1));
    EXPECT_EQ(data.GetFontZoom(), 1.2000000477f);
    EXPECT_TRUE(data.IsFontZoomAtLimit(1));
    EXPECT_FALSE(data.ZoomFonts(1));
    EXPECT_EQ(data.GetFontZoom(), 1.2000000477f);
    EXPECT_TRUE(data.ZoomFonts(0));
    EXPECT_EQ(data.GetFontZoom(), 1.0f);
    EXPECT_FALSE(data.IsFontZoomAtLimit(0));
    EXPECT_TRUE(data.ZoomFonts(-1));
    EXPECT_TRUE(data.ZoomFonts(-1));
    EXPECT_EQ(data.GetFontZoom(), 0.7999999523f);
    EXPECT_TRUE(data.IsFontZoomAtLimit(0));
    EXPECT_FALSE(data.ZoomFonts(-1));
    EXPECT_TRUE(data.ZoomFonts(0));
}

TEST_F(PublicDataTest, ZoomSurvivesARestart)
{
    {
        CPublicData first;
        EXPECT_TRUE(first.ZoomFonts(1));
    }
    CPublicData second;
    EXPECT_EQ(second.GetFontZoom(), 1.1000000238f);
    EXPECT_TRUE(second.ZoomFonts(0));
}

TEST_F(PublicDataTest, StoredZoomIsTakenAsItStands)
{
    WriteTestFile(dir / "zoom/UserSettings.ini",
                  "[Software\\Tamber Corp\\Client Software\\股票分析软件\\Font Settings]\n"
                  "Font Zoom=2\n");
    CPublicData data;
    EXPECT_EQ(data.GetFontZoom(), 2.0f);
    EXPECT_FALSE(data.ZoomFonts(1));
    EXPECT_FALSE(data.ZoomFonts(-1));
    EXPECT_TRUE(data.IsFontZoomAtLimit(1));
    EXPECT_FALSE(data.IsFontZoomAtLimit(0));
    EXPECT_TRUE(data.ZoomFonts(0));

    WriteTestFile(dir / "zoom/UserSettings.ini",
                  "[Software\\Tamber Corp\\Client Software\\股票分析软件\\Font Settings]\n"
                  "Font Zoom=0\n");
    CPublicData zero;
    EXPECT_EQ(zero.GetFontZoom(), 1.0f);
}

TEST_F(PublicDataTest, UnchangedZoomLeavesTheStoreAlone)
{
    { CPublicData data; }
    EXPECT_FALSE(plat::fileExists(dir / "zoom/UserSettings.ini"));
}

TEST_F(PublicDataTest, YellowBoyIntervalAgainstTheLoginTime)
{
    CPublicData data;
    data.m_nLoginTime = 1'000'000;
    EXPECT_FALSE(data.IsEntryWithinInterval("ad1"));
    ASSERT_TRUE(data.GetYellowBoyList().AddEntry("ad1", "3;1"));
    EXPECT_FALSE(data.IsEntryWithinInterval("ad1"));  // no reference time
    const struct {
        int64_t offset;  // reference time relative to the login time
        bool within;
    } cases[] = {
        {-23 * 3600, true}, {-24 * 3600, false}, {90 * 60, true}, {2 * 3600, false},
    };
    for (const auto& c : cases) {
        data.GetYellowBoyList().SetReferenceTime("AD1 ", data.m_nLoginTime + c.offset);
        EXPECT_EQ(data.IsEntryWithinInterval("ad1"), c.within) << c.offset;
    }
}

TEST_F(PublicDataTest, UnderlineFontOfASystemFont)
{
    CPublicData data;
    plat::LogFont lf;
    lf.faceName = "System";
    lf.height = 12;
    plat::Font system(lf);
    plat::Font* underlined = data.GetUnderlineFont(&system);
    ASSERT_NE(underlined, nullptr);
    EXPECT_EQ(underlined->logFont().faceName, "宋体");
    EXPECT_EQ(underlined->logFont().height, -10);
    EXPECT_TRUE(underlined->logFont().underline);
    // The settings' own "System" fonts carry a character height: it stays one.
    lf.height = -16;
    plat::Font named(lf);
    EXPECT_EQ(data.GetUnderlineFont(&named)->logFont().height, -14);

    lf.faceName = "Arial";
    lf.height = -14;
    plat::Font arial(lf);
    EXPECT_EQ(data.GetUnderlineFont(&arial)->logFont().height, -12);
    EXPECT_EQ(data.GetUnderlineFont(nullptr), nullptr);
}

TEST_F(PublicDataTest, EntriesWithoutFontAnswerWithTheFallback)
{
    FontProperty empty;
    ASSERT_NE(empty.GetFont(), nullptr);
    EXPECT_EQ(empty.GetFont()->logFont().faceName, "楷体_GB2312");
    EXPECT_EQ(empty.GetFont()->logFont().height, -18);
    EXPECT_EQ(empty.GetFont()->logFont().weight, plat::FW_BOLD);
}

TEST_F(PublicDataTest, ProgramEndsCleanlyAfterTheFallbackWasUsed)
{
    // At exit the settings object releases the fallback font; its holder must still exist then.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            FontProperty empty;
            empty.GetFont();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(PublicDataTest, ConstructionValues)
{
    CPublicData data;
    EXPECT_EQ(data.GetFavouriteBlockName(), "自选板块");
    EXPECT_EQ(data.GetPageStyle().nStyleId, 0x80);
    EXPECT_EQ(data.GetPageStyle().bShowWindowTab, 1);
    EXPECT_TRUE(data.GetColorList().empty());
    EXPECT_EQ(data.GetColorProperty(9), nullptr);
    EXPECT_EQ(data.m_aColorEntries[0].nId, -1);
    EXPECT_EQ(data.m_aColorEntries[0].crColor, 0xFFFFFFu);
    EXPECT_EQ(GetCurrentDataSource(), &data.GetDataSource());
    EXPECT_EQ(data.GetDataSource().GetFlags(), 0x120000);
    EXPECT_NE(data.GetSystemFun(), nullptr);
    EXPECT_EQ(data.m_nLoginValue1, -1);
}

} // namespace
