// Settings files of the settings object: the two-file overlay, listing, entry editing, page
// styles and template names.
#include "common/settings/PublicData.h"
#include "common/settings/IniFile.h"

#include "common/TempProgramDir.h"
#include "platform/base/Profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

class SettingsFilesTest : public ::testing::Test {
protected:
    SettingsFilesTest()
    {
        std::filesystem::create_directories(dir / "Setting");
        first = dir / "first.ini";
        second = dir / "second.ini";
        missing = dir / "missing.ini";
    }

    TempProgramDir dir;
    CPublicData data;
    std::string first, second, missing;
};

TEST_F(SettingsFilesTest, ReadIniStringOverlaysTheSecondFile)
{
    WriteTestFile(first, "[s]\nk=A\nonly=first\n");
    WriteTestFile(second, "[s]\nk=B\nonly=\n");
    const struct {
        std::string file, secondFile, key;
        int result;
        std::string value;
    } cases[] = {
        {first, second, "k", 1, "B"},         // the second file wins
        {first, second, "only", 1, "first"},  // an empty value there leaves the first
        {first, missing, "k", 1, "A"},
        {missing, second, "k", 1, "B"},       // first missing: the second alone
        {"", second, "k", 1, "B"},            // no first file: the second takes its place
        {missing, missing, "k", 0, "untouched"},
        {first, second, "none", 0, "untouched"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + " / " + c.secondFile + " / " + c.key);
        std::string value = "untouched";
        EXPECT_EQ(data.ReadIniString("s", c.key, value, c.file, c.secondFile), c.result);
        EXPECT_EQ(value, c.value);
    }
}

TEST_F(SettingsFilesTest, ReadIniStringDefaultsToTheMainProfile)
{
    WriteTestFile(dir / "Setting/Brannock.ini", "[s]\nk=main\n");
    std::string value;
    EXPECT_EQ(data.ReadIniString("s", "k", value), 1);
    EXPECT_EQ(value, "main");
    // A value longer than the reader's buffer is cut at 1022 bytes.
    plat::profile::writeString("s", std::string_view("long"),
                               std::string_view(std::string(1500, 'x')), first);
    EXPECT_EQ(data.ReadIniString("s", "long", value, first), 1);
    EXPECT_EQ(value.size(), 1022u);
}

TEST_F(SettingsFilesTest, WriteIniStringWritesBothFilesOfAPair)
{
    // A missing first file of a pair stays missing: the second is read over it.
    WriteTestFile(second, "[s]\nk=old\n");
    EXPECT_EQ(data.WriteIniString("s", "k", "new", missing, second), 1);
    EXPECT_FALSE(plat::fileExists(missing));
    EXPECT_EQ(plat::profile::readString("s", "k", "", second), "new");

    WriteTestFile(first, "[s]\nk=old\n");
    EXPECT_EQ(data.WriteIniString("s", "k", "both", first, second), 1);
    EXPECT_EQ(plat::profile::readString("s", "k", "", first), "both");
    EXPECT_EQ(plat::profile::readString("s", "k", "", second), "both");

    // A missing second file is made with the value.
    EXPECT_EQ(data.WriteIniString("s", "k", "x", first, missing), 1);
    EXPECT_EQ(plat::profile::readString("s", "k", "", first), "x");
    EXPECT_EQ(plat::profile::readString("s", "k", "", missing), "x");
}

TEST_F(SettingsFilesTest, WriteIniStringMakesAMissingFileOrFails)
{
    WriteTestFile(dir / "Setting/blocker", "a file where a folder would go");
    const std::string outside = std::filesystem::temp_directory_path() /
                                ("orvex-outside-" + std::to_string(::getpid())) / "x.ini";
    const struct {
        std::string file;
        int result;
    } cases[] = {
        {dir / "Setting/UserSeting/x.ini", 1},   // file and folder made
        {dir / "Setting/new.ini", 1},
        {dir / "Setting/blocker/x.ini", 0},      // the folder cannot be made
        {outside, 0},                            // a missing folder outside the program's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(data.WriteIniString("s", "k", "12.50", c.file), c.result);
        EXPECT_EQ(plat::profile::readString("s", "k", "", c.file), c.result ? "12.50" : "");
        EXPECT_EQ(plat::fileExists(c.file), c.result == 1);
    }
    EXPECT_FALSE(plat::dirExists(std::filesystem::path(outside).parent_path().string()));

    // The main profile is made where it is missing.
    EXPECT_EQ(data.WriteIniString("s", "k", "main"), 1);
    EXPECT_EQ(plat::profile::readString("s", "k", "", dir / "Setting/Brannock.ini"), "main");
    // A value the writer refuses is a failure, not a success that wrote nothing.
    EXPECT_EQ(data.WriteIniString("s", "k", "two\nlines", first), 0);
}

TEST_F(SettingsFilesTest, GetSectionKeysAppendsBothFilesAndFallsBackToRawLines)
{
    WriteTestFile(first, "[a]\nk1=1\nk2=2\n[b]\nx=9\n");
    WriteTestFile(second, "[a]\nk2=3\nk3=4\n");
    std::vector<std::string> keys = {"kept"};
    EXPECT_EQ(data.GetSectionKeys("a", &keys, first, second), 1);
    EXPECT_EQ(keys, (std::vector<std::string>{"kept", "k1", "k2", "k2", "k3"}));

    std::vector<std::string> sections;
    EXPECT_EQ(data.GetSectionKeys(nullptr, &sections, first), 1);
    EXPECT_EQ(sections, (std::vector<std::string>{"a", "b"}));

    // A section that lists nothing in a non-empty file: its lines as they stand, comment
    // lines and empty lines included, up to the next section.
    WriteTestFile(first, "[a]\r\nk=1\r\n[Blk]\r\n;板块一=1\r\n\r\n;板块二\r\n[later]\r\nx=1\r\n");
    std::vector<std::string> raw;
    EXPECT_EQ(data.GetSectionKeys("blk", &raw, first), 1);
    EXPECT_EQ(raw, (std::vector<std::string>{";板块一=1", "", ";板块二"}));
    raw.clear();
    EXPECT_EQ(data.GetSectionKeys("nosuch", &raw, first), 1);
    EXPECT_TRUE(raw.empty());

    WriteTestFile(first, "");
    raw.clear();
    EXPECT_EQ(data.GetSectionKeys("a", &raw, first, second), 0);
    EXPECT_EQ(raw, (std::vector<std::string>{"k2", "k3"}));
}

TEST_F(SettingsFilesTest, ModifyIniEntryOperations)
{
    EXPECT_EQ(data.ModifyIniEntry(nullptr, "s", missing.c_str(), 2), 1);
    EXPECT_TRUE(plat::fileExists(missing));
    EXPECT_EQ(plat::fileSize(missing), 0);

    WriteTestFile(first, "[s1]\nA=1\nB=2\n[s2]\na=3\n[s3]\nC=4\n");
    EXPECT_EQ(data.ModifyIniEntry("A", "", first.c_str(), 6, "N"), 1);
    for (const char* section : {"s1", "s2"}) {
        SCOPED_TRACE(section);
        EXPECT_FALSE(plat::profile::hasKey(section, "A", first));
        EXPECT_TRUE(plat::profile::hasKey(section, "N", first));
        EXPECT_EQ(plat::profile::readString(section, "N", "x", first), "");
    }
    EXPECT_FALSE(plat::profile::hasKey("s3", "N", first));
    EXPECT_EQ(plat::profile::readString("s1", "B", "", first), "2");

    EXPECT_EQ(data.ModifyIniEntry("Z", "s3", first.c_str(), 2), 1);
    EXPECT_TRUE(plat::profile::hasKey("s3", "Z", first));
    EXPECT_EQ(data.ModifyIniEntry("Z", "s3", first.c_str(), 4), 1);
    EXPECT_FALSE(plat::profile::hasKey("s3", "Z", first));
    EXPECT_EQ(data.ModifyIniEntry("N", "", first.c_str(), 3), 1);
    EXPECT_FALSE(plat::profile::hasKey("s1", "N", first));
    EXPECT_FALSE(plat::profile::hasKey("s2", "N", first));
    EXPECT_EQ(data.ModifyIniEntry("B", "s1", first.c_str(), 5), 1);
    EXPECT_TRUE(plat::profile::hasKey("s1", "B", first));

    // No file: the fallback file, else the main profile.
    EXPECT_EQ(data.ModifyIniEntry("K", "s", nullptr, 2, {}, second.c_str()), 1);
    EXPECT_TRUE(plat::profile::hasKey("s", "K", second));
    EXPECT_EQ(data.ModifyIniEntry("K", "s", nullptr, 2), 1);
    EXPECT_TRUE(plat::profile::hasKey("s", "K", dir / "Setting/Brannock.ini"));
}

TEST_F(SettingsFilesTest, ProfileIntAndIntLists)
{
    int value = 7;
    EXPECT_EQ(data.ReadProfileInt("s", "n", value, missing), 0);
    EXPECT_EQ(value, 7);
    WriteTestFile(first, "[s]\nn=42\n");
    EXPECT_EQ(data.ReadProfileInt("s", "n", value, first), 1);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(data.ReadProfileInt("s", "none", value, first), 1);
    EXPECT_EQ(value, 0);

    EXPECT_EQ(data.WriteIniIntList("s", "list", {1, 20, 300}, first), 1);
    EXPECT_EQ(plat::profile::readString("s", "list", "", first), "1;20;300;");
    std::vector<uint32_t> list;
    EXPECT_EQ(data.ReadIniIntList("s", "list", &list, first), 1);
    EXPECT_EQ(list, (std::vector<uint32_t>{1, 20, 300}));
    EXPECT_EQ(data.ReadIniIntList("s", "none", &list, first), 0);
}

TEST_F(SettingsFilesTest, ReplaceLineInFile)
{
    WriteTestFile(first, "[s]\r\nold\r\nkeep\r\n");
    EXPECT_EQ(data.ReplaceLineInFile("old", "new", first), 1);
    EXPECT_EQ(ReadTestFile(first), "[s]\r\nnew\r\nkeep\r\n");
    EXPECT_EQ(data.ReplaceLineInFile("new", "", first), 1);
    EXPECT_EQ(ReadTestFile(first), "[s]\r\nkeep\r\n");
    EXPECT_EQ(data.ReplaceLineInFile("x", "y", missing), 0);
}

TEST_F(SettingsFilesTest, CurrentPageStyle)
{
    const std::string ini = dir / "Setting/windowstyle.ini";
    EXPECT_EQ(data.LoadCurrentStyle(), 0);  // no file: no style, and nothing made
    WriteTestFile(ini, "[页面风格]\n当前风格=经典\n配色模板=暗夜\n字体模板=大字\n[经典]\n快键模板=k1\n");
    // A style without "风格ID" is repaired and not taken.
    EXPECT_EQ(data.LoadCurrentStyle(), 0);
    EXPECT_EQ(plat::profile::readString("经典", "风格ID", "", ini), "0");
    EXPECT_EQ(data.GetPageStyleName(), "");
    plat::profile::writeInt("经典", "风格ID", 5, ini);
    EXPECT_EQ(data.LoadCurrentStyle(), 1);
    EXPECT_EQ(data.GetPageStyleName(), "经典");
    EXPECT_EQ(data.GetPageStyle().nStyleId, 5);
    EXPECT_EQ(data.GetPageStyle().bShowWindowTab, 1);
    EXPECT_EQ(data.LoadCurrentStyle(), 0);  // the same style again

    const struct {
        uint8_t flags;
        uint8_t stored;
    } toggles[] = {{3, 2}, {2, 3}, {0, 1}};
    for (const auto& t : toggles) {
        data.GetPageStyle().bShowWindowTab = t.flags;
        EXPECT_TRUE(data.GetPageStyle().SetShowWindowTab(-1));
        EXPECT_EQ(data.GetPageStyle().bShowWindowTab, t.stored);
        EXPECT_EQ(plat::profile::readInt("经典", "是否显示窗口tab", -1, ini), t.stored);
    }

    std::string colour, font, hotKey;
    data.SetOptions(0x100000, 0);
    EXPECT_EQ(data.GetStyleTemplates(colour, font, hotKey), 1);
    EXPECT_EQ(colour, "暗夜");
    EXPECT_EQ(font, "大字");
    EXPECT_EQ(hotKey, "k1");
    EXPECT_TRUE(data.HasOptions(0x100000, 0));  // reading the names keeps the user's option
    data.ClearOptions(0x100000, 0);

    EXPECT_EQ(data.GetStyleResourceLibrary(), "Rendle.dll");
    EXPECT_EQ(plat::profile::readString("经典", "资源DLL名称", "", ini), "Rendle.dll");
    EXPECT_EQ(data.GetStyleNames(), (std::vector<std::string>{"经典"}));
}

TEST_F(SettingsFilesTest, StyleTemplatesWithoutAStyle)
{
    std::string colour = "c", font = "f", hotKey = "h";
    EXPECT_EQ(data.GetStyleTemplates(colour, font, hotKey), 0);
    EXPECT_EQ(colour + font + hotKey, "cfh");
    EXPECT_EQ(data.GetStyleResourceLibrary(), "Rendle.dll");
}

TEST_F(SettingsFilesTest, SaveStyleTemplatesWritesStyleFileAndProfile)
{
    const std::string ini = dir / "Setting/windowstyle.ini";
    const std::string profile = dir / "Setting/Brannock.ini";
    data.SetOptions(0x100000, 0);
    EXPECT_EQ(data.SaveStyleTemplates("暗夜", "", "keys"), 1);
    EXPECT_EQ(plat::profile::readString("页面风格", "配色模板", "", ini), "暗夜");
    EXPECT_EQ(plat::profile::readString("system", "ColorTempl.cfg", "", profile), "暗夜");
    EXPECT_FALSE(plat::profile::hasKey("页面风格", "字体模板", ini));
    EXPECT_FALSE(plat::profile::hasKey("", "快键模板", ini));  // no current style
    EXPECT_TRUE(data.HasOptions(0x100000, 0));  // the day chart's right-hand axis stays the user's
    data.ClearOptions(0x100000, 0);
    EXPECT_EQ(data.SaveStyleTemplates("", "大字", ""), 1);
    EXPECT_EQ(plat::profile::readString("system", "FontTempl.cfg", "", profile), "大字");
}

} // namespace

TEST(IniNameTest, NamesThatWouldBreakAnIniFileAreRefused)
{
    for (const char* name : {"暗夜", "a b", "Alpha-1", "a.b"})
        EXPECT_TRUE(IsValidIniName(name)) << name;
    for (const char* name : {"", "a]b", "[a", "a=b", "a\nb", "a\tb", " a", "a ", "\x01"})
        EXPECT_FALSE(IsValidIniName(name)) << name;
}
