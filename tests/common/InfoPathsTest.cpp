// The info provider, path templates, list and content paths and source entries.
#include "common/InfoPaths.h"

#include <gtest/gtest.h>

#include "TempProgramDir.h"
#include "tests/common/TestAppServices.h"
#include "common/settings/IniFile.h"
#include "common/instruments/CodeInfo.h"
#include "platform/base/Path.h"

namespace {

class InfoPathsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetInfoProviderForTests();
        WriteTestFile(dir / "Setting/Communication.ini", "[行情站点信息]\r\nSocket/Http/Https_Cur_Server=主站\r\n");
    }
    void TearDown() override { ResetInfoProviderForTests(); }
    void InfoPaths(const std::string& text) { WriteTestFile(dir / "Setting/infopath.ini", text); }
    std::string Profile() const { return app.GetProfileString("资讯商配置", "主站", "?"); }

    TempProgramDir dir;
    commontest::TestAppServices app;
};

} // namespace

TEST(InfoPathTemplate, PlaceholdersByExchange)
{
    struct Case {
        uint16_t market;
        const char* code;
        const char* expected;
    };
    const Case cases[] = {
        {0x1100, "600000", "d:\\info\\shase\\600000.txt"},
        {0x1200, "000001", "d:\\info\\sznse\\000001.txt"},
        {0x4100, "CU01  ", "d:\\info\\future\\CU01.txt"},
        {0x8100, "USD   ", "d:\\info\\exchange\\USD.txt"},
        {0x2100, "00001 ", "d:\\info\\\\00001.txt"},
    };
    for (const Case& c : cases) {
        const CodeInfo code(c.market, c.code);
        EXPECT_EQ(ExpandInfoPathTemplate("D:\\Info\\$JYS\\$Code.TXT", &code), c.expected) << c.code;
    }
    EXPECT_EQ(ExpandInfoPathTemplate("D:\\Info\\$JYS.TXT", nullptr), "D:\\Info\\$JYS.TXT");
}

TEST(InfoPathTemplate, MarketNamesAndSourceEntries)
{
    ResetInfoProviderForTests();
    EXPECT_EQ(GetInfoMarketName(0x1101), "上证");
    EXPECT_EQ(GetInfoMarketName(0x1203), "深证");
    EXPECT_EQ(GetInfoMarketName(0x1301), "股票");
    EXPECT_EQ(GetInfoMarketName(0x2100), "港股");
    EXPECT_EQ(GetInfoMarketName(0x4100), "期货");
    EXPECT_EQ(GetInfoMarketName(0x3000), "未知");
    SetInfoProvider("巨潮资讯", false);
    EXPECT_EQ(GetInfoMarketName(0x1103), "上证债券");
    EXPECT_EQ(GetInfoMarketName(0x110A), "上证权证");
    EXPECT_EQ(GetInfoMarketName(0x1104), "上证基金");
    EXPECT_EQ(GetInfoMarketName(0x1204), "深证基金");
    EXPECT_EQ(GetInfoMarketName(0x1201), "深证");
    ResetInfoProviderForTests();

    EXPECT_EQ(JoinInfoSourceEntry("%s分时资讯路径", "", "k", ""), "%s分时资讯路径; ;k; ");
    std::string format = "x", provider = "y", key = "z", file = "w";
    ParseInfoSourceEntry(" a ; b ;c", format, provider, key, file);
    EXPECT_EQ(format, "a");
    EXPECT_EQ(provider, "b");
    EXPECT_EQ(key, "c");
    EXPECT_EQ(file, "infopath.ini");
    ParseInfoSourceEntry("a;b;c; tree.ini ", format, provider, key, file);
    EXPECT_EQ(file, "tree.ini");

    EXPECT_TRUE(IsInfoMenuMarker("添加主菜单:x"));
    EXPECT_TRUE(IsInfoMenuMarker("$$$$$$"));
    EXPECT_FALSE(IsInfoMenuMarker("x添加主菜单"));
    EXPECT_FALSE(IsInfoMenuMarker(""));
}

TEST_F(InfoPathsTest, EmptyProfileTakesTheFirstSection)
{
    InfoPaths("[A]\r\nk=1\r\n[B]\r\nk=2\r\n");
    EXPECT_EQ(ReadServerSettings(), "A");
    EXPECT_EQ(Profile(), "A");
}

TEST_F(InfoPathsTest, ProfileNamingNoSectionSwitchesToTheFirst)
{
    InfoPaths("[A]\r\nk=1\r\n[B]\r\nk=2\r\n");
    app.WriteProfileString("资讯商配置", "主站", "C");
    EXPECT_EQ(ReadServerSettings(), "A");
    EXPECT_EQ(Profile(), "A");
    ResetInfoProviderForTests();
    app.WriteProfileString("资讯商配置", "主站", "b");
    EXPECT_EQ(ReadServerSettings(), "b");  // letter case ignored
}

TEST_F(InfoPathsTest, NoSectionsNoProviderAndNoPaths)
{
    InfoPaths("");
    EXPECT_EQ(ReadServerSettings(), "");
    std::string path;
    const CodeInfo code(0x1100, "600000");
    EXPECT_FALSE(GetInfoListPath(&code, "%s分时资讯路径", &path, nullptr, "", "", "infopath.ini", nullptr));
}

TEST_F(InfoPathsTest, ListAndContentPaths)
{
    InfoPaths("[A]\r\n上证分时资讯路径=D:\\Lists\\$JYS\\%s.lst;D:\\Texts\\%s;txt\r\n");
    const CodeInfo code(0x1100, "600000");
    std::string path, folder, ext;
    ASSERT_TRUE(GetInfoListPath(&code, "%s分时资讯路径", &path, &folder, "", "", "infopath.ini", &ext));
    EXPECT_EQ(path, "d:\\lists\\shase\\600000.lst");
    EXPECT_EQ(ext, "txt");
    EXPECT_EQ(folder, dir / "InfoData/A/上证分时资讯路径/");
    EXPECT_TRUE(plat::dirExists(folder));

    const std::string item = "x\\y\\news1.txt";
    ASSERT_TRUE(GetInfoContentPath(&code, &item, "%s分时资讯路径", &path, nullptr, "", "", "infopath.ini", &ext));
    EXPECT_EQ(path, "d:\\texts\\news1.txt");
    // Without a settings file the item's own path, and "html".
    ASSERT_TRUE(GetInfoContentPath(&code, &item, "%s分时资讯路径", &path, nullptr, "A", "k", "", &ext));
    EXPECT_EQ(path, "x\\y\\news1.txt");
    EXPECT_EQ(ext, "html");

    // A missing entry is written back empty and the lookup fails.
    EXPECT_FALSE(GetInfoListPath(&code, "%s盘后资讯路径", &path, nullptr, "", "", "infopath.ini", nullptr));
    std::string value = "?";
    EXPECT_FALSE(IniGetString("A", "上证盘后资讯路径", value, dir / "Setting/infopath.ini"));
    std::vector<std::string> keys;
    IniGetKeyNames("A", keys, dir / "Setting/infopath.ini");
    EXPECT_EQ(keys.size(), 2u);
}

TEST_F(InfoPathsTest, NamesThatWouldLeaveTheirFolderAreRefused)
{
    InfoPaths("[A]\r\nk=a;b;c\r\n");
    const CodeInfo code(0x1100, "600000");
    std::string path, folder;
    EXPECT_FALSE(GetInfoListPath(&code, "", &path, &folder, "..", "k", "infopath.ini", nullptr));
    EXPECT_FALSE(GetInfoListPath(&code, "", &path, &folder, "A", "../k", "infopath.ini", nullptr));
    EXPECT_FALSE(GetInfoListPath(&code, "", &path, nullptr, "A", "k", "../Setting/infopath.ini", nullptr));
    EXPECT_FALSE(plat::dirExists(dir / "InfoData/k"));
    EXPECT_TRUE(GetInfoListPath(&code, "", &path, &folder, "A", "k", "infopath.ini", nullptr));
    EXPECT_EQ(folder, dir / "InfoData/A/k/");
    EXPECT_EQ(GetUserInfoFolder(), dir / "InfoData/UsrDefInfo/");
    EXPECT_EQ(GetInfoDataSubDir(""), dir / "InfoData/Favorites/");
    EXPECT_EQ(GetInfoSearchFolder(), dir / "InfoData/Search/");
    EXPECT_TRUE(plat::dirExists(dir / "InfoData/Search"));
}
